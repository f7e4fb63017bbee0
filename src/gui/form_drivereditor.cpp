#include "form_drivereditor.h"
#include "ui_form_drivereditor.h"

#include "common/Clock.h"
#include "drivers/ConsistencyCheck.h"
#include "drivers/Driver.h"
#include "drivers/DriverEditing.h"
#include "drivers/ParameterSolver.h"
#include "gui/ChangeNotifier.h"
#include "gui/ClickableLabel.h"
#include "gui/FieldBinding.h"
#include "gui/HelpPages.h"
#include "gui/form_impedancefit.h"
#include "gui/UserDialogs.h"
#include "persistence/DBHandler.h"
#include "persistence/DriverFile.h"
#include "project/Project.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTextDocument>

#include <algorithm>
#include <initializer_list>

namespace bextor {
namespace {

// The font colours of the parameter edits by status letter, shown in the legend.
const QColor kEnteredColour(0, 128, 0);
const QColor kCalculatedColour(0, 0, 255);

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void FillPanel(QLabel& panel, const QColor& colour) {
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, colour);
  panel.setPalette(palette);
}

// Sets an edit's text only when it differs, so that the cursor of the edit being typed into
// stays where it is.
void ShowText(QLineEdit& edit, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (edit.text() != shown) edit.setText(shown);
}

}  // namespace

TfrmDriverEditor::TfrmDriverEditor(const TSettings& settings, TDBHandler& database, TUserDialogs& dialogs,
                                   TChangeNotifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), FUi(std::make_unique<Ui::TfrmDriverEditor>()), FSettings(settings),
      FDatabase(database), FDialogs(dialogs), FNotifier(notifier),
      FEditDriver(std::make_unique<TDriverObject>(settings.Environment)),
      FFileDriver(std::make_unique<TDriverObject>(settings.Environment)),
      FUnitHelper(TUnitChoices(settings.UnitChoiceFileName())) {
  FUi->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  InstallHelpKey(*this, "drivers.html#driver-editor");
  FormCreate();
  ConnectControls();
}

TfrmDriverEditor::~TfrmDriverEditor() {
  // The controls go first, while the drivers they are bound to still live; a focused edit
  // losing the focus on the way runs nothing.
  FClosing = true;
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// ---- Creating and showing

void TfrmDriverEditor::FormCreate() {
  FAutoCalc = true;
  FUi->pgDriverData->setCurrentWidget(FUi->tabGeneral);
  FSaveDialog = MakeDriverDialog("dlgSave", tr("Save driver"), true);
  FOpenDialog = MakeDriverDialog("dlgOpen", tr("Select driver to load"), false);
  BindParameters();
  FUi->edConMode->setCurrentIndex(FEditDriver->Data.VCCon - 1);
  FillPanel(*FUi->pnlEntered, kEnteredColour);
  FillPanel(*FUi->pnlCalculated, kCalculatedColour);
  FillPanel(*FUi->pnlNA, palette().color(QPalette::WindowText));
  // The diameter is kept but not edited: no relation uses it.
  for (QWidget* hidden : std::initializer_list<QWidget*>{FUi->eddia, FUi->eddiaCaption, FUi->lblDia}) hidden->hide();
  FUi->imgDimensions->SetPicture(QStringLiteral("DIMENSIONS"));
}

// Every parameter edit shows its field of the driver being edited, in its kind's unit, and
// (all but the voice-coil count) is coloured by the parameter's status letter.
void TfrmDriverEditor::BindParameters() {
  TDriverData& data = FEditDriver->Data;
  for (const TDriverEditorField& field : DriverEditorFields()) {
    const TDriverParameter& parameter = DriverParameter(field.Pos);
    auto* edit = findChild<QLineEdit*>(ToQString(field.Edit));
    SetControlKind(edit, parameter.Kind);
    if (parameter.IntField) {
      FUnitHelper.AddIntegerPair(edit, &(data.*parameter.IntField));
    } else {
      auto* unit_label = field.UnitLabel.empty() ? nullptr : findChild<QLabel*>(ToQString(field.UnitLabel));
      FUnitHelper.AddPair(edit, &(data.*parameter.Field), unit_label,
                          &data.ParState[static_cast<std::size_t>(field.Pos)]);
    }
    FParameterEdits.emplace_back(edit, &parameter);
  }
}

QFileDialog* TfrmDriverEditor::MakeDriverDialog(const char* name, const QString& title, bool save) {
  auto* dialog = new QFileDialog(this, title, QString::fromStdString(FSettings.FDriversFolder),
                                 tr("Bextor driver file [*.bdr] (*.bdr)"));
  dialog->setObjectName(QLatin1String(name));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setDefaultSuffix(QStringLiteral("bdr"));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  return dialog;
}

void TfrmDriverEditor::ConnectControls() {
  for (const TDriverEditorField& field : DriverEditorFields()) {
    auto* edit = findChild<QLineEdit*>(ToQString(field.Edit));
    if (field.Edit != kHiddenDiameterEdit) edit->installEventFilter(this);
    if (auto* label = findChild<TClickableLabel*>(ToQString(field.UnitLabel)))
      connect(label, &TClickableLabel::clicked, this,
              [this, edit, label] { Guard([&] { UnitLabelClicked(edit, label); }); });
  }
  for (QLineEdit* edit : FUi->pgDriverData->findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, [this] { FEdited = true; });
  connect(FUi->memoComment->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
    if (changed) FEdited = true;
  });
  connect(FUi->chkAutoCalc, &QCheckBox::clicked, this, [this] { Guard([&] { AutoCalcClicked(); }); });
  connect(FUi->edConMode, &QComboBox::activated, this, [this](int index) {
    FEdited = true;
    Guard([&] { ConnectionChosen(index); });
  });
  connect(FUi->btnSave, &QPushButton::clicked, this, [this] { Guard([&] { SaveClicked(); }); });
  connect(FUi->btnLoad, &QPushButton::clicked, this, [this] { Guard([&] { LoadClicked(); }); });
  connect(FUi->btnDerive, &QPushButton::clicked, this, [this] { Guard([&] { DeriveClicked(); }); });
  connect(FUi->btnClear, &QPushButton::clicked, this, [this] { Guard([&] { ClearClicked(); }); });
  connect(FUi->btnClose, &QPushButton::clicked, this, [this] { Guard([&] { CloseClicked(); }); });
  connect(&FNotifier, &TChangeNotifier::projectClosing, this, [this](const TProject* project) {
    if (project && project == FTarget) Detach();
  });
}

