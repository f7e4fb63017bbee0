#include "frame_project.h"
#include "ui_frame_project.h"

#include "common/IniValues.h"
#include "common/NumberFormat.h"
#include "enclosure/BoxTypes.h"
#include "gui/ChangeNotifier.h"
#include "gui/ClickableLabel.h"
#include "gui/ColourPanel.h"
#include "gui/FieldBinding.h"
#include "gui/HelpPages.h"
#include "gui/UserDialogs.h"
#include "gui/VentShape.h"
#include "gui/form_filtereditor.h"
#include "gui/form_valueeditor.h"
#include "project/Project.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"
#include "settings/Units.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

#include <cmath>
#include <optional>
#include <utility>

namespace bextor {
namespace {

const QColor kDragTargetColour(0, 128, 128);  // teal: the edits a held drag changes
const QColor kDragCaptionOn(0, 0, 255);
const QColor kErrorColour(192, 0, 0);

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text colour in every state of the control; none gives back the window's own colours.
void SetTextColour(QWidget& widget, QPalette::ColorRole role, std::optional<QColor> colour) {
  if (!colour) {
    widget.setPalette(QPalette());
    return;
  }
  QPalette palette = widget.palette();
  palette.setColor(role, *colour);
  widget.setPalette(palette);
}

// Selector buttons and pages: the buttons' order differs from the pages' order.
struct TPageButton {
  const char* Button;
  TFramePage Page;
};
constexpr TPageButton kPageButtons[] = {
    {"btnDriver", TFramePage::Driver},   {"btnPassiveRadiator", TFramePage::PassiveRadiator},
    {"btnBox", TFramePage::Box},         {"btnVents", TFramePage::Vents},
    {"btnFilters", TFramePage::Filters}, {"btnSignal", TFramePage::Signal},
    {"btnAdvanced", TFramePage::Advanced}, {"btnProject", TFramePage::Project},
};

// The chambers' loss factors the pop-up menus edit.
struct TLossItem {
  const char* Heading;  // object name of the heading above the value item
  const char* HeadingCaption;
  const char* Item;
  double TBox::*Member;
  const char* EditorCaption;
};
constexpr TLossItem kRearLosses[] = {
    {"mcQlr", "Ql", "miQlr", &TBox::Qlr, "Ql [rear]"},
    {"mcQar", "Qa", "miQar", &TBox::Qar, "Qa [rear]"},
    {"mcQpr", "Qp", "miQpr", &TBox::Qpr, "Qp [rear]"},
    {"mcQiclfr", "Qicl", "miQiclfr", &TBox::Qiclfr, "Qicl [interchamber]"},
};
constexpr TLossItem kFrontLosses[] = {
    {"mcQlf", "Ql", "miQlf", &TBox::Qlf, "Ql [front]"},
    {"mcQaf", "Qa", "miQaf", &TBox::Qaf, "Qa [front]"},
    {"mcQpf", "Qp", "miQpf", &TBox::Qpf, "Qp [front]"},
    {"mcQiclff", "Qicl", "miQiclff", &TBox::Qiclfr, "Qicl [interchamber]"},
};
constexpr double kLossMinimum = 0.1;

// Merge ids of the steps made in controls outside the field table (whose ids are their rows).
constexpr int kDriverCountStep = 1000;
constexpr int kDescriptionStep = 1001;
constexpr int kValueEditorStep = 1002;
constexpr int kFilterEditorStep = 1003;

int FieldStep(const TProjectField& field) { return static_cast<int>(&field - ProjectFields().data()); }

// A control's caption as a step's name: "Rear volume" becomes "rear volume", "Qms" stays.
QString StepName(const QString& caption) {
  QString name = caption;
  if (name.contains(QLatin1Char(' ')) && name.size() > 1 && name[1].isLower()) name[0] = name[0].toLower();
  return name;
}
QString StepName(const QWidget& control) { return StepName(ControlCaption(control)); }

QString FilterName(const TFilterBase& filter) {
  return ToQString(FilterTypeNames.at(static_cast<std::size_t>(filter.FFilterType)));
}

// The frame's caption: the project it shows, by name.
QString FrameCaption(const TProject* project) {
  return project ? QStringLiteral("Project: ") + QString::fromStdString(project->GetName()) : QStringLiteral("Project");
}

}  // namespace

// The controls of one vent and where its record sits in the box.
struct TframeProject::TVentControls {
  TVent TBox::*Vent;
  QWidget* Panel;
  TVentShape* Shape;
  QComboBox* Dia;
  QComboBox* Dia2;
  QLabel* Times;
  QComboBox* EndCorrection;
  QLineEdit* Length;
  QLineEdit* FirstResonance;
};

TframeProject::TframeProject(const TSettings& settings, TUserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TframeProject>()), FDialogs(dialogs),
      FUnitHelper(TUnitChoices(settings.UnitChoiceFileName())) {
  FUi->setupUi(this);
  const auto vent = [](TVentControls controls) { return std::make_unique<TVentControls>(controls); };
  FVents.push_back(vent({&TBox::RearVent, FUi->pnlRearVent, FUi->RShape, FUi->RSDia, FUi->RSDia2,
                         FUi->lblRMul, FUi->RSEndCorrection, FUi->eRVentLen, FUi->eRVent1stRes}));
  FVents.push_back(vent({&TBox::FrontVent, FUi->pnlFrontVent, FUi->FShape, FUi->FSDia, FUi->FSDia2,
                         FUi->lblFMul, FUi->FSEndCorrection, FUi->eFVentLen, FUi->eFVent1stRes}));
  FVents.push_back(vent({&TBox::IntraVent, FUi->pnlIntraVent, FUi->IShape, FUi->ISDia, FUi->ISDia2,
                         FUi->lblIMul, FUi->ISEndCorrection, FUi->eIVentLen, FUi->eIVent1stRes}));
  BuildLossMenus();
  ConnectControls();
  // The column keeps its width whether the Passive Radiator button shows or not.
  FUi->pnlSelector->setMinimumWidth(FUi->pnlSelector->sizeHint().width());
  connect(FUi->btnEditDriver, &QAbstractButton::clicked, this, [this] { Guard([&] { EditDriver(); }); });
  InstallPageHelpKeys();
  ShowProject(nullptr);
}

void TframeProject::InstallPageHelpKeys() {
  InstallHelpKey(*this, "project.html#project-frame");
  const std::pair<QWidget*, const char*> pages[] = {
      {FUi->tabDriver, "project.html#driver-page"}, {FUi->tabPassiveRadiator, "project.html#passive-radiator-page"},
      {FUi->tabBox, "project.html#box-page"},       {FUi->tabVents, "project.html#vents-page"},
      {FUi->tabFilter, "project.html#filters-page"}, {FUi->tabSignal, "project.html#signal-page"},
      {FUi->tabAdvanced, "project.html#advanced-page"}, {FUi->tabProject, "project.html#project-page"},
      {FUi->tabNoProject, "project.html#project-frame"},
  };
  for (const auto& [page, topic] : pages) InstallHelpKey(*page, topic);
}

TframeProject::~TframeProject() {
  CloseValueEditor();
  CloseFilterEditor();
  // A focused edit reports "editing finished" while it is destroyed: with no project shown
  // every handler does nothing, and the controls go while the frame's members still live.
  FProject = nullptr;
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TframeProject::SetNotifier(TChangeNotifier& notifier, const TProjectManager& projects) {
  FNotifier = &notifier;
  const auto show_active = [this, &projects] { ShowProject(projects.ActiveProject()); };
  connect(&notifier, &TChangeNotifier::activeProjectChanged, this, show_active);
  connect(&notifier, &TChangeNotifier::projectListChanged, this, show_active);
  connect(&notifier, &TChangeNotifier::derivedValuesChanged, this, &TframeProject::ShowDerivedValues);
  connect(&notifier, &TChangeNotifier::designRestored, this, &TframeProject::DesignRestored);
  // The unit choices may have changed (the options dialog): values and units shown again.
  connect(&notifier, &TChangeNotifier::settingsChanged, this, [this] {
    if (!FProject) return;
    FillDiameterPresets();
    FUnitHelper.RefreshUnitLabels();
    WriteValues(true);
  });
  // Before the project is freed no control or pop-up editor may refer to it.
  connect(&notifier, &TChangeNotifier::projectClosing, this, [this](const TProject* project) {
    if (project == FProject) ShowProject(nullptr);
  });
  connect(&notifier, &TChangeNotifier::projectSaved, this, [this](const TProject* project) {
    if (project != FProject) return;
    FUi->pnlModified->setText(QString::fromStdString(DateTimeText(project->ProjectInfo.ModifyDate)));
    FUi->Panel3->setText(FrameCaption(project));  // the file's name may be new
  });
}

// ---- Showing a project

void TframeProject::ShowProject(TProject* project) {
  CloseValueEditor();
  CloseFilterEditor();
  EndDrag();
  QScopedValueRollback updating(FUpdating, true);
  const TFramePage page = CurrentPage();
  FProject = project;
  FUnitHelper.Clear();  // no control refers to a project that may be freed next
  FEditStart.reset();
  FEditSession = {};
  FUi->Panel3->setText(FrameCaption(project));
  if (!project) {
    FUi->pnlSelector->hide();
    ShowPage(TFramePage::NoProject);
    return;
  }
  FUi->pnlSelector->show();
  BindProjectFields(FUnitHelper, *this, Model());
  UpdateControls();
  FUnitHelper.RefreshUnitLabels();
  AfterDriverEdit();
  project->Signal.U = 0.0;  // the voltage follows the stored power
  project->UpdatePowerAndVoltage();
  FillFilterList();
  UpdateVents();
  RepaintPlots();
  ShowPage(ChooseFramePage(page, BoxTypeInfo(project->Box.BType)));
}

void TframeProject::UpdateControls() {
  const TProject& project = *FProject;
  const TBoxTypeInfo& type = BoxTypeInfo(project.Box.BType);
  for (QAction* action : FRMenu->actions()) {
    const QString name = action->objectName();
    if (name.endsWith(QLatin1String("Qpr"))) action->setVisible(type.OffersRearPortLoss());
    if (name.endsWith(QLatin1String("Qiclfr"))) action->setVisible(type.OffersChamberLeak());
  }

  FDragTargets = {};
  ColourDragCaptions();

  FillDiameterPresets();
  ShowDesignChoices();
  ShowBoxType();

  const TProjectInfo& info = project.ProjectInfo;
  FUi->pnlCreator->setText(QString::fromStdString(info.Creator));
  FUi->pnlCreated->setText(QString::fromStdString(DateTimeText(info.CreateDate)));
  FUi->pnlModified->setText(QString::fromStdString(DateTimeText(info.ModifyDate)));
}

void TframeProject::ShowDesignChoices() {
  const TProject& project = *FProject;
  ShowDriverControls();
  for (const auto& vent : FVents) {
    FillEndCorrections(*vent);
    ShowVentShape(*vent);
  }
  FUi->sDrivers->setEditText(QString::number(project.Box.Nd));
  FUi->colorPanel->SetColour(ColourFromBgr(project.Color));
  ShowPlacement();

  const TSimulatorOptions& options = project.Options;
  FUi->chkSimVCInd->setChecked(options.VCInd);
  FUi->chkMakeFlat->setChecked(options.FlatResponse);
  FUi->chkTLPorts->setChecked(options.TLPorts);
  FUi->chkRgIsAtDriver->setChecked(options.RgIsAtDriver);
  FUi->chkSPLisXmaxLimited->setChecked(options.SPLisXmaxLimited);

  // Set only when it differs, so that the place where the user types stays.
  const QString description = QString::fromStdString(project.ProjectInfo.Description).replace(QLatin1String("\r\n"), "\n");
  if (FUi->memoDescription->toPlainText() != description) FUi->memoDescription->setPlainText(description);
}

void TframeProject::ShowBoxType() {
  const TBoxTypeInfo& type = BoxTypeInfo(FProject->Box.BType);
  FUi->sBoxType->setText(QString::fromUtf8(type.Name));
  FUi->BoxPic->SetPicture(QString::fromUtf8(type.Picture));
  FUi->lbFr->setText(QString::fromUtf8(type.RearTuningCaption));
  FUi->ReTune->setEnabled(type.RearTuningIsInput());
  FUi->lblQtc->setVisible(type.ShowsQtc);
  FUi->pnlQtc->setVisible(type.ShowsQtc);
  FUi->pnlFrontChamber->setVisible(type.FrontChamber);
  FUi->FeTune->setEnabled(!type.FrontShownAsZero);
  FUi->lblFeTune->setVisible(!type.FrontShownAsZero);
  FUi->btnPassiveRadiator->setVisible(type.ShowsRadiatorPage());
  FUi->btnVents->setVisible(type.ShowsVentsPage());
  FVents[0]->Panel->setVisible(type.RearVent);
  FVents[1]->Panel->setVisible(type.FrontVent);
  FVents[2]->Panel->setVisible(type.IntraVent);
}

void TframeProject::ShowPlacement() {
  const bool isobaric = FProject->Box.Isobarik;
  FUi->rbIsoBarik->setChecked(isobaric);
  FUi->rbStandard->setChecked(!isobaric);
  FUi->lblDriverPair->setVisible(isobaric);
  FUi->PlacePic->SetPicture(isobaric ? QStringLiteral("PLACEISO") : QStringLiteral("PLACENOR"));
}

void TframeProject::ShowVentShape(const TVentControls& vent) {
  const bool rectangular = (FProject->Box.*vent.Vent).Shape == 2;
  vent.Shape->SetRectangular(rectangular);
  vent.Times->setVisible(rectangular);
  vent.Dia2->setVisible(rectangular);
}

void TframeProject::FillDiameterPresets() {
  for (const auto& vent : FVents) {
    for (QComboBox* list : {vent->Dia, vent->Dia2}) {
      const QSignalBlocker blocker(list);
      const QString shown = list->currentText();
      list->clear();
      const int unit = FUnitHelper.GetUnitIndex(list);
      for (double preset : kVentDiameterPresets)
        list->addItem(QString::fromStdString(Val2Str(qkLength, unit, preset)));
      list->setEditText(shown);
    }
  }
}

void TframeProject::FillEndCorrections(const TVentControls& vent) {
  const double k = (FProject->Box.*vent.Vent).k;
  QComboBox& list = *vent.EndCorrection;
  const QSignalBlocker blocker(list);
  list.clear();
  for (const TEndCorrection& end : EndCorrections()) list.addItem(ToQString(end.Name), end.k);
  const auto index = EndCorrectionIndex(k);
  if (!index) list.addItem(QString::fromStdString(OtherEndCorrectionText(k)), k);  // the file's own value
  list.setCurrentIndex(index.value_or(list.count() - 1));
}

void TframeProject::AfterDriverEdit() {
  WriteValues(true);
  UpdateVents();
}

// What the driver decides: the voltage needs Re, the connection a second voice coil.
void TframeProject::ShowDriverControls() {
  const TDriverData& driver = FProject->Driver.Data;
  FUi->edInputVolts->setEnabled(driver.Re > 0.0);
  FUi->cbVCConnection->setEnabled(driver.numVC > 1);
  FUi->cbVCConnection->setCurrentIndex(driver.VCCon == 2 ? 1 : 0);
}

void TframeProject::EditDriver() {
  if (!FProject || !OnEditDriver) return;
  TProject* project = FProject;
  OnEditDriver(*project, [this, project] { DriverEdited(project); });
}

// The driver editor saved into the project (which announced it, so the plots repaint) or
// was cancelled. A project shown later shows its driver then.
void TframeProject::DriverEdited(const TProject* project) {
  if (project != FProject) return;
  ShowDriverControls();
  AfterDriverEdit();
}

void TframeProject::UpdateVents() {
  if (!FProject) return;
  bextor::UpdateVents(FProject->Box);
  WriteValues(false);
}

void TframeProject::WriteValues(bool force) {
  if (!FProject) return;
  const TBox& box = FProject->Box;
  FAir = {box.GetSoundVelocity(), box.GetAirDensity()};
  const bool air_known = std::isfinite(FAir.FSoundVelocity) && std::isfinite(FAir.FAirDensity);
  if (!air_known) FAir = {};
  FUnitHelper.WriteValues(force);
  FUi->pnlQtc->setText(QString::fromStdString(Val2Str(0, 0, box.CurrQtc)));  // a result, plain
  if (!air_known) {
    FUi->pnlAirSpeed->setText(QStringLiteral("N/A"));
    FUi->pnlAirDensity->setText(QStringLiteral("N/A"));
  }
  if (BoxTypeInfo(box.BType).FrontShownAsZero) {
    FUi->FeVolume->setText(QStringLiteral("0"));
    FUi->FeTune->setText(QStringLiteral("0"));
  }
  ShowVentLengthWarnings();
}

// A port that would need no length or a negative one for its tuning cannot be built: its
// length shows in the error colour with the reason as hint. The port's air mass grows with
// its area, its end corrections only with its radius, so it is a port too narrow.
void TframeProject::ShowVentLengthWarnings() {
  const TBoxTypeInfo& type = BoxTypeInfo(FProject->Box.BType);
  const bool used[] = {type.RearVent, type.FrontVent, type.IntraVent};
  for (std::size_t i = 0; i < FVents.size(); ++i) {
    const TVentControls& vent = *FVents[i];
    const bool impossible = used[i] && (FProject->Box.*vent.Vent).len <= 0.0;
    // The tube resonance of such a port (negative) is no resonance either.
    for (QLineEdit* shown : {vent.Length, vent.FirstResonance}) {
      SetTextColour(*shown, QPalette::Text, impossible ? std::optional(kErrorColour) : std::nullopt);
      shown->setToolTip(impossible ? tr("The port is too narrow for this chamber and tuning (or the chamber too "
                                        "large, the tuning too high): it would need a length of zero or less.")
                                   : QString());
    }
  }
}

void TframeProject::ShowDerivedValues(const TProject* project) {
  if (!FProject || project != FProject) return;
  // Results, not edits: the controls show them, nothing is read back or marked modified.
  QScopedValueRollback updating(FUpdating, true);
  WriteValues(false);
}

// ---- Pages

void TframeProject::ShowPage(TFramePage page) {
  FUi->pgTabs->setCurrentIndex(static_cast<int>(page));
}

TFramePage TframeProject::CurrentPage() const { return static_cast<TFramePage>(FUi->pgTabs->currentIndex()); }

// ---- Connections, made once

void TframeProject::ConnectControls() {
  auto* selector = new QButtonGroup(this);
  for (const TPageButton& entry : kPageButtons) {
    auto* button = findChild<QAbstractButton*>(QLatin1String(entry.Button));
    button->setCheckable(true);
    selector->addButton(button, static_cast<int>(entry.Page));
  }
  connect(selector, &QButtonGroup::idClicked, this, [this](int page) { ShowPage(static_cast<TFramePage>(page)); });
  connect(FUi->pgTabs, &QStackedWidget::currentChanged, this, [selector](int page) {
    if (QAbstractButton* button = selector->button(page)) button->setChecked(true);
  });

  for (const TProjectField& field : ProjectFields())
    if (auto* control = findChild<QWidget*>(ToQString(field.Control)); control && field.Handler != TFieldHandler::None)
      ConnectField(field, control);
  for (TClickableLabel* label : findChildren<TClickableLabel*>())
    connect(label, &TClickableLabel::clicked, this, [this, label] { Guard([&] { UnitLabelClicked(label); }); });
  const std::pair<TClickableLabel*, TDragCaption> captions[] = {
      {FUi->lbVr, TDragCaption::Vr}, {FUi->lbFr, TDragCaption::Fr},
      {FUi->lbVf, TDragCaption::Vf}, {FUi->lbFf, TDragCaption::Ff}};
  for (const auto& entry : captions)
    connect(entry.first, &TClickableLabel::clicked, this,
            [this, caption = entry.second] { DragCaptionClicked(caption); });

  for (const auto& vent : FVents) ConnectVent(*vent);
  FUi->BoxPic->setFocusPolicy(Qt::ClickFocus);  // the edit that had the focus shows the drag too
  FUi->BoxPic->installEventFilter(this);

  connect(FUi->sDrivers, &QComboBox::textActivated, this, &TframeProject::CountEdited);
  connect(FUi->sDrivers->lineEdit(), &QLineEdit::textEdited, this, &TframeProject::CountEdited);
  connect(FUi->sDrivers->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (FProject) FUi->sDrivers->setEditText(QString::number(FProject->Box.Nd));  // "0" became 1
    if (FEditSession.Id == kDriverCountStep) FEditSession = {};
  });
  connect(FUi->rbStandard, &QRadioButton::clicked, this, [this] { PlacementClicked(false); });
  connect(FUi->rbIsoBarik, &QRadioButton::clicked, this, [this] { PlacementClicked(true); });
  connect(FUi->cbVCConnection, &QComboBox::activated, this, &TframeProject::ConnectionChosen);
  for (QCheckBox* option : {FUi->chkSimVCInd, FUi->chkMakeFlat, FUi->chkTLPorts, FUi->chkRgIsAtDriver,
                            FUi->chkSPLisXmaxLimited})
    connect(option, &QCheckBox::clicked, this, &TframeProject::OptionClicked);
  connect(FUi->colorPanel, &TColourPanel::clicked, this, [this] { Guard([&] { ChooseColour(); }); });
  connect(FUi->memoDescription, &QPlainTextEdit::textChanged, this, &TframeProject::DescriptionEdited);
  FUi->memoDescription->installEventFilter(this);
  FUi->sDrivers->installEventFilter(this);

  connect(FUi->btnRAdv, &QAbstractButton::clicked, this, [this] { ShowLossMenu(*FRMenu, *FUi->btnRAdv); });
  connect(FUi->btnFAdv, &QAbstractButton::clicked, this, [this] { ShowLossMenu(*FFMenu, *FUi->btnFAdv); });

  connect(FUi->lstEQS, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    FilterChecked(FUi->lstEQS->row(item), item->checkState() == Qt::Checked);
  });
  connect(FUi->lstEQS, &QListWidget::itemSelectionChanged, this, [this] {
    const bool selected = !FUi->lstEQS->selectedItems().isEmpty();
    FUi->btnDelEq->setEnabled(selected);
    FUi->btnModifyEq->setEnabled(selected);
  });
  connect(FUi->btnDelEq, &QAbstractButton::clicked, this, [this] { Guard([&] { DeleteFilter(); }); });
  connect(FUi->btnAddEq, &QAbstractButton::clicked, this, [this] { Guard([&] { OpenFilterEditor(nullptr); }); });
  connect(FUi->btnModifyEq, &QAbstractButton::clicked, this, [this] { Guard([&] { ModifySelectedFilter(); }); });
  connect(FUi->lstEQS, &QListWidget::itemDoubleClicked, this, [this] { Guard([&] { ModifySelectedFilter(); }); });
}

