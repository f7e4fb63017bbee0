/*
 * Tests the helpers that turn typed field text into values: ReadFieldText classifies a text and
 * converts it from the shown unit to the base unit, FieldTextMessage words a failure, SlideText
 * steps a shown value by 5 % in the base unit, and CountOrOne, ValueEditorStep and ClampToMinimum
 * cover counts and dragged values. The separator cases run once for '.' and once for ','.
 */
#include "settings/FieldInput.h"

#include "settings/Units.h"
#include "support/SeparatorTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace bextor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Unit indices used below.
constexpr int kMetre = 0, kMillimetre = 1, kLitre = 1, kKilohertz = 1, kCelsius = 1, kWatt = 0;

// The fixture supplies Local and sink_; the instantiation below runs each case for both
// separators.
class FieldInput : public test::TSeparatorTest {};

// Text that could still become a number is Incomplete whatever the range; finished text that is
// not a plain finite number is NotANumber, so thousands separators, "inf" and 1e308 kHz (1e311 Hz)
// fail. Both '.' and ',' read as the decimal point. Conversion comes before the range check: 20 °C
// is 293.15 K, but -300 °C is -26.85 K and fails Positive.
TEST_P(FieldInput, ReadFieldTextTellsATypedNumberFromOneStillBeingTyped) {
  using enum TFieldTextState;
  using enum TValueRange;
  const struct {
    const char* text;
    int kind, unit;
    TValueRange range;
    TFieldTextState state;
    double value;  // in the base unit, checked for Number and OutOfRange
  } cases[] = {
      {"", qkLength, kMetre, Positive, Incomplete, 0.0},
      {" ", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"-", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"+", qkLength, kMetre, Positive, Incomplete, 0.0},
      {".", qkLength, kMetre, Positive, Incomplete, 0.0},
      {",", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"-.", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"1e", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"2.5E-", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"1e+", qkLength, kMetre, Positive, Incomplete, 0.0},
      {"abc", qkLength, kMetre, Any, NotANumber, 0.0},
      {"1.2.3", qkLength, kMetre, Any, NotANumber, 0.0},
      {"1,000.5", qkLength, kMetre, Any, NotANumber, 0.0},
      {"1e400", qkLength, kMetre, Any, NotANumber, 0.0},
      {"--1", qkLength, kMetre, Any, NotANumber, 0.0},
      {"1e5x", qkLength, kMetre, Any, NotANumber, 0.0},
      {"inf", qkLength, kMetre, Any, NotANumber, 0.0},
      {"nan", qkLength, kMetre, Any, NotANumber, 0.0},
      {"1e308", qkFrequency, kKilohertz, Any, NotANumber, 0.0},  // a finite text, no finite base value
      {"0", qkLength, kMetre, Positive, OutOfRange, 0.0},
      {"-1", qkLength, kMetre, Positive, OutOfRange, -1.0},
      {"-1", qkMass, 0, NonNegative, OutOfRange, -1.0},
      {"0", qkMass, 0, NonNegative, Number, 0.0},
      {"-1", qkAngle, 0, Any, Number, -1.0},
      {"50", qkVolume, kLitre, Positive, Number, 0.05},
      {"2,5", qkLength, kMillimetre, Positive, Number, 0.0025},
      {" 2.5 ", qkLength, kMillimetre, Positive, Number, 0.0025},
      {"2.5e-3", qkLength, kMetre, Positive, Number, 0.0025},
      {"20", qkTemperature, kCelsius, Positive, Number, 293.15},
      {"-300", qkTemperature, kCelsius, Positive, OutOfRange, -26.85},
      // Beyond the bounds every edited value keeps (0 aside): 1e9 and 1e-9 in the base unit.
      {"1e9", qkVolume, kMetre, Positive, Number, 1e9},
      {"1e40", qkVolume, kMetre, Positive, OutOfRange, 1e40},
      {"1e12", qkVolume, kLitre, Positive, Number, 1e9},
      {"1e-9", qkVolume, kMetre, Positive, Number, 1e-9},
      {"1e-320", qkVolume, kMetre, Positive, OutOfRange, 1e-320},
      {"-2e9", qkAngle, 0, Any, OutOfRange, -2e9},
      {"-1e-12", qkAngle, 0, Any, OutOfRange, -1e-12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TFieldText read = ReadFieldText(c.text, c.kind, c.unit, c.range);
    EXPECT_EQ(read.State, c.state);
    // An out-of-range read still reports its converted value, so both states are checked against
    // it.
    if (c.state == Number || c.state == OutOfRange) {
      EXPECT_NEAR(read.Value, c.value, 1e-12);
    }
  }
  EXPECT_TRUE(sink_.Messages.empty());
}

// Each failure message starts with the field name. A magnitude above the upper bound is "too
// large" even for Any or a negative value, a nonzero one under the lower bound is "too small", and
// otherwise the wording follows the range; Number and Incomplete give no message.
TEST_P(FieldInput, FieldTextMessageNamesTheFieldOnlyWhenTheTextFails) {
  using enum TFieldTextState;
  using enum TValueRange;
  const struct {
    TFieldTextState state;
    double value;
    TValueRange range;
    std::string message;
  } cases[] = {
      {NotANumber, 0.0, Positive, "Rear volume: Can't convert floating point number"},
      {NotANumber, 0.0, Any, "Rear volume: Can't convert floating point number"},
      {OutOfRange, -1.0, Positive, "Rear volume: the value must be greater than 0"},
      {OutOfRange, 0.0, Positive, "Rear volume: the value must be greater than 0"},
      {OutOfRange, -1.0, NonNegative, "Rear volume: the value must not be negative"},
      {OutOfRange, 1e40, Positive, "Rear volume: the value is too large"},
      {OutOfRange, -1e40, Any, "Rear volume: the value is too large"},
      {OutOfRange, 1e-320, Positive, "Rear volume: the value is too small"},
      {Number, 1.0, Positive, ""},
      {Incomplete, 0.0, Positive, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(FieldTextMessage({c.state, c.value}, "Rear volume", c.range), c.message);
  }
  EXPECT_TRUE(sink_.Messages.empty());
}

// Each press scales by 1.05 from the shown, already rounded text: 100.0 → 105.0 → 110.25 shown as
// 110.3 → 115.815 shown as 115.8.
TEST_P(FieldInput, EachArrowPressSlidesFromTheShownText) {
  std::string text = Local("100.0");
  for (const char* expected : {"105.0", "110.3", "115.8"}) {
    const auto slid = SlideText(text, qkPower, kWatt, true);
    ASSERT_TRUE(slid);
    EXPECT_EQ(*slid, Local(expected));
    text = *slid;
  }
}

// Down divides by 1.05, and the result keeps the unit's decimals (two for litres, one for watts).
// Scaling is in the base unit, so 20 °C up is 293.15 × 1.05 = 307.8075 K, shown as 34.66 °C, and
// blank counts as 0 K. Unreadable text, or a value overflowing on scaling or on conversion back,
// gives no text.
TEST_P(FieldInput, SlideTextScalesTheBaseValueAndShowsItInTheSameUnit) {
  const struct {
    const char* text;
    int kind, unit;
    bool up;
    std::optional<std::string> shown;
  } cases[] = {
      {"50.00", qkVolume, kLitre, true, "52.50"},
      {"52.50", qkVolume, kLitre, false, "50.00"},
      {"105.0", qkPower, kWatt, false, "100.0"},
      {"-20.0", qkPower, kWatt, true, "-21.0"},
      {"4,0", qkVolume, kLitre, true, "4.20"},
      {"4.0", qkVolume, kLitre, true, "4.20"},
      {"0", qkVolume, kLitre, true, "0.00"},
      {"20.00", qkTemperature, kCelsius, true, "34.66"},  // 293.15 K × 1.05 − 273.15
      {"", qkPower, kWatt, true, "0.0"},
      {"  ", qkVolume, kLitre, false, "0.00"},
      {"", qkTemperature, kCelsius, true, "-273.15"},  // blank is 0 in the base unit
      {"abc", qkPower, kWatt, true, std::nullopt},
      {"1e", qkPower, kWatt, true, std::nullopt},
      {"1e308", qkFrequency, kKilohertz, true, std::nullopt},  // no finite base value
      {"1.75e308", qkPower, kWatt, true, std::nullopt},        // the slid value overflows
      {"1.75e308", qkVolume, kLitre, true, std::nullopt},      // its display overflows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in unit " << c.unit << " of kind " << c.kind
                                    << (c.up ? " up" : " down"));
    const auto slid = SlideText(c.text, c.kind, c.unit, c.up);
    EXPECT_EQ(slid, c.shown ? std::optional(Local(*c.shown)) : std::nullopt);
  }
  EXPECT_TRUE(sink_.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Separators, FieldInput, ::testing::Values('.', ','));

// Only a whole number of at least one that fits the int result is kept; blanks, zero, negatives,
// fractions and 99999999999 all give 1.
TEST(FieldInputCount, AnythingButAWholeNumberOfAtLeastOneCountsAsOne) {
  const struct {
    const char* text;
    int count;
  } cases[] = {
      {"3", 3}, {" 4 ", 4}, {"8", 8}, {"", 1}, {"0", 1}, {"-2", 1}, {"x", 1}, {"2.5", 1}, {"99999999999", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountOrOne(c.text), c.count);
  }
}

// The value moves 0.1 per pixel the pointer rises (last_y - y), and a result below the minimum, or
// NaN, becomes the minimum. Trace: 0.5 moved 10 pixels down is -0.5, replaced by 0.1; 10.0 moved
// 30 pixels up is 13.0.
TEST(FieldInputValueEditor, AStepMovesByATenthPerPixelAndStopsAtTheMinimum) {
  const struct {
    double value;
    int last_y, y;
    double minimum, expected;
  } cases[] = {
      {0.5, 0, 10, 0.1, 0.1},    // down by 10 pixels: -0.5 is below the minimum
      {10.0, 30, 0, 0.1, 13.0},  // up by 30 pixels
      {10.0, 0, 0, 0.1, 10.0},
      {2.0, 100, 101, 0.1, 1.9},
      {kNaN, 0, 0, 0.1, 0.1},
      {kNaN, 5, 0, 0.1, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " from y " << c.last_y << " to " << c.y);
    EXPECT_NEAR(ValueEditorStep(c.value, c.last_y, c.y, c.minimum), c.expected, 1e-12);
  }
  // The same 30 pixels as 30 single mouse-move steps.
  double value = 10.0;
  for (int y = 30; y > 0; --y) value = ValueEditorStep(value, y, y - 1, 0.1);
  EXPECT_NEAR(value, 13.0, 1e-12);
}

// Values at or above the minimum pass unchanged; smaller ones, NaN and negative infinity become
// the minimum.
TEST(FieldInputValueEditor, ClampReplacesWhatIsBelowTheMinimumOrNoNumber) {
  const struct {
    double value, minimum, expected;
  } cases[] = {
      {0.05, 0.1, 0.1}, {0.1, 0.1, 0.1}, {5.0, 0.1, 5.0}, {-1.0, 0.0, 0.0},
      {kNaN, 0.1, 0.1}, {-std::numeric_limits<double>::infinity(), 0.1, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ClampToMinimum(c.value, c.minimum), c.expected);
  }
}

}  // namespace
}  // namespace bextor
