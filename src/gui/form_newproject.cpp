/*
 * The new-project wizard: a dialog whose stacked pages lead from choosing a driver, through driver
 * count and placement, box type, passive radiator data and alignment, to the project's name. The
 * driver tree is filled from a database scan, and its items hold positions in that scan's driver
 * list, checked against the scan's generation. The chosen driver is copied into FDriver; its EBP
 * suggests a box type and drives the previews. Next and Prev move between pages, skipping the
 * radiator page unless the box has a passive radiator. On the last page Next becomes Create, which
 * passes the gathered choices to FinishNewProject and then to OnCreated.
 */
#include "form_newproject.h"
#include "ui_form_newproject.h"

#include "drivers/ConsistencyCheck.h"
#include "drivers/Driver.h"
#include "enclosure/BoxTypes.h"
#include "gui/ClickableLabel.h"
#include "gui/DesignPreview.h"
#include "gui/EbpGauge.h"
#include "gui/FieldBinding.h"
#include "gui/HelpPages.h"
#include "gui/UserDialogs.h"
#include "gui/form_parerrors.h"
#include "persistence/DBHandler.h"
#include "persistence/DriverFile.h"
#include "project/NewProject.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "settings/Units.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <unordered_map>

namespace bextor {
namespace {

using TPage = TfrmNewProject::TPage;

// Indexed by TPage value, so the order must match the pages of PC; ShowPage uses at(), so a page
// past the sixth throws.
constexpr std::array kHeadings = {"Select driver for project", "Number of drivers and placement", "Type of design",
                                  "Passive radiator parameters", "Choose Alignment", "Project Information"};
constexpr int kMaxDrivers = 100;
// Both roles share Qt::UserRole without clashing, because one is read from tree items and the
// other from list items.
constexpr int kIndexRole = Qt::UserRole;  // a model item's position in the database's list
constexpr int kAlignmentRole = Qt::UserRole;  // an alignment item's entry, without its f3

const QColor kDataOk(0, 255, 0);
const QColor kDataFails(255, 0, 0);

// The palette is reset first so that a missing colour brings back the default background instead
// of keeping the last red or green.
void SetPanelColour(QLabel& panel, const std::optional<QColor>& colour, const QString& text) {
  panel.setPalette(QPalette());
  if (colour) {
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, *colour);
    panel.setPalette(palette);
  }
  panel.setText(text);
}

}  // namespace

