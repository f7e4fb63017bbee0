/*
 * Checks the conversion between stored values and edit text: Val2Str scales a value into the
 * display unit chosen by kind and index and prints it with that unit's decimals, and Str2Val reads
 * text back into the stored unit. Every test runs under both decimal separators. Expected texts
 * pass through Local so one table serves both separators, and failures are checked through the
 * messages collected in sink_.
 */
#include "settings/NumberText.h"

#include "settings/Units.h"
#include "support/SeparatorTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bextor {
namespace {

class NumberText : public test::TSeparatorTest {};

TEST_P(NumberText, Val2StrShowsTheUnitsDecimals) {
  // Traced: qkLength index 1 scales by 1000, so 0.00123 becomes 1.23 and, with one decimal, "1.2".
  // qkTemperature index 2 turns 293.15 into 68.00. A value as large as 1e20 prints in full digits,
  // not in exponent form.
  const struct {
    int kind, index;
    double value;
    const char* text;
  } cases[] = {
      {qkLength, 1, 0.00123, "1.2"},   {qkVolume, 1, 0.02, "20.00"},  {qkTemperature, 1, 293.15, "20.00"},
      {qkPercent, 0, 0.5, "50.0000"},  {qkFrequency, 1, 100.0, "0.10000"}, {qkLength, 0, -0.125, "-0.125"},
      {qkVolume, 4, 0.0123456, "12346"}, {qkTemperature, 2, 293.15, "68.00"}, {0, 0, 1.23456, "1.235"},
      {qkLength, 0, 1e20, "100000000000000000000.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Val2Str(c.kind, c.index, c.value), Local(c.text));
  }
  EXPECT_TRUE(sink_.Messages.empty());
}

TEST_P(NumberText, Val2StrOfAValueItCannotShowReportsAndGivesNothing) {
  // NaN and a value that overflows once scaled each give an empty text and add one message.
  EXPECT_EQ(Val2Str(qkLength, 0, std::nan("")), "");
  EXPECT_EQ(Val2Str(qkVolume, 4, 1e308), "");  // overflows in the display unit
  EXPECT_EQ(sink_.Messages, std::vector<std::string>(2, "Conversion error in module Val2Str, inform author!"));
}

TEST_P(NumberText, Str2ValReadsEitherMarkInTheUnit) {
  EXPECT_DOUBLE_EQ(Str2Val("2,5", qkLength, 1), 0.0025);
  EXPECT_DOUBLE_EQ(Str2Val("2.5", qkLength, 1), 0.0025);
  EXPECT_DOUBLE_EQ(Str2Val(" 20 ", qkTemperature, 1), 293.15);
  EXPECT_DOUBLE_EQ(Str2Val("50", qkPercent, 0), 0.5);
  EXPECT_DOUBLE_EQ(Str2Val("1e-3", qkVolume, 1), 1e-6);
  EXPECT_EQ(Str2Val("", qkTemperature, 1), 0.0);  // empty: 0 without unit conversion
  EXPECT_EQ(Str2Val("   ", qkTemperature, 2), 0.0);
  EXPECT_TRUE(sink_.Messages.empty());
}

TEST_P(NumberText, Str2ValOfTextThatDoesNotParseReportsAndReadsDisplayZero) {
  // Unparseable text reads as 0 in the display unit and is then converted. So 0 at temperature
  // index 2 gives 255.37, and 0 at index 1 gives 273.15.
  EXPECT_DOUBLE_EQ(Str2Val("abc", qkTemperature, 2), 255.37);
  EXPECT_DOUBLE_EQ(Str2Val("1,000.5", qkTemperature, 1), 273.15);
  EXPECT_EQ(Str2Val("1e400", qkLength, 0), 0.0);
  EXPECT_EQ(Str2Val("nan", qkLength, 0), 0.0);
  EXPECT_EQ(sink_.Messages, std::vector<std::string>(4, "Can't convert floating point number"));
}

TEST_P(NumberText, EachArrowStepStartsFromTheShownText) {
  // The slide multiplies the value read from the text by 1.05 and shows it again.
  std::string text = Local("100.0");
  std::vector<std::string> shown;
  for (int press = 0; press < 3; ++press) {
    // Each press rereads the rounded text. 100.0 becomes 105.0; 105.0 × 1.05 = 110.25 shows as
    // 110.3; 110.3 × 1.05 = 115.815 shows as 115.8.
    text = Val2Str(qkPower, 0, Str2Val(text, qkPower, 0) * 1.05);
    shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{Local("105.0"), Local("110.3"), Local("115.8")}));
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberText, ::testing::Values('.', ','));

}  // namespace
}  // namespace bextor