void TframeProject::ConnectField(const TProjectField& field, QWidget* control) {
  const auto edited = [this, &field, control](TFieldEvent how) {
    Guard([&] { FieldEdited(field, control, how); });
  };
  QLineEdit* edit = qobject_cast<QLineEdit*>(control);
  if (auto* list = qobject_cast<QComboBox*>(control)) {
    edit = list->lineEdit();
    connect(list, &QComboBox::textActivated, this, [edited] { edited(TFieldEvent::Entered); });
  }
  if (!edit) return;
  connect(edit, &QLineEdit::textEdited, this, [edited] { edited(TFieldEvent::Typed); });
  connect(edit, &QLineEdit::returnPressed, this, [edited] { edited(TFieldEvent::Entered); });
  // Leaving the field (a list has the focus itself, not its edit), and the arrow keys.
  FFieldEdits[edit] = {&field, control};
  edit->installEventFilter(this);
  if (control != edit) {
    FFieldEdits[control] = {&field, control};
    control->installEventFilter(this);
  }
}

void TframeProject::ConnectVent(TVentControls& vent) {
  connect(vent.Shape, &TVentShape::clicked, this, [this, &vent] {
    if (!FProject) return;
    const TDesignSnapshot before = Snapshot();
    ToggleVentShape(FProject->Box.*vent.Vent);
    ShowVentShape(vent);
    UpdateVents();
    RepaintPlots();
    SetModified();
    Record(before, {StepName(*vent.Shape), {}, {}});
  });
  connect(vent.EndCorrection, &QComboBox::activated, this, [this, &vent](int index) {
    const QVariant k = vent.EndCorrection->itemData(index);
    if (!FProject || !k.isValid() || (FProject->Box.*vent.Vent).k == k.toDouble()) return;
    const TDesignSnapshot before = Snapshot();
    (FProject->Box.*vent.Vent).k = k.toDouble();
    UpdateVents();
    RepaintPlots();
    SetModified();
    Record(before, {StepName(*vent.EndCorrection), {}, vent.EndCorrection->itemText(index)});
  });
}