TfrmNewProject::TfrmNewProject(const TSettings& settings, TProjectManager& projects, TDBHandler& database,
                               TUserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::TfrmNewProject>()), FSettings(settings), FProjects(projects),
      FDatabase(database), FDialogs(dialogs), FUnitHelper(TUnitChoices(settings.UnitChoiceFileName())) {
  FUi->setupUi(this);
  InstallHelpKey(*this, "wizard.html#new-project");
  // The radiator page shows the wizard's own radiator record.
  const struct {
    const char* Edit;
    int Kind;
    double TPassiveRadiator::*Member;
    const char* Label;
  } radiator_fields[] = {
      {"edPRVas", qkVolume, &TPassiveRadiator::Vas, "lblPRVas"}, {"edPRQms", 0, &TPassiveRadiator::Qms, ""},
      {"edPRFs", qkFrequency, &TPassiveRadiator::fs, "lblPRFs"}, {"edPRSd", qkArea, &TPassiveRadiator::Sd, "lblPRSd"},
      {"edPRXmax", qkLength, &TPassiveRadiator::Xmax, "lblPRXmax"},
  };
  // Each edit is bound through a pointer to member into FPassiveRadiator, so the wizard's radiator
  // record receives the values typed on that page.
  for (const auto& field : radiator_fields)
    BindControl(FUnitHelper, *this, field.Edit, field.Kind, &(FPassiveRadiator.*field.Member), field.Label);
  // Every clickable label except the data status panel toggles its unit through the unit helper;
  // the panel's click shows the parameter errors instead.
  for (TClickableLabel* label : findChildren<TClickableLabel*>())
    if (label != FUi->pnlDataStatus)
      connect(label, &TClickableLabel::clicked, this, [this, label] { FUnitHelper.UnitLabelClicked(label); });

  FUi->pbPreview->SetSettings(settings);
  FUi->pbAlignmentPreview->SetSettings(settings);
  FUi->btnNext->setDefault(true);  // Enter runs Next, and Qt clicks a default button only while it is enabled
  connect(FUi->TBXButton1, &QPushButton::clicked, this, [this] {
    reject();  // the editor is a window of its own, not blocked by the wizard
    if (OnAddNewDriver) Guard([&] { OnAddNewDriver(); });
  });
  // Brand items carry no index, so selecting one clears the driver and disables Next.
  connect(FUi->treeDrivers, &QTreeWidget::currentItemChanged, this,
          [this](const QTreeWidgetItem* item) { Guard([&] { DriverItemChosen(item); }); });
  // A double click moves on only once a driver is chosen, and NextClicked also returns early while
  // Next is disabled.
  connect(FUi->treeDrivers, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (FDriver) NextClicked();
  });
  connect(FUi->pnlDataStatus, &TClickableLabel::clicked, this, [this] {
    if (FDriver) Guard([&] { ShowParErrors(*FDriver, FSettings, FDialogs, this); });
  });
  connect(FUi->SpeedButton1, &QPushButton::clicked, this, [this] { Guard([&] { LoadDriver(); }); });
  connect(FUi->btnRefresh, &QPushButton::clicked, this, [this] { Guard([&] { Refresh(); }); });
  // These use clicked, not toggled, so only the user's clicks refill the driver count list.
  connect(FUi->rbNormal, &QRadioButton::clicked, this, [this] { ShowPlacement(false); });
  connect(FUi->rbIsoBarik, &QRadioButton::clicked, this, [this] { ShowPlacement(true); });
  connect(FUi->sBoxType, &QComboBox::currentIndexChanged, this, [this] { Guard([&] { ShowBoxType(); }); });
  connect(FUi->sAlignments, &QListWidget::currentRowChanged, FUi->pbAlignmentPreview, &TDesignPreviewBox::Select);
  connect(FUi->btnNext, &QPushButton::clicked, this, [this] { Guard([&] { NextClicked(); }); });
  connect(FUi->btnPrev, &QPushButton::clicked, this, [this] { PrevClicked(); });
  connect(FUi->btnAbort, &QPushButton::clicked, this, &QDialog::reject);
  connect(FUi->edProjectName, &QLineEdit::textChanged, this, &TfrmNewProject::CheckName);

  // Starts on a closed box with normal placement, showing the driver page.
  FUi->sBoxType->setCurrentIndex(btClosed);
  ShowBoxType();
  FUi->rbNormal->setChecked(true);
  ShowPlacement(false);
  ShowPage(TPage::Driver);
}

TfrmNewProject::~TfrmNewProject() = default;

// The dialog's result is ignored: a created project is reported only through OnCreated in Create.
void TfrmNewProject::ShowWizard() {
  FormShow();
  FDialogs.OpenModal(*this, [](int) {});
}

// The stack's page index follows the TPage order.
TPage TfrmNewProject::CurrentPage() const { return static_cast<TPage>(FUi->PC->currentIndex()); }

// Resets the wizard for a new run: the tree is rescanned and the driver cleared, which leaves Next
// disabled until a driver is picked.
void TfrmNewProject::FormShow() {
  FillDriverTree();
  ShowPage(TPage::Driver);
  ClearDriver();
  FUi->btnPrev->setEnabled(false);
  FUi->btnNext->setText(tr("Next"));
  FUnitHelper.WriteValues(true);
  FUnitHelper.RefreshUnitLabels();
  FUi->edProjectName->clear();
  FUi->edDescription->clear();
}

// ---- The driver

