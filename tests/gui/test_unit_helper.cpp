/*
 * Binds edit controls, labels and combo boxes to model variables through a unit helper whose unit
 * choices live in a temporary file. WriteValues fills the controls from the model in each
 * control's chosen unit, and ReadValues parses edited texts back into the model and its status
 * letter. A click on a unit label cycles the unit of every control bound to it and saves the
 * choice, without touching the model. The tests drive these calls in the order a form does: add
 * pairs, write, let the user type, read.
 */
#include "gui/UnitHelper.h"

#include "gui/FieldBinding.h"
#include "settings/Units.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace bextor {
namespace {

// An edit with the object name and quantity kind a form would give it.
QLineEdit* Edit(QWidget& parent, const char* name, int kind) {
  auto* edit = new QLineEdit(&parent);
  // The object name is the key of the unit choice, so it must match the name used with
  // SetUnitIndex. The parent deletes the edit with the window.
  edit->setObjectName(QString::fromLatin1(name));
  edit->setProperty("kind", kind);
  return edit;
}

// What the user does: type a text (the edit's modified flag is set).
void Type(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  // setText clears the modified flag, so it is set again here to mark the text as typed by the
  // user.
  edit->setModified(true);
}

class UnitHelper : public ::testing::Test {
protected:
  test::TTempFolder folder_;
  // Unit choices persist in this file inside the temporary folder, so no test sees another's
  // choices.
  TUnitChoices choices_{folder_.File("unitindex.dat")};
  TUnitHelper helper_{choices_};
  QWidget window_;
  test::TRecordingSink sink_;
  test::TDecimalSeparatorScope separator_{'.'};
};

TEST_F(UnitHelper, AUnitLabelCyclesWhatItsControlsShow) {
  double xmax = 0.01, dd = 0.2;
  QLineEdit* edit = Edit(window_, "edXmax", qkLength);
  QLineEdit* other = Edit(window_, "edDd", qkLength);
  auto* label = new QLabel(&window_);
  // The unit choice is stored before binding, so the first write already shows edXmax in unit
  // index 1.
  choices_.SetUnitIndex("edXmax", 1, qkLength);
  helper_.AddPair(edit, &xmax, label);
  helper_.AddPair(other, &dd, label);
  EXPECT_EQ(label->text(), "-");
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  helper_.WriteValues(true);
  helper_.RefreshUnitLabels();
  EXPECT_EQ(edit->text(), "10.0");
  EXPECT_EQ(other->text(), "0.200");
  EXPECT_EQ(label->text(), "m");  // the last control bound to the label names it
  // The click advances the unit of both bound controls and stores index 2 for edXmax; the label
  // then names the last bound control's new unit.
  helper_.UnitLabelClicked(label);
  EXPECT_EQ(edit->text(), "1.00");
  EXPECT_EQ(choices_.GetUnitIndex("edXmax"), 2);
  EXPECT_EQ(other->text(), "200.0");  // a label shared by two controls cycles both
  EXPECT_EQ(label->text(), "mm");
  EXPECT_EQ(xmax, 0.01);  // the model does not change
  // Rewriting the text clears the modified flag, so the next ReadValues will not take the new text
  // as typed.
  EXPECT_FALSE(edit->isModified());
}

TEST_F(UnitHelper, ReadingRespectsCalculatedValuesAndSetsTheStatus) {
  double fs = 30.0, vas = 0.05;
  char fs_status = 'C', vas_status = 'C';
  QLineEdit* fs_edit = Edit(window_, "edFs", qkFrequency);
  QLineEdit* vas_edit = Edit(window_, "edVas", qkVolume);
  helper_.AddPair(fs_edit, &fs, nullptr, &fs_status);
  helper_.AddPair(vas_edit, &vas, nullptr, &vas_status);
  helper_.WriteValues(true);
  // A value with status 'C' is drawn in blue; after it is typed and read, its status 'E' is drawn
  // in green.
  EXPECT_EQ(fs_edit->palette().color(QPalette::Text), QColor(0, 0, 255));
  fs_edit->setText(QStringLiteral("99"));  // shown, not typed by the user
  Type(vas_edit, QStringLiteral("0"));
  // fs was only shown, not typed, so its calculated value and status stay; the typed 0 for vas is
  // read, and its status becomes 'N'.
  helper_.ReadValues();
  EXPECT_EQ(fs, 30.0);
  EXPECT_EQ(fs_status, 'C');
  EXPECT_EQ(vas, 0.0);
  EXPECT_EQ(vas_status, 'N');
  // A comma is accepted as the decimal mark even though the separator is set to '.'.
  Type(fs_edit, QStringLiteral("32,5"));
  helper_.ReadValues();
  EXPECT_EQ(fs, 32.5);
  EXPECT_EQ(fs_status, 'E');
  helper_.WriteValues(true);
  EXPECT_EQ(fs_edit->palette().color(QPalette::Text), QColor(0, 128, 0));
  EXPECT_TRUE(sink_.Messages.empty());
}

TEST_F(UnitHelper, IntegerAndStringPairs) {
  std::int32_t count = 3;
  std::string brand = "Acme";
  QLineEdit* count_edit = Edit(window_, "edNumVC", 0);
  auto* combo = new QComboBox(&window_);
  combo->setObjectName(QStringLiteral("edBrand"));
  combo->setEditable(true);
  helper_.AddIntegerPair(count_edit, &count);
  helper_.AddStringPair(combo, &brand);
  helper_.WriteValues(true);
  EXPECT_EQ(count_edit->text(), "3");
  EXPECT_EQ(combo->currentText(), "Acme");
  // A non-numeric text is read as 0 for an integer pair; the combo's edited text becomes the
  // string.
  count_edit->setText(QStringLiteral("abc"));
  combo->setEditText(QStringLiteral("Zeta"));
  helper_.ReadValues();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(brand, "Zeta");
  EXPECT_EQ(helper_.FindPair(combo)->FValue, TValueRef(&brand));
  // Clear removes every pair, so the combo is no longer found.
  helper_.Clear();
  EXPECT_EQ(helper_.FindPair(combo), nullptr);
}

TEST_F(UnitHelper, AVariableOfAnyTypeBindsAsItsOwnKindOfPair) {
  double volume = 0.05;
  std::int32_t vents = 2;
  std::string brand = "Acme";
  QLineEdit* volume_edit = Edit(window_, "ReVolume", qkVolume);
  QLineEdit* vents_edit = Edit(window_, "RSVents", 0);
  QLineEdit* brand_edit = Edit(window_, "edBrand", 0);
  auto* label = new QLabel(&window_);
  // AddValuePair picks the kind of pair from the variable's type: the double gets units and a
  // label, while the integer and the string are shown as they are.
  helper_.AddValuePair(volume_edit, &volume, label);
  helper_.AddValuePair(vents_edit, &vents, nullptr);
  helper_.AddValuePair(brand_edit, &brand, nullptr);
  EXPECT_EQ(label->text(), "-");
  helper_.WriteValues(true);
  EXPECT_EQ(volume_edit->text(), "0.0500");
  EXPECT_EQ(vents_edit->text(), "2");
  EXPECT_EQ(brand_edit->text(), "Acme");
  Type(volume_edit, QStringLiteral("0.07"));
  Type(vents_edit, QStringLiteral("3"));
  Type(brand_edit, QStringLiteral("Zeta"));
  helper_.ReadValues();
  EXPECT_EQ(volume, 0.07);
  EXPECT_EQ(vents, 3);
  EXPECT_EQ(brand, "Zeta");
}

TEST_F(UnitHelper, ATableRowBindsTheControlOfItsNameWithItsKindAndUnitLabel) {
  double distance = 2.0;
  auto* page = new QWidget(&window_);
  auto* edit = new QLineEdit(page);
  edit->setObjectName(QStringLiteral("edDist"));
  auto* label = new QLabel(page);
  label->setObjectName(QStringLiteral("lblDistance"));
  choices_.SetUnitIndex("edDist", 2, qkLength);  // cm
  // The control and its label are found by name inside a nested page; with index 2 set, 2.0 is
  // shown as "200.00" cm. A name that does not exist binds nothing and returns null.
  EXPECT_EQ(BindControl(helper_, window_, "edDist", qkLength, &distance, "lblDistance"), edit);
  EXPECT_EQ(ControlKind(edit), qkLength);
  EXPECT_EQ(BindControl(helper_, window_, "edAngle", qkAngle, &distance, "lblAngle"), nullptr);
  helper_.WriteValues(true);
  helper_.RefreshUnitLabels();
  EXPECT_EQ(edit->text(), "200.00");
  EXPECT_EQ(label->text(), "cm");
  EXPECT_EQ(helper_.FindPair(edit)->FUnitLabel, label);
}

TEST_F(UnitHelper, AFocusedEditKeepsWhatIsBeingTyped) {
  double power = 1.0;
  QLineEdit* edit = Edit(window_, "edPower", qkPower);
  helper_.AddPair(edit, &power, nullptr);
  window_.show();
  QApplication::setActiveWindow(&window_);
  edit->setFocus();
  QApplication::processEvents();
  if (!edit->hasFocus()) GTEST_SKIP() << "the platform gives no focus";
  edit->setText(QStringLiteral("12"));
  // With false the focused edit keeps what is being typed; with true the model's value overwrites
  // it.
  helper_.WriteValues(false);
  EXPECT_EQ(edit->text(), "12");
  helper_.WriteValues(true);
  EXPECT_EQ(edit->text(), "1.0");
}

}  // namespace
}  // namespace bextor