void TfrmDriverEditor::ShowDriverEditor(TProject* target, std::function<void()> on_done) {
  if (!FShown) {
    FShown = true;
    FormShow();
  }
  show();
  raise();
  activateWindow();
  FOnDone = std::move(on_done);
  if (target) {
    FFileDriver->Assign(target->Driver);
    FEditDriver->Assign(target->Driver);
    FTarget = target;
    FUi->btnClear->setEnabled(false);
  } else {
    FUi->btnClear->setEnabled(true);
  }
  // A new driver replaces every text, the one being typed too.
  ShowGeneralFields(target != nullptr);
  if (target) MarkUnedited();
}

void TfrmDriverEditor::FormShow() {
  ClearFields();
  FUnitHelper.WriteValues(false);
  FUnitHelper.RefreshUnitLabels();
}

void TfrmDriverEditor::ClearFields() {
  for (QLineEdit* edit : FUi->pgDriverData->findChildren<QLineEdit*>()) edit->clear();
  FUi->memoComment->clear();
  TDriverData& data = FEditDriver->Data;
  FEditDriver->Reset(FSettings.Environment);
  data.DateAdded = data.DateModified = Now();
  data.ProvidedBy = FSettings.UserName;
  FUi->edDate->setText(QString::fromStdString(DateText(Today())));
  FUi->edUser->setText(QString::fromStdString(FSettings.UserName));
  MarkUnedited();
}

// ---- Between the driver and the window

void TfrmDriverEditor::ShowGeneralFields(bool force) {
  FUnitHelper.WriteValues(force);
  const TDriverData& data = FEditDriver->Data;
  FUi->edConMode->setCurrentIndex(data.VCCon == 2 ? 1 : 0);
  ShowText(*FUi->edManufacturer, data.Manufacturer);
  ShowText(*FUi->edBrand, data.Brand);
  ShowText(*FUi->edModel, data.Model);
  ShowText(*FUi->edUser, data.ProvidedBy);
  const QString comment = QString::fromStdString(data.Comment).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (FUi->memoComment->toPlainText() != comment) FUi->memoComment->setPlainText(comment);
  FUi->edDate->setText(QString::fromStdString(DateText(data.DateAdded)));
}