void TfrmNewProject::FillDriverTree() {
  QTreeWidget& tree = *FUi->treeDrivers;
  // Without the blocker, clear() would fire currentItemChanged and run DriverItemChosen partway
  // through the rebuild.
  const QSignalBlocker blocker(tree);
  tree.clear();
  const std::vector<TBrandNode> brands = FDatabase.FillTree();
  // Recorded so that DriverItemChosen can reject items from an earlier scan, whose driver
  // positions may no longer match.
  FTreeGeneration = FDatabase.Generation();
  // Items name their driver by position in this scan's list: a later scan frees the drivers.
  std::unordered_map<const TDriverObject*, int> positions;
  const auto& drivers = FDatabase.Drivers();
  // Maps each driver object to its position; the at() below throws if a brand lists a model that
  // is not in Drivers().
  for (std::size_t i = 0; i < drivers.size(); ++i) positions[drivers[i].get()] = static_cast<int>(i);
  for (const TBrandNode& brand : brands) {
    auto* brand_item = new QTreeWidgetItem(&tree, {QString::fromStdString(brand.Brand)});
    for (const TDriverObject* driver : brand.Models) {
      auto* model_item = new QTreeWidgetItem(brand_item, {QString::fromStdString(driver->Data.Model)});
      // For example, the third driver of Drivers() stores 2 here.
      model_item->setData(0, kIndexRole, positions.at(driver));
      model_item->setToolTip(0, QFileInfo(QString::fromStdString(driver->FileName())).fileName());
    }
  }
  tree.expandAll();  // every model in sight, as after the user opened each brand
}

void TfrmNewProject::DriverItemChosen(const QTreeWidgetItem* item) {
  const QVariant index = item ? item->data(0, kIndexRole) : QVariant();
  const auto& drivers = FDatabase.Drivers();
  // Any item without an index, from an older generation or out of range, clears the selection
  // rather than reading the list.
  if (!index.isValid() || FDatabase.Generation() != FTreeGeneration || index.toInt() < 0 ||
      index.toInt() >= static_cast<int>(drivers.size())) {
    ClearDriver();
    return;
  }
  // A fresh object filled by Assign from the database entry; PrepareWizardDriver then works on
  // this object.
  FDriver = std::make_unique<TDriverObject>(FSettings.Environment);
  FDriver->Assign(*drivers[static_cast<std::size_t>(index.toInt())]);
  ShowSelectedDriver();
}

// Zeroes the EBP, empties the preview and disables Next, so the wizard cannot leave the driver
// page without a driver.
void TfrmNewProject::ClearDriver() {
  FDriver.reset();
  FEBP = 0.0;
  FUi->lblDriver->setText(QStringLiteral("N/A"));
  SetPanelColour(*FUi->pnlDataStatus, std::nullopt, QString());
  FUi->pbEBP->SetEbp(0.0);
  FUi->lblEBP->setText(QString::fromStdString(EbpLabelText(0.0)));
  ShowBoxTypePreview();
  FUi->btnNext->setEnabled(false);
}

// Needs FDriver to be set.
void TfrmNewProject::ShowSelectedDriver() {
  TDriverObject& driver = *FDriver;
  FUi->lblDriver->setText(QString::fromStdString(driver.Data.Brand + " " + driver.Data.Model));
  PrepareWizardDriver(driver, FSettings.Environment);
  if (CheckConsistency(driver))
    SetPanelColour(*FUi->pnlDataStatus, kDataOk, tr("Driver data integrity checks ok"));
  else
    SetPanelColour(*FUi->pnlDataStatus, kDataFails, tr("Driver data fails integrity check"));
  FEBP = ComputeEBP(driver);
  FUi->pbEBP->SetEbp(FEBP);
  FUi->lblEBP->setText(QString::fromStdString(EbpLabelText(FEBP)));
  // No EBP, no suggestion. A changed type redraws the preview itself.
  const int type = FEBP > 0.0 ? SuggestBoxType(FEBP) : FUi->sBoxType->currentIndex();
  if (type != FUi->sBoxType->currentIndex())
    FUi->sBoxType->setCurrentIndex(type);
  else
    ShowBoxTypePreview();
  FUi->btnNext->setEnabled(true);
}