void TframeProject::BuildLossMenus() {
  const auto build = [this](const char* name, const QString& title, std::span<const TLossItem> items) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menu->addAction(title)->setEnabled(false);
    for (const TLossItem& loss : items) {
      QAction* heading = menu->addAction(QLatin1String(loss.HeadingCaption));
      heading->setObjectName(QLatin1String(loss.Heading));
      heading->setEnabled(false);
      QAction* item = menu->addAction(QString());
      item->setObjectName(QLatin1String(loss.Item));
      connect(item, &QAction::triggered, this, [this, entry = &loss] {
        if (FProject) OpenValueEditor(FProject->Box.*entry->Member, QLatin1String(entry->EditorCaption));
      });
    }
    return menu;
  };
  FRMenu = build("RMenu", tr("Rear chamber"), kRearLosses);
  FFMenu = build("FMenu", tr("Front chamber"), kFrontLosses);
}

// ---- Typed values

void TframeProject::FieldEdited(const TProjectField& field, QWidget* control, TFieldEvent how) {
  if (FUpdating || !FProject) return;
  const TValueRef variable = field.Member(Model());
  const QString text = GetControlText(control);
  const bool committed = how != TFieldEvent::Typed;
  if (auto* const* whole = std::get_if<std::int32_t*>(&variable)) {
    const std::int32_t count = CountOrOne(text.toStdString());
    if (**whole != count) {
      const TDesignSnapshot before = Snapshot();
      const QString from = QString::number(**whole);
      **whole = count;
      AfterValueChange();
      Record(before, {StepName(*control), from, QString::number(count)}, EditMerge(FieldStep(field)));
    }
  } else if (auto* const* number = std::get_if<double*>(&variable)) {
    const TFieldText read =
        ReadFieldText(text.toStdString(), field.Kind, FUnitHelper.GetUnitIndex(control), field.Range);
    if (read.State != TFieldTextState::Number) {
      if (committed) RefuseFieldText(read, field, control, how);
      return;  // still being typed: the model keeps its value
    }
    if (**number != read.Value) {
      if (!FEditStart || FEditStart->Variable != *number) FEditStart = {*number, **number, FProject->Signal};
      const TDesignSnapshot before = Snapshot();
      const QString from = FieldValueText(field, control, **number);
      SetFieldValue(field, *number, read.Value);
      AfterValueChange();
      Record(before, {StepName(*control), from, FieldValueText(field, control, **number)},
             EditMerge(FieldStep(field)));
    }
  }
  if (committed) {
    FEditStart.reset();
    FEditSession = {};
    WriteValues(true);  // the field shows what the model took, in its unit's digits
  }
}