bool TfrmDriverEditor::CollectGeneralFields() {
  bool accepted = true;
  for (const auto& [edit, parameter] : FParameterEdits)
    if (!AcceptTypedText(edit)) accepted = false;
  FUnitHelper.ReadValues();
  TDriverData& data = FEditDriver->Data;
  data.Manufacturer = FUi->edManufacturer->text().toStdString();
  data.Brand = FUi->edBrand->text().toStdString();
  data.Model = FUi->edModel->text().toStdString();
  data.ProvidedBy = FUi->edUser->text().toStdString();
  data.Comment = FUi->memoComment->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
  return accepted;
}

bool TfrmDriverEditor::AcceptTypedText(QLineEdit* edit) {
  if (!edit->isModified()) return true;
  const auto shown = std::find_if(FParameterEdits.begin(), FParameterEdits.end(),
                                  [edit](const auto& entry) { return entry.first == edit; });
  const TParameterText read = ReadParameterText(edit->text().toStdString(), *shown->second,
                                                FUnitHelper.GetUnitIndex(edit), ControlCaption(*edit).toStdString());
  if (read.Kind != TParameterTextKind::Refused) return true;
  FUnitHelper.WriteValue(edit);  // the value the driver holds, and the edit unmodified
  FDialogs.ShowMessage(read.Message);
  return false;
}

void TfrmDriverEditor::RecalculateIfAuto() {
  if (!FAutoCalc) return;
  CollectGeneralFields();
  SolveAndShow();
}

void TfrmDriverEditor::SolveAndShow() {
  try {
    CalculateUnknowns(*FEditDriver, FSettings.Environment);
  } catch (...) {
    // What the solver set before it stopped is what Save would store: it is shown first.
    ShowGeneralFields();
    throw;
  }
  CheckConsistency(*FEditDriver);
  ShowGeneralFields();
}

void TfrmDriverEditor::DoCalculateUnknowns(QLineEdit* edit) {
  if (AcceptTypedText(edit)) RecalculateIfAuto();
}