void TfrmNewProject::LoadDriver() {
  QFileDialog dialog(this, tr("Select driver to load"), QString::fromStdString(FSettings.FDriversFolder),
                     tr("Bextor driver file [*.bdr] (*.bdr)"));
  dialog.setObjectName(QStringLiteral("dlgOpen"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setDefaultSuffix(QStringLiteral("bdr"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QString path = FDialogs.RunFileDialog(dialog);
  // An empty path means the user cancelled, and nothing changes.
  if (path.isEmpty()) return;
  std::vector<std::string> warnings;
  // A file that cannot be read says so ("path: reason") and leaves the selection as it was.
  FDriver = LoadDriverFile(path.toStdString(), FSettings.Environment, warnings);
  for (const std::string& warning : warnings) FDialogs.ShowMessage(warning);
  ShowSelectedDriver();
  // Next was enabled by ShowSelectedDriver, so a loaded driver moves the wizard straight to the
  // placement page.
  NextClicked();
}

void TfrmNewProject::Refresh() {
  FDatabase.Invalidate();
  FillDriverTree();
  // Items of the earlier scan may name other drivers now, so the selection is dropped.
  ClearDriver();  // the items of the last scan are gone
}

// ---- Placement and box type

void TfrmNewProject::ShowPlacement(bool isobaric) {
  FUi->lblIsoPairs->setVisible(isobaric);
  FUi->PlacePic->SetPicture(isobaric ? QStringLiteral("PLACEISO") : QStringLiteral("PLACENOR"));
  // The list is refilled with 1 to kMaxDrivers and reset to 1, so switching placement drops the
  // chosen count.
  FUi->cbDriverNum->clear();
  for (int count = 1; count <= kMaxDrivers; ++count) FUi->cbDriverNum->addItem(QString::number(count));
  FUi->cbDriverNum->setCurrentIndex(0);
}

void TfrmNewProject::ShowBoxType() {
  const int type = FUi->sBoxType->currentIndex();
  FUi->BoxPic->SetPicture(QString::fromUtf8(BoxTypeInfo(type).Picture));
  ShowBoxTypePreview();
}

// A closed box against a vented one, each sized by the alignment the list would propose,
// the chosen type drawn wide.
void TfrmNewProject::ShowBoxTypePreview() {
  // Without a driver the preview gets an empty list.
  std::vector<TPreviewDesign> designs;
  if (FDriver) {
    TNewProjectChoices choices = Choices();
    // Each type is previewed with its own preselected alignment; at() throws if Preselected is
    // outside Entries.
    for (int type : {btClosed, btVented}) {
      const TAlignmentChoices alignments = AlignmentChoices(type, *FDriver);
      choices.BoxType = type;
      auto design = PreviewDesigns(FProjects, FSettings, *FDriver, choices,
                                   {alignments.Entries.at(static_cast<std::size_t>(alignments.Preselected))});
      designs.push_back(std::move(design.front()));
    }
  }
  const int type = FUi->sBoxType->currentIndex();
  // For example, a vented box highlights design 1; any type other than closed or vented highlights
  // none (-1).
  const int chosen = type == btClosed ? 0 : type == btVented ? 1 : -1;
  FUi->pbPreview->SetDesigns(std::move(designs), chosen, TDesignPreviewBox::TColouring::OwnColours);
}

// ---- Navigation

void TfrmNewProject::ShowPage(TPage page) {
  FUi->PC->setCurrentIndex(static_cast<int>(page));
  FUi->lblHeading->setText(tr(kHeadings.at(static_cast<std::size_t>(page))));
}

void TfrmNewProject::NextClicked() {
  // Checked here because the double click and LoadDriver call this directly, not only the enabled
  // button.
  if (!FUi->btnNext->isEnabled()) return;
  FUi->btnPrev->setEnabled(true);
  if (CurrentPage() == TPage::ProjectInfo) {
    Create();
    return;
  }
  // For example, leaving the box type page with a closed box gives the radiator page, which is
  // replaced by the alignment page.
  TPage page = static_cast<TPage>(static_cast<int>(CurrentPage()) + 1);
  // The radiator's page is visited only for a passive-radiator box.
  if (page == TPage::PassiveRadiator && FUi->sBoxType->currentIndex() != btPassiveRadiator) page = TPage::Alignment;
  ShowPage(page);
  // Refilled on every visit, so the list follows the current driver and box type.
  if (page == TPage::Alignment) FillAlignments();
  if (page == TPage::ProjectInfo) {
    FUi->btnNext->setText(tr("Create"));
    // The name check now decides whether Create is enabled.
    CheckName();
    FUi->edProjectName->setFocus();
  }
}

void TfrmNewProject::PrevClicked() {
  FUi->btnNext->setText(tr("Next"));
  // Re-enabled because leaving the info page with an invalid name would otherwise keep Next
  // disabled.
  FUi->btnNext->setEnabled(true);
  if (CurrentPage() != TPage::Driver) {
    TPage page = static_cast<TPage>(static_cast<int>(CurrentPage()) - 1);
    // For example, going back from the alignment page with a vented box lands on the box type
    // page.
    if (page == TPage::PassiveRadiator && FUi->sBoxType->currentIndex() != btPassiveRadiator) page = TPage::BoxType;
    ShowPage(page);
  }
  FUi->btnPrev->setEnabled(CurrentPage() != TPage::Driver);
}

void TfrmNewProject::FillAlignments() {
  // Needs FDriver, which Next being enabled only on a chosen driver ensures.
  const TAlignmentChoices choices = AlignmentChoices(FUi->sBoxType->currentIndex(), *FDriver);
  std::vector<TPreviewDesign> designs = PreviewDesigns(FProjects, FSettings, *FDriver, Choices(), choices.Entries);
  QListWidget& list = *FUi->sAlignments;
  // Blocked so that clearing and filling do not send rows to the preview before SetDesigns hands
  // it the new designs; the preselected row is passed to SetDesigns explicitly.
  const QSignalBlocker blocker(list);
  list.clear();
  for (const TPreviewDesign& design : designs) {
    auto* item = new QListWidgetItem(QString::fromStdString(PreviewEntryText(design)), &list);
    item->setData(kAlignmentRole, QString::fromStdString(design.Alignment));
  }
  list.setCurrentRow(choices.Preselected);
  FUi->pbAlignmentPreview->SetDesigns(std::move(designs), choices.Preselected,
                                      TDesignPreviewBox::TColouring::GreyOthers);
  FUi->lblAlignmentInfo->setText(QString::fromStdString(choices.Reason));
}

void TfrmNewProject::CheckName() {
  // Runs on every edit of the name, but acts only on the info page, so typing elsewhere cannot
  // disable Next.
  if (CurrentPage() != TPage::ProjectInfo) return;
  std::string message;
  const bool valid = FProjects.ValidateProjectName(FUi->edProjectName->text().toStdString(), message);
  FUi->lblFilenameError->setText(QString::fromStdString(message));
  FUi->btnNext->setEnabled(valid);
}

TNewProjectChoices TfrmNewProject::Choices() {
  // Reads the edits back into the bound values first, so the radiator copied below holds what is
  // typed.
  FUnitHelper.ReadValues();
  TNewProjectChoices choices;
  choices.BoxType = FUi->sBoxType->currentIndex();
  choices.Isobarik = FUi->rbIsoBarik->isChecked();
  // The count is passed as the combo box's text, such as "4".
  choices.DriverCount = FUi->cbDriverNum->currentText().toStdString();
  choices.PassiveRadiator.Assign(FPassiveRadiator);
  // With no current alignment row, Alignment keeps its default.
  if (const QListWidgetItem* alignment = FUi->sAlignments->currentItem())
    choices.Alignment = alignment->data(kAlignmentRole).toString().toStdString();
  choices.Name = FUi->edProjectName->text().toStdString();
  choices.Description = FUi->edDescription->text().toStdString();
  choices.Creator = FSettings.UserName;
  return choices;
}

void TfrmNewProject::Create() {
  TProject* project = FinishNewProject(FProjects, *FDriver, Choices());
  // The dialog closes before OnCreated runs with the new project.
  accept();
  if (OnCreated) OnCreated(project);
}

// Every guarded handler runs through RunGuarded with the wizard as its parent widget.
void TfrmNewProject::Guard(const std::function<void()>& handler) { RunGuarded(FDialogs, this, handler); }

}  // namespace bextor