void TframeProject::SetFieldValue(const TProjectField& field, double* variable, double value) {
  TSignalSource& signal = FProject->Signal;
  if (field.Handler == TFieldHandler::PowerChange) signal.U = 0.0;
  if (field.Handler == TFieldHandler::InputVoltsChange) signal.P = 0.0;
  *variable = value;
  if (field.Handler != TFieldHandler::ValueChanged) FProject->UpdatePowerAndVoltage();
  // The box's temperature coefficient is the one simulated; the driver keeps a copy of it.
  if (variable == &FProject->Box.alfaVC) FProject->Driver.Data.alfaVC = FProject->Box.alfaVC;
}

// A field left or entered with a text that is no number, or one the field cannot take: the
// design goes back to what it was before the user typed into the field (the numbers typed on
// the way, "1e4" of "1e400", do not stay), the field shows it, and the user is told.
void TframeProject::RefuseFieldText(const TFieldText& read, const TProjectField& field, QWidget* control,
                                    TFieldEvent how) {
  if (FEditStart && FEditStart->Variable == std::get<double*>(field.Member(Model()))) {
    const TDesignSnapshot before = Snapshot();
    const QString from = FieldValueText(field, control, *FEditStart->Variable);
    *FEditStart->Variable = FEditStart->Value;
    FProject->Signal = FEditStart->Signal;
    if (FEditStart->Variable == &FProject->Box.alfaVC) FProject->Driver.Data.alfaVC = FProject->Box.alfaVC;
    FEditStart.reset();
    AfterValueChange();
    // Back where the typing began: the step going on ends with no change, and goes.
    Record(before, {StepName(*control), from, FieldValueText(field, control, *std::get<double*>(field.Member(Model())))},
           EditMerge(FieldStep(field)));
  }
  FEditSession = {};
  WriteValues(true);
  const std::string message = FieldTextMessage(read, ControlCaption(*control).toStdString(), field.Range);
  if (message.empty()) return;
  if (how == TFieldEvent::Entered) {
    FDialogs.ShowMessage(message);
    return;
  }
  // Left for another control: the message waits until that control has taken the focus
  // and its own event is handled (a press on the box picture ends its drag first).
  QTimer::singleShot(0, this, [this, message] {
    EndDrag();
    FDialogs.ShowMessage(message);
  });
}