bool TfrmDriverEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !FClosing) {
    // Another window or a menu taking the focus is no leaving of the edit: its text stays
    // as typed until the user comes back.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
      Guard([&] { DoCalculateUnknowns(static_cast<QLineEdit*>(watched)); });
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmDriverEditor::closeEvent(QCloseEvent* event) {
  FClosing = true;  // the focused edit losing the focus as the window goes checks nothing
  QWidget::closeEvent(event);
}

// ---- Handlers

void TfrmDriverEditor::UnitLabelClicked(QLineEdit* edit, QLabel* label) {
  // A value being typed is checked first and stays typed in the new unit.
  if (!AcceptTypedText(edit)) return;
  const bool typed = edit->isModified();
  label->setText(FUnitHelper.CycleUnit(edit));
  edit->setModified(typed);
}

void TfrmDriverEditor::AutoCalcClicked() {
  FAutoCalc = FUi->chkAutoCalc->isChecked();
  if (FAutoCalc) RecalculateIfAuto();
}

void TfrmDriverEditor::ConnectionChosen(int index) {
  // Re, BL and the count typed with auto-calculation off are only in the edits so far.
  CollectGeneralFields();
  FEditDriver->SetVCConnection(index + 1);
  // Without Re, BL or a second coil the connection stays: the list shows the one it has.
  FUi->edConMode->setCurrentIndex(FEditDriver->Data.VCCon == 2 ? 1 : 0);
  FUnitHelper.WriteValues(false);
}

void TfrmDriverEditor::ClearClicked() {
  if (FDialogs.Ask(this, tr("Confirm"), tr("Do you really want to clear all fields?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  ClearFields();
  ShowGeneralFields(true);
  FUnitHelper.RefreshUnitLabels();
}

void TfrmDriverEditor::LoadClicked() {
  const QString path = FDialogs.RunFileDialog(*FOpenDialog);
  if (path.isEmpty()) return;
  std::vector<std::string> warnings;
  // A file that cannot be read says so ("path: reason") and changes nothing here.
  const auto loaded = LoadDriverFile(QFileInfo(path).absoluteFilePath().toStdString(), FSettings.Environment, warnings);
  FFileDriver->Assign(*loaded);
  FEditDriver->Assign(*FFileDriver);
  ShowGeneralFields(true);
  MarkUnedited();
  for (const std::string& warning : warnings) FDialogs.ShowMessage(warning);
}

void TfrmDriverEditor::DeriveClicked() {
  // What is typed so far belongs to the driver the fit's values are put into.
  CollectGeneralFields();
  const auto unit_of = [this](int pos) {
    const auto& [edit, parameter] = ParameterEdit(pos);
    return TFitUnit{parameter->Kind, FUnitHelper.GetUnitIndex(edit), FUnitHelper.UnitNameOf(edit)};
  };
  TFitUnits units{unit_of(ppMms), unit_of(ppVas), unit_of(ppSd),
                  [this](int pos, double value) { return ShownWithUnit(pos, value); }};
  const TDriverData& data = FEditDriver->Data;
  auto* dialog = new TfrmImpedanceFit(FDialogs, std::move(units), data.Sd, data.roo, data.c, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  FDialogs.OpenModal(*dialog, [this, dialog](int result) {
    if (result == QDialog::Accepted && dialog->Fit()) UseFit(*dialog);
  });
}

const std::pair<QLineEdit*, const TDriverParameter*>& TfrmDriverEditor::ParameterEdit(int pos) const {
  return *std::find_if(FParameterEdits.begin(), FParameterEdits.end(),
                       [pos](const auto& entry) { return entry.second->Pos == pos; });
}

QString TfrmDriverEditor::ShownWithUnit(int pos, double value) const {
  const auto& [edit, parameter] = ParameterEdit(pos);
  QString text = QString::fromStdString(Val2Str(parameter->Kind, FUnitHelper.GetUnitIndex(edit), value));
  if (parameter->Kind != 0) text += QLatin1Char(' ') + FUnitHelper.UnitNameOf(edit);
  return text;
}

void TfrmDriverEditor::UseFit(const TfrmImpedanceFit& fit) {
  EnterFittedParameters(FEditDriver->Data, *fit.Fit(), fit.Sd());
  FEdited = true;
  SolveAndShow();
}

void TfrmDriverEditor::SaveClicked() {
  if (!CollectGeneralFields()) return;
  if (!HasParameterValues(FEditDriver->Data) &&
      FDialogs.Ask(this, tr("Confirm"), tr("The driver has no parameter values. Save it anyway?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (!FTarget) {
    SaveToFile();
    return;
  }
  TProject* project = FTarget;
  const TDesignSnapshot before(*project);
  ReplaceProjectDriver(*project, *FEditDriver);
  emit FNotifier.designChanged(project, before, tr("edit driver"));
  emit FNotifier.projectEdited(project);
  Finish();
}

void TfrmDriverEditor::SaveToFile() {
  const TDriverData& data = FEditDriver->Data;
  FSaveDialog->selectFile(QString::fromStdString(DriverFileName(data.Brand, data.Model)));
  const QString chosen = FDialogs.RunFileDialog(*FSaveDialog);
  if (chosen.isEmpty()) return;  // the editor stays open
  const std::string path = QFileInfo(chosen).absoluteFilePath().toStdString();
  // The file first: a write that fails ("path: reason") leaves the editor and the database as they were.
  SaveDriverFile(path, *FEditDriver);
  FFileDriver->Assign(*FEditDriver);
  FFileDriver->SetFileName(path);
  FDatabase.Invalidate();
  Finish();
}

void TfrmDriverEditor::CloseClicked() { Finish(); }

void TfrmDriverEditor::MarkUnedited() {
  FEdited = false;
  FUi->memoComment->document()->setModified(false);  // so that the next key stroke counts again
}

void TfrmDriverEditor::Finish() {
  MarkUnedited();  // saved, or dropped on purpose with Cancel
  const std::function<void()> done = std::move(FOnDone);
  FOnDone = nullptr;
  if (done) done();
  close();
}

void TfrmDriverEditor::Detach() {
  FTarget = nullptr;
  FOnDone = nullptr;  // it belongs to the project's view
  FUi->btnClear->setEnabled(true);
}

void TfrmDriverEditor::Guard(const std::function<void()>& handler) { RunGuarded(FDialogs, this, handler); }

}  // namespace bextor
