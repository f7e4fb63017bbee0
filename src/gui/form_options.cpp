/*
 * Shows the settings in its edits each time the dialog opens and keeps whatever the user types
 * until OK or Cancel. OkClicked reads every edit through ReadOptions and only stores the
 * environment, limits, name and colours when all of them can be taken; it then closes, announces
 * the change and saves. Unit labels, scale labels and the unit reset write their choices at once
 * and announce them through the notifier, so Cancel does not undo them. FUpdating is set while the
 * code itself fills edits, and EnvironmentEdited does nothing while it is set.
 */
#include "form_options.h"
#include "ui_form_options.h"

#include "common/NumberFormat.h"
#include "gui/ChangeNotifier.h"
#include "gui/ClickableLabel.h"
#include "gui/ColourPanel.h"
#include "gui/HelpPages.h"
#include "gui/UserDialogs.h"
#include "settings/NumberText.h"
#include "settings/Units.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QShowEvent>

#include <exception>

namespace bextor {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// What a limit edit without a unit shows: the settings file's general number format.
QString PlainText(double value) { return Q(FormatGeneral(value, DecimalSeparator()).value_or("")); }

// The next amplitude scale: rms, peak, p-p and rms again.
std::int32_t NextScale(std::int32_t scaling) { return scaling >= 0 && scaling < kAmplitudeScaleCount - 1 ? scaling + 1 : 0; }

QString ScaleName(std::int32_t scaling) { return Q(std::string(GetAmplitudeScale(scaling).Name)); }

// Every number edit: the environment's, then each limit row's start and end.
std::vector<const TOptionsField*> AllFields() {
  std::vector<const TOptionsField*> fields;
  for (const TOptionsField& field : EnvironmentFields()) fields.push_back(&field);
  for (const TOptionsRange& range : OptionsRanges()) {
    fields.push_back(&range.Start);
    fields.push_back(&range.End);
  }
  return fields;
}

}  // namespace

