/*
 * Binds controls to program variables. Each TUnitPair links a widget to a double, a 32-bit whole
 * number or a string, and optionally to a unit label and a status letter. ReadValues parses the
 * controls' texts into the variables, converting numbers through the control's kind, held in a
 * dynamic property, and the unit chosen for its object name. WriteValues formats the variables
 * back and colours line edits that carry a status. Unit labels show the chosen unit's name, and a
 * click on one cycles the unit and rewrites the control's text in the new unit.
 */
#include "UnitHelper.h"

#include "common/NumberFormat.h"
#include "settings/NumberText.h"
#include "settings/Units.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include <variant>

namespace bextor {
namespace {

constexpr const char* kKindProperty = "kind";

// Unit choices are looked up by the control's object name.
std::string ObjectName(const QWidget* control) { return control->objectName().toStdString(); }

// One visitor from a lambda per type of variable.
template <class... Lambdas>
struct Overloaded : Lambdas... {
  using Lambdas::operator()...;
};
template <class... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

// A typed whole number; 0 for a text that is none or lies outside 32 bits.
std::int32_t IntegerOrZero(const std::string& text) {
  const auto value = ParseInteger(text);
  // Example: "12" gives 12, "3000000000" lies above INT32_MAX and gives 0, and "abc" gives 0.
  return value && *value >= INT32_MIN && *value <= INT32_MAX ? static_cast<std::int32_t>(*value) : 0;
}

}  // namespace

// A control without the property reads as kind 0.
int ControlKind(const QWidget* control) { return control->property(kKindProperty).toInt(); }

void SetControlKind(QWidget* control, int kind) { control->setProperty(kKindProperty, kind); }

QString GetControlText(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return {};
}

void SetControlText(QWidget* control, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);  // also clears the modified flag
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // For a fixed list, a text not in it makes findText return -1, which leaves no item selected.
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text));
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  }
}

TUnitHelper::TUnitHelper(TUnitChoices choices) : FChoices(std::move(choices)) {}

int TUnitHelper::GetUnitIndex(const QWidget* control) const { return FChoices.GetUnitIndex(ObjectName(control)); }

QString TUnitHelper::UnitNameOf(const QWidget* control) const {
  return QString::fromStdString(FChoices.UnitNameOf(ObjectName(control), ControlKind(control)));
}

QString TUnitHelper::CycleUnit(QWidget* control) const {
  const auto cycled = FChoices.CycleUnit(ObjectName(control), ControlKind(control),
                                         GetControlText(control).toStdString());
  // The cycled text is the control's value written in the next unit.
  SetControlText(control, QString::fromStdString(cycled.Text));
  return QString::fromStdString(cycled.UnitName);
}

void TUnitHelper::AddPair(QWidget* control, double* value, QLabel* unit_label, char* status) {
  if (unit_label) {
    // A unit label is clicked to change the unit; it shows "-" until the window fills it.
    unit_label->setCursor(Qt::PointingHandCursor);
    if (unit_label->text().isEmpty()) unit_label->setText(QStringLiteral("-"));
  }
  // Pairs are held by unique_ptr, so the pointers FindPair returns stay valid while more pairs are
  // added.
  FPairs.push_back(std::make_unique<TUnitPair>(TUnitPair{control, value, unit_label, status}));
}

void TUnitHelper::AddIntegerPair(QWidget* control, std::int32_t* value) {
  FPairs.push_back(std::make_unique<TUnitPair>(TUnitPair{control, value, nullptr, nullptr}));
}

void TUnitHelper::AddStringPair(QWidget* control, std::string* value) {
  FPairs.push_back(std::make_unique<TUnitPair>(TUnitPair{control, value, nullptr, nullptr}));
}

void TUnitHelper::AddValuePair(QWidget* control, TValueRef value, QLabel* unit_label) {
  // The type the reference holds picks the kind of pair; only number pairs get a unit label, and
  // none here gets a status.
  std::visit(Overloaded{
                 [&](double* number) { AddPair(control, number, unit_label); },
                 [&](std::int32_t* whole) { AddIntegerPair(control, whole); },
                 [&](std::string* text) { AddStringPair(control, text); },
             },
             value);
}

TUnitPair* TUnitHelper::FindPair(const QWidget* control) {
  // The first pair for a control is used; a control added twice is matched only by that one.
  for (const auto& pair : FPairs)
    if (pair->FControl == control) return pair.get();
  return nullptr;
}