void TframeProject::AfterValueChange() {
  UpdateVents();
  RepaintPlots();
  SetModified();
}

void TframeProject::SlideValue(const TProjectField& field, QLineEdit* edit, bool up) {
  const auto slid = SlideText(edit->text().toStdString(), field.Kind, FUnitHelper.GetUnitIndex(edit), up);
  if (!slid) {
    FDialogs.ShowMessage(FieldTextMessage({TFieldTextState::NotANumber, 0.0}, ControlCaption(*edit).toStdString(), field.Range));
    return;
  }
  edit->setText(QString::fromStdString(*slid));
  FieldEdited(field, edit, TFieldEvent::Typed);
}

void TframeProject::UnitLabelClicked(QLabel* label) {
  FUnitHelper.UnitLabelClicked(label);
  FillDiameterPresets();  // the presets are written in the lists' new unit
  // The model's value in the new unit: cycling on from the rounded text shown would drift.
  WriteValues(true);
}

// The project's undo and redo keys go to its history when the focused text has no typing of
// its own to take back: a value field shows the committed value, the description has no edit left.
bool TframeProject::LeavesKeyToHistory(QObject* watched, const QKeyEvent& key) const {
  if (!FHistory) return false;
  const QKeySequence pressed(key.keyCombination());
  const bool undo = FHistory->UndoAction()->shortcuts().contains(pressed);
  if (!undo && !FHistory->RedoAction()->shortcuts().contains(pressed)) return false;
  if (watched == FUi->memoDescription) {
    const QTextDocument* text = FUi->memoDescription->document();
    return undo ? !text->isUndoAvailable() : !text->isRedoAvailable();
  }
  const auto* list = qobject_cast<const QComboBox*>(watched);
  const auto* edit = list ? list->lineEdit() : qobject_cast<const QLineEdit*>(watched);
  return edit && !edit->isModified();
}