TfrmOptions::TfrmOptions(TSettings& settings, TUserDialogs& dialogs, TChangeNotifier& notifier, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::TfrmOptions>()), FSettings(settings), FDialogs(dialogs),
      FNotifier(notifier), FUnitHelper(TUnitChoices(settings.UnitChoiceFileName())) {
  FUi->setupUi(this);
  InstallHelpKey(*this, "options.html#options");
  FUi->pcOptions->setCurrentWidget(FUi->tabGeneral);
  // Each edit is tagged with its quantity kind so the unit helper can find its unit; a kind of 0
  // marks a plain number, which Typed reads with unit index 0.
  for (const TOptionsField* field : AllFields()) SetControlKind(Edit(field->Edit), field->Kind);
  SetControlKind(FUi->pnlAirspeed, qkVelocity);

  // The first control of each entry names the unit on the label; the excursion and velocity rows
  // cycle their end and start edits together.
  FUnitLabels = {{FUi->lblTemp, {FUi->edTemperature}},
                 {FUi->lblHumidy, {FUi->edHumidy}},
                 {FUi->lblAirPressure, {FUi->edAirPressure}},
                 {FUi->lblAirSpeed, {FUi->pnlAirspeed}},
                 {FUi->lblConeExcursion, {FUi->edExcursionEnd, FUi->edExcursionStart}},
                 {FUi->lblVelocity, {FUi->edVelocityEnd, FUi->edVelocityStart}}};
  for (const TUnitLabel& label : FUnitLabels)
    connect(label.Label, &TClickableLabel::clicked, this,
            [this, &label] { Guard([&] { UnitLabelClicked(label); }); });
  // The scale labels get a reference to the setting itself, so a click changes the settings at
  // once, without OK.
  connect(FUi->lblExcursionScale, &TClickableLabel::clicked, this,
          [this] { ScaleLabelClicked(FSettings.ExcursionScaling); });
  connect(FUi->lblVelocityScale, &TClickableLabel::clicked, this,
          [this] { ScaleLabelClicked(FSettings.VelocityScaling); });

  // Pointers to members of TColors: FillValues reads each colour through them and OkClicked writes
  // it back.
  FColours = {{FUi->color0dB, &TColors::Line0dB},       {FUi->color3dB, &TColors::Line3dB},
              {FUi->colorOther, &TColors::LineOther},   {FUi->colorBack, &TColors::Background},
              {FUi->colorLabel, &TColors::Labels},      {FUi->colorXmaxLine, &TColors::LineXmax}};
  for (const TColourSetting& colour : FColours)
    connect(colour.Panel, &TColourPanel::clicked, this, [this, panel = colour.Panel] { ColourClicked(panel); });

  // Leaving the temperature or the humidity checks its range; typing into any environment
  // edit shows the sound velocity it gives.
  for (const TOptionsField& field : EnvironmentFields()) {
    QLineEdit* edit = Edit(field.Edit);
    if (field.Kind != qkPressure) edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, row = &field] { EnvironmentEdited(*row); });
  }
  connect(FUi->Button3, &QPushButton::clicked, this, [this] { Guard([this] { ResetUnitsClicked(); }); });
  connect(FUi->Button2, &QPushButton::clicked, this, [this] { Guard([this] { OkClicked(); }); });
  // Cancel only rejects: typed values are dropped, but unit and scale changes already made stay in
  // the settings.
  connect(FUi->Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::ShowOptions() { FDialogs.OpenModal(*this, nullptr); }

QLineEdit* TfrmOptions::Edit(std::string_view name) const {
  // The name comes from the field tables and must match an object name in the form; findChild
  // gives null for an unknown name.
  return findChild<QLineEdit*>(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
}

TTypedField TfrmOptions::Typed(std::string_view edit) const {
  const QLineEdit* control = Edit(edit);
  // The text is paired with the edit's current unit index, so the same text reads as a different
  // value after a unit change.
  return {control->text().toStdString(), ControlKind(control) != 0 ? FUnitHelper.GetUnitIndex(control) : 0};
}

// Filled when the dialog opens, not when it becomes active again (after the colour chooser
// or a message), so what the user typed stays.
void TfrmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Guard([this] { FillValues(); });
}

void TfrmOptions::FillValues() {
  FUpdating = true;
  // Each field's Get picks its own number out of this bundle of environment and plot limits.
  const TOptionsValues values{FSettings.Environment, FSettings.Plot.Limits};
  for (const TOptionsField* field : AllFields()) ShowFieldValue(*field, values);
  RefreshUnitLabels();
  ShowScales();
  ShowSoundVelocity();
  FUi->edUserName->setText(Q(FSettings.UserName));
  for (const TColourSetting& colour : FColours)
    colour.Panel->SetColour(ColourFromBgr(FSettings.Plot.Colors.*colour.Colour));
  FUpdating = false;
}

void TfrmOptions::ShowFieldValue(const TOptionsField& field, const TOptionsValues& values) {
  QLineEdit* edit = Edit(field.Edit);
  const double value = field.Get(values);
  // Plain numbers use the general format; every other kind is written in the unit the edit
  // currently has.
  edit->setText(field.Kind == 0 ? PlainText(value)
                                : Q(Val2Str(field.Kind, FUnitHelper.GetUnitIndex(edit), value)));
}

void TfrmOptions::RefreshUnitLabels() {
  for (const TUnitLabel& label : FUnitLabels) label.Label->setText(FUnitHelper.UnitNameOf(label.Controls.front()));
}

void TfrmOptions::ShowScales() {
  FUi->lblExcursionScale->setText(ScaleName(FSettings.ExcursionScaling));
  FUi->lblVelocityScale->setText(ScaleName(FSettings.VelocityScaling));
}

void TfrmOptions::ShowSoundVelocity() {
  // Indexed in EnvironmentFields order, so that list must hold temperature, humidity and pressure
  // in this order and no more than three.
  std::optional<double> air[3];  // temperature, humidity, pressure as the edits hold them
  const auto fields = EnvironmentFields();
  for (std::size_t i = 0; i < fields.size(); ++i) air[i] = OptionsFieldValue(fields[i], Typed(fields[i].Edit));
  std::optional<double> velocity;
  // PreviewSoundVelocity takes temperature, pressure, humidity, unlike the array's order; any edit
  // that cannot be read gives "N/A".
  if (air[0] && air[1] && air[2]) velocity = PreviewSoundVelocity(*air[0], *air[2], *air[1]);
  FUi->pnlAirspeed->setText(
      velocity ? Q(Val2Str(qkVelocity, FUnitHelper.GetUnitIndex(FUi->pnlAirspeed), *velocity)) : QStringLiteral("N/A"));
}

void TfrmOptions::EnvironmentEdited(const TOptionsField& field) {
  if (FUpdating) return;
  // A humidity being typed counts once it lies between 0 and 100 %.
  if (field.Kind == qkPercent) {
    const auto humidity = OptionsFieldValue(field, Typed(field.Edit));
    // The value is a fraction, so 0 to 1 stands for 0 to 100 %; an out-of-range humidity such as
    // 1.5 leaves the shown velocity as it was.
    if (!humidity || *humidity < 0.0 || *humidity > 1.0) return;
  }
  Guard([this] { ShowSoundVelocity(); });
}

bool TfrmOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Another window or a menu taking the focus is no leaving of the edit.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Tab, a mouse click or a shortcut still count as leaving the edit.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
      auto* edit = static_cast<QLineEdit*>(watched);
      for (const TOptionsField& field : EnvironmentFields())
        if (Edit(field.Edit) == edit)
          // A message and a focus change inside the focus change itself would fight it.
          QMetaObject::invokeMethod(this, [this, &field, edit] { CheckLeftEdit(field, edit); }, Qt::QueuedConnection);
    }
  }
  // The focus event is passed on, not consumed, so the edit still handles its own focus loss.
  return QDialog::eventFilter(watched, event);
}