void TUnitHelper::ReadValue(const QWidget* control) {
  if (const TUnitPair* pair = FindPair(control)) ReadPairValue(*pair);
}

double TUnitHelper::ParsedNumber(const TUnitPair& pair, const std::string& text) const {
  // The control's kind and its chosen unit decide how the text is read as a number.
  return Str2Val(text, ControlKind(pair.FControl), GetUnitIndex(pair.FControl));
}

void TUnitHelper::ReadPairValue(const TUnitPair& pair) {
  const std::string text = GetControlText(pair.FControl).toStdString();
  std::visit(Overloaded{
                 [&](double* number) { *number = ParsedNumber(pair, text); },
                 [&](std::int32_t* whole) { *whole = IntegerOrZero(text); },
                 [&](std::string* shown) { *shown = text; },
             },
             pair.FValue);
}

bool TUnitHelper::IsPairValueValid(const TUnitPair& pair) const {
  const std::string text = GetControlText(pair.FControl).toStdString();
  return std::visit(Overloaded{
                        [&](double*) { return ParsedNumber(pair, text) > 0.0; },
                        [&](std::int32_t*) {
                          const auto value = ParseInteger(text);
                          // Any whole number counts except -1.
                          return value && *value != -1;
                        },
                        [&](std::string*) { return !text.empty(); },
                    },
                    pair.FValue);
}

QString TUnitHelper::ShownText(const TUnitPair& pair) const {
  const auto number_text = [&](double number) {
    return QString::fromStdString(Val2Str(ControlKind(pair.FControl), GetUnitIndex(pair.FControl), number));
  };
  return std::visit(Overloaded{
                        [&](double* number) { return number_text(*number); },
                        [](std::int32_t* whole) { return QString::number(*whole); },
                        [](std::string* text) { return QString::fromStdString(*text); },
                    },
                    pair.FValue);
}

void TUnitHelper::ReadValues() {
  for (const auto& pair : FPairs) {
    // Pairs without a status letter are read every time.
    if (!pair->FStatus) {
      ReadPairValue(*pair);
      continue;
    }
    auto* edit = qobject_cast<QLineEdit*>(pair->FControl);
    // A pair with a status is read only from a line edit the user has changed since the last read.
    if (!edit || !edit->isModified()) continue;  // calculated values shown stay untouched
    *pair->FStatus = IsPairValueValid(*pair) ? 'E' : 'N';
    ReadPairValue(*pair);
    // Clearing the flag keeps the same edit from being read again until the user changes it.
    edit->setModified(false);
  }
}

void TUnitHelper::WriteValues(bool force) {
  for (const auto& pair : FPairs) WritePairValue(*pair, force);
}

void TUnitHelper::WriteValue(const QWidget* control) {
  if (const TUnitPair* pair = FindPair(control)) WritePairValue(*pair, true);
}

void TUnitHelper::WritePairValue(const TUnitPair& pair, bool force) {
  auto* edit = qobject_cast<QLineEdit*>(pair.FControl);
  if (edit && pair.FStatus) {
    QPalette palette = edit->palette();
    const char letter = *pair.FStatus;
    // The palette is copied from the edit, so any other letter keeps its current text colour.
    if (letter == 'C') palette.setColor(QPalette::Text, QColor(0, 0, 255));
    if (letter == 'E') palette.setColor(QPalette::Text, QColor(0, 128, 0));
    if (letter == 'N') palette.setColor(QPalette::Text, QGuiApplication::palette().color(QPalette::Text));
    edit->setPalette(palette);
  }
  // Without force, a control with focus keeps its text; only its colour is updated.
  if (!force && pair.FControl->hasFocus()) return;  // the text being typed stays
  SetControlText(pair.FControl, ShownText(pair));
}

void TUnitHelper::RefreshUnitLabels() {
  for (const auto& pair : FPairs)
    if (pair->FUnitLabel) pair->FUnitLabel->setText(UnitNameOf(pair->FControl));
}

void TUnitHelper::UnitLabelClicked(QLabel* label) {
  for (const auto& pair : FPairs)
    if (pair->FUnitLabel == label) label->setText(CycleUnit(pair->FControl));
}

}  // namespace bextor