bool TframeProject::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && LeavesKeyToHistory(watched, *static_cast<QKeyEvent*>(event))) {
    event->ignore();  // not taken by the text: the window's shortcut runs
    return true;
  }
  if (watched == FUi->BoxPic && FProject) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: Guard([&] { BeginDrag(*static_cast<QMouseEvent*>(event)); }); break;
      case QEvent::MouseMove: Guard([&] { DragStepTo(*static_cast<QMouseEvent*>(event)); }); break;
      case QEvent::MouseButtonRelease: Guard([&] { EndDrag(); }); break;
      default: break;
    }
    return false;
  }
  const auto found = FFieldEdits.find(watched);
  if (found == FFieldEdits.end() || !FProject || FUpdating) return QWidget::eventFilter(watched, event);
  const TProjectField& field = *found->second.first;
  QWidget* control = found->second.second;
  if (event->type() == QEvent::FocusOut) {
    // Leaving the field for another one of the window commits it; a switch to another window
    // or a menu, or the window closing, leaves the text as it is.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
        reason == Qt::ShortcutFocusReason)
      Guard([&] { FieldEdited(field, control, TFieldEvent::Left); });
  } else if (event->type() == QEvent::KeyPress && field.Arrows) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool slide = key == Qt::Key_Up || key == Qt::Key_Down;
    if (slide) Guard([&] { SlideValue(field, static_cast<QLineEdit*>(watched), key == Qt::Key_Up); });
    SetModified();  // every key pressed in a value edit counts as an edit
    return slide;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Dragging on the box picture

void TframeProject::BeginDrag(const QMouseEvent& event) {
  const Qt::MouseButton button = event.button();
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  EndDrag();
  FUi->BoxPic->setToolTip(QString());
  FLastX = event.position().toPoint().x();
  FLastY = event.position().toPoint().y();
  FDragChanged = false;
  FDragStart = Snapshot();
  const auto drag_button = button == Qt::LeftButton ? TDragButton::Left : TDragButton::Right;
  for (std::string_view name : DragTargetEdits(FDragTargets, drag_button, FProject->Box.BType))
    if (auto* edit = findChild<QLineEdit*>(ToQString(name))) {
      SetTextColour(*edit, QPalette::Text, kDragTargetColour);
      FDragEdits.push_back(edit);
    }
}