void TfrmOptions::CheckLeftEdit(const TOptionsField& field, QLineEdit* edit) {
  // Closed meanwhile, or back in the edit (OK refused it already): nothing to say.
  if (!isVisible() || edit->hasFocus()) return;
  // An empty problem text means the edit's value is accepted.
  const std::string problem = EnvironmentFieldProblem(field, Typed(field.Edit));
  if (!problem.empty()) Refuse(edit, Q(problem));
}

void TfrmOptions::UnitLabelClicked(const TUnitLabel& label) {
  // The sound velocity is computed again in its new unit rather than read back.
  if (label.Controls.front() == FUi->pnlAirspeed) FUi->pnlAirspeed->clear();
  label.Label->setText(FUnitHelper.CycleUnit(label.Controls.front()));
  // Each further control cycles once too, so controls that shared a unit share the next one.
  for (std::size_t i = 1; i < label.Controls.size(); ++i) FUnitHelper.CycleUnit(label.Controls[i]);
  ShowSoundVelocity();
  emit FNotifier.settingsChanged();  // the plots' units and the project frame's edits share these choices
}

void TfrmOptions::ScaleLabelClicked(std::int32_t& scaling) {
  // The last scale wraps to 0, and a stored value outside the known scales also restarts at 0.
  scaling = NextScale(scaling);
  ShowScales();
  emit FNotifier.settingsChanged();
}

void TfrmOptions::ColourClicked(TColourPanel* panel) {
  // No colour means the chooser was cancelled; the panel keeps its colour, and the settings only
  // take it on OK.
  const auto chosen = FDialogs.ChooseColor(this, FLastColour);
  if (!chosen) return;
  FLastColour = *chosen;
  panel->SetColour(*chosen);
}

// The unit edits keep what they hold, shown in their new units; a text that is no number
// stays as typed.
void TfrmOptions::ResetUnitsClicked() {
  // Values are read before the reset, because afterwards GetUnitIndex gives the metric unit and
  // the old text would be read in the wrong unit.
  std::vector<std::pair<const TOptionsField*, std::optional<double>>> shown;
  for (const TOptionsField* field : AllFields())
    if (field->Kind != 0) shown.emplace_back(field, OptionsFieldValue(*field, Typed(field->Edit)));
  ResetUnitChoicesToMetric(FSettings);
  {
    // The rollback restores FUpdating when the block ends, even if one of these calls throws.
    QScopedValueRollback updating(FUpdating, true);
    for (const auto& [field, value] : shown) {
      QLineEdit* edit = Edit(field->Edit);
      if (value) edit->setText(Q(Val2Str(field->Kind, FUnitHelper.GetUnitIndex(edit), *value)));
    }
    RefreshUnitLabels();
    ShowSoundVelocity();
  }
  emit FNotifier.settingsChanged();
}

void TfrmOptions::OkClicked() {
  // On failure the reading names the first edit that cannot be taken and its message; nothing is
  // stored.
  const TOptionsReading reading = ReadOptions([this](std::string_view edit) { return Typed(edit); });
  if (!reading.Values) {
    Refuse(Edit(reading.Edit), Q(reading.Message));
    return;
  }
  FSettings.Environment = reading.Values->Environment;
  FSettings.Plot.Limits = reading.Values->Limits;
  FSettings.UserName = FUi->edUserName->text().toStdString();
  for (const TColourSetting& colour : FColours)
    FSettings.Plot.Colors.*colour.Colour = BgrFromColour(colour.Panel->Colour());
  // The dialog closes before saving, so a failed save leaves the new settings in use in memory;
  // the message then goes to the parent window.
  accept();
  emit FNotifier.settingsChanged();
  try {
    FSettings.SaveSettings();
  } catch (const std::exception& error) {
    FDialogs.Inform(parentWidget(), Q(error.what()) + QStringLiteral("; the settings are used until Bextor ends"));
  }
}

void TfrmOptions::Refuse(QLineEdit* edit, const QString& message) {
  // The tab holding the edit is brought forward first, so the focus lands on a visible control.
  for (QWidget* page : {FUi->tabGeneral, FUi->tabPlotWindow})
    if (page->isAncestorOf(edit)) FUi->pcOptions->setCurrentWidget(page);
  FDialogs.Inform(this, message);
  edit->setFocus();
  edit->selectAll();
}

void TfrmOptions::Guard(const std::function<void()>& handler) { RunGuarded(FDialogs, this, handler); }

}  // namespace bextor