void TframeProject::DragStepTo(const QMouseEvent& event) {
  const QPoint position = event.position().toPoint();
  const int dx = position.x() - FLastX;
  const int dy = position.y() - FLastY;
  FLastX = position.x();
  FLastY = position.y();
  if (event.modifiers() != Qt::NoModifier) return;
  TDragButton button;
  if (event.buttons() == Qt::LeftButton) button = TDragButton::Left;
  else if (event.buttons() == Qt::RightButton) button = TDragButton::Right;
  else return;
  if (!DragStep(FProject->Box, FDragTargets, button, dx, dy)) return;
  FDragChanged = true;
  UpdateVents();
  RepaintPlots();
}

void TframeProject::EndDrag() {
  FUi->BoxPic->setToolTip(tr("Drag mouse to change box parameters"));
  for (QLineEdit* edit : FDragEdits) SetTextColour(*edit, QPalette::Text, std::nullopt);
  FDragEdits.clear();
  const std::optional<TDesignSnapshot> before = std::exchange(FDragStart, std::nullopt);
  if (!FDragChanged || !FProject) return;
  FDragChanged = false;
  UpdateVents();
  RepaintPlots();
  SetModified();  // once per drag, so that Close asks before the dragged design is lost
  if (before) Record(*before, {tr("drag on the box picture"), {}, {}});
}

void TframeProject::DragCaptionClicked(TDragCaption caption) {
  if (FProject && ToggleDragTarget(FDragTargets, caption, FProject->Box.BType)) ColourDragCaptions();
}

void TframeProject::ColourDragCaptions() {
  // A caption is blue while a drag changes its value; a resonance the simulation reports
  // (the rear tuning of a closed, 4th-order bandpass or passive-radiator box) never is.
  const bool rear_tuning = FProject && BoxTypeInfo(FProject->Box.BType).RearTuningIsInput();
  const std::pair<QLabel*, bool> captions[] = {
      {FUi->lbVr, FDragTargets.Vr}, {FUi->lbFr, FDragTargets.Fr && rear_tuning},
      {FUi->lbVf, FDragTargets.Vf}, {FUi->lbFf, FDragTargets.Ff}};
  for (const auto& entry : captions)
    SetTextColour(*entry.first, QPalette::WindowText, entry.second ? std::optional(kDragCaptionOn) : std::nullopt);
}

// ---- Loss pop-ups

void TframeProject::ShowLossMenu(QMenu& menu, QWidget& button) {
  if (!FProject) return;
  for (const TLossItem& loss : &menu == FRMenu ? std::span(kRearLosses) : std::span(kFrontLosses))
    menu.findChild<QAction*>(QLatin1String(loss.Item))
        ->setText(QString::fromStdString(Val2Str(0, 0, FProject->Box.*loss.Member)));
  menu.popup(button.mapToGlobal(QPoint(button.width(), 0)));
}

void TframeProject::OpenValueEditor(double& value, const QString& caption) {
  CloseValueEditor();
  // Every change while the editor is open is one step.
  FEditSession = {};
  const TMergeKey merge = EditMerge(kValueEditorStep);
  const QString from = QString::fromStdString(Val2Str(0, 0, value));
  FValueEditor = new TfrmValueEditor(value, kLossMinimum, [this, &value, before = Snapshot(), caption, from, merge] {
    RepaintPlots();
    SetModified();
    Record(before, {caption, from, QString::fromStdString(Val2Str(0, 0, value))}, merge);
  }, caption, FDialogs, this);
  FValueEditor->OpenAt(QCursor::pos());
}

void TframeProject::CloseValueEditor() {
  // At once, and without telling about a half-typed text: it refers to a variable of the
  // project shown, which is going away or no longer shown.
  if (FValueEditor) FValueEditor->Dismiss();
  delete FValueEditor.data();
}

// ---- Directly handled controls

void TframeProject::CountEdited(const QString& text) {
  if (FUpdating || !FProject) return;
  const TDesignSnapshot before = Snapshot();
  const QString from = QString::number(FProject->Box.Nd);
  FProject->Box.Nd = CountOrOne(text.toStdString());
  RepaintPlots();
  SetModified();
  Record(before, {StepName(*FUi->sDrivers), from, QString::number(FProject->Box.Nd)}, EditMerge(kDriverCountStep));
}

void TframeProject::PlacementClicked(bool isobaric) {
  if (FUpdating || !FProject) return;
  const TDesignSnapshot before = Snapshot();
  FProject->Box.Isobarik = isobaric;
  ShowPlacement();
  RepaintPlots();
  SetModified();
  Record(before, {tr("placement"), {}, isobaric ? FUi->rbIsoBarik->text() : FUi->rbStandard->text()});
}

void TframeProject::ConnectionChosen(int index) {
  if (FUpdating || !FProject) return;
  const TDesignSnapshot before = Snapshot();
  FProject->Driver.SetVCConnection(index + 1);
  // The connection stays as it was for a driver without Re or BL.
  FUi->cbVCConnection->setCurrentIndex(FProject->Driver.Data.VCCon == 2 ? 1 : 0);
  WriteValues(true);
  RepaintPlots();
  SetModified();
  Record(before, {StepName(*FUi->cbVCConnection), {}, FUi->cbVCConnection->currentText()});
}

void TframeProject::OptionClicked() {
  if (FUpdating || !FProject) return;
  const TDesignSnapshot before = Snapshot();
  TSimulatorOptions& options = FProject->Options;
  options.VCInd = FUi->chkSimVCInd->isChecked();
  options.FlatResponse = FUi->chkMakeFlat->isChecked();
  options.TLPorts = FUi->chkTLPorts->isChecked();
  options.RgIsAtDriver = FUi->chkRgIsAtDriver->isChecked();
  options.SPLisXmaxLimited = FUi->chkSPLisXmaxLimited->isChecked();
  RepaintPlots();
  SetModified();
  const auto* option = qobject_cast<const QCheckBox*>(sender());
  Record(before, {option ? StepName(option->text().remove(QLatin1Char('&'))) : tr("options"), {}, {}});
}

void TframeProject::ChooseColour() {
  if (!FProject) return;
  if (const auto colour = FDialogs.ChooseColor(this, ColourFromBgr(FProject->Color))) {
    const TDesignSnapshot before = Snapshot();
    FProject->Color = BgrFromColour(*colour);
    FUi->colorPanel->SetColour(*colour);
    SetModified();
    Record(before, {tr("colour"), {}, {}});
  }
  RepaintPlots();
}

void TframeProject::DescriptionEdited() {
  if (FUpdating || !FProject) return;
  const TDesignSnapshot before = Snapshot();
  QString text = FUi->memoDescription->toPlainText();
  FProject->ProjectInfo.Description = text.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
  SetModified();
  Record(before, {tr("description"), {}, {}}, EditMerge(kDescriptionStep));
}

// ---- Filters

void TframeProject::FillFilterList() {
  FUi->btnDelEq->setEnabled(false);
  FUi->btnModifyEq->setEnabled(false);
  const QSignalBlocker blocker(FUi->lstEQS);
  FUi->lstEQS->clear();
  if (!FProject) return;
  for (const auto& filter : FProject->Filters) {
    const std::string_view type = FilterTypeNames.at(static_cast<std::size_t>(filter->FFilterType));
    auto* item = new QListWidgetItem(ToQString(type) + " (" + QString::fromStdString(filter->GetDescription()) + ")",
                                     FUi->lstEQS);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(filter->FEnabled ? Qt::Checked : Qt::Unchecked);
  }
}

void TframeProject::FilterChecked(int row, bool checked) {
  if (FUpdating || !FProject || row < 0 || row >= static_cast<int>(FProject->Filters.size())) return;
  const TDesignSnapshot before = Snapshot();
  TFilterBase& filter = *FProject->Filters[static_cast<std::size_t>(row)];
  filter.FEnabled = checked;
  RepaintPlots();
  SetModified();
  Record(before, {(checked ? tr("enable filter ") : tr("disable filter ")) + FilterName(filter), {}, {}});
}

void TframeProject::DeleteFilter() {
  CloseFilterEditor();
  const int row = FUi->lstEQS->currentRow();
  if (!FProject || row < 0 || row >= static_cast<int>(FProject->Filters.size())) return;
  const TDesignSnapshot before = Snapshot();
  const QString name = tr("delete filter ") + FilterName(*FProject->Filters[static_cast<std::size_t>(row)]);
  FProject->Filters.erase(FProject->Filters.begin() + row);
  FillFilterList();
  RepaintPlots();
  SetModified();
  Record(before, {name, {}, {}});
}

void TframeProject::OpenFilterEditor(TFilterBase* filter) {
  CloseFilterEditor();
  if (!FProject) return;
  // Window-modal: while it is open nothing else can delete the filter or close the project.
  // Its live changes to a filter are one step; an added filter is one.
  FEditSession = {};
  const TMergeKey merge = filter ? EditMerge(kFilterEditorStep) : TMergeKey{};
  const QString name = filter ? tr("modify filter ") + FilterName(*filter) : QString();
  FFilterEditor = new TfrmFilterEditor(*FProject, filter, [this, before = Snapshot(), merge, name] {
    FillFilterList();
    RepaintPlots();
    if (FProject->Filters.empty()) return;
    Record(before, {name.isEmpty() ? tr("add filter ") + FilterName(*FProject->Filters.back()) : name, {}, {}}, merge);
  }, window());
  FDialogs.OpenModal(*FFilterEditor, {});
}

void TframeProject::ModifySelectedFilter() {
  const int row = FUi->lstEQS->currentRow();
  if (!FProject || FUi->lstEQS->selectedItems().isEmpty() || row < 0 ||
      row >= static_cast<int>(FProject->Filters.size()))
    return;
  OpenFilterEditor(FProject->Filters[static_cast<std::size_t>(row)].get());
}

void TframeProject::CloseFilterEditor() {
  // At once: it refers to the project shown and to one of its filters.
  delete FFilterEditor.data();
}

// ---- Common

void TframeProject::RepaintPlots() {
  if (FNotifier && FProject) emit FNotifier->projectEdited(FProject);
}

void TframeProject::SetModified() {
  if (FProject && !FUpdating) FProject->SetModified(true);
}

void TframeProject::Record(const TDesignSnapshot& before, const TStepName& name, TMergeKey merge) {
  if (FHistory && FProject) FHistory->Record(*FProject, before, name, merge);
}

TMergeKey TframeProject::EditMerge(int id) {
  if (FEditSession.Id != id) FEditSession = {id, FHistory ? FHistory->NewSession() : 0};
  return FEditSession;
}

QString TframeProject::FieldValueText(const TProjectField& field, const QWidget* control, double value) const {
  QString text = QString::fromStdString(Val2Str(field.Kind, FUnitHelper.GetUnitIndex(control), value));
  if (const auto* unit = findChild<QLabel*>(ToQString(field.UnitLabel)); unit && !field.UnitLabel.empty())
    text += QLatin1Char(' ') + unit->text();
  return text;
}

void TframeProject::DesignRestored(const TProject* project) {
  if (!FProject || project != FProject) return;
  // The pop-up and filter editors refer to values and filters that may be replaced.
  CloseValueEditor();
  CloseFilterEditor();
  EndDrag();
  FEditStart.reset();
  FEditSession = {};
  QScopedValueRollback updating(FUpdating, true);
  ShowDesignChoices();
  FillFilterList();
  WriteValues(true);
}

void TframeProject::Guard(const std::function<void()>& handler) { RunGuarded(FDialogs, this, handler); }

}  // namespace bextor
