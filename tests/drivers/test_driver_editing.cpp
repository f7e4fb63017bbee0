#include "drivers/DriverEditing.h"

#include "drivers/Driver.h"
#include "settings/Settings.h"
#include "settings/Units.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bextor {
namespace {

TEST(DriverEditorFields, EveryParameterButTheConnectionHasOneEditWithItsKindsUnitLabel) {
  std::set<int> positions;
  std::set<std::string_view> edits;
  for (const TDriverEditorField& field : DriverEditorFields()) {
    SCOPED_TRACE(std::string(field.Edit));
    EXPECT_TRUE(positions.insert(field.Pos).second);
    EXPECT_TRUE(edits.insert(field.Edit).second);
    EXPECT_EQ(field.Edit.substr(0, 2), "ed");
    // A unit label exactly where the parameter has a unit to show.
    EXPECT_EQ(field.UnitLabel.empty(), DriverParameter(field.Pos).Kind == 0);
  }
  EXPECT_EQ(positions.size(), static_cast<std::size_t>(kDriverParameterCount - 1));
  EXPECT_EQ(positions.count(ppVCCon), 0u);  // a choice, not an edit
  EXPECT_EQ(DriverEditorFields().back().Edit, "edNumVC");
}

TEST(ParameterText, ATypedValueIsTakenClearedOrRefusedWithTheReason) {
  test::TDecimalSeparatorScope separator('.');
  using enum TParameterTextKind;
  const struct {
    int pos;
    int unit;
    const char* text;
    TParameterTextKind kind;
    double value;
    const char* message;
  } cases[] = {
      {ppFs, 0, "30", Value, 30.0, ""},
      {ppFs, 1, "0,03", Value, 30.0, ""},  // kHz, either decimal mark
      {ppVas, 1, " 100 ", Value, 0.1, ""},  // litres
      {ppQes, 0, "", Cleared, 0.0, ""},
      {ppQes, 0, "0", Cleared, 0.0, ""},
      {ppQes, 0, "-0.0", Cleared, 0.0, ""},
      {ppQes, 0, "abc", Refused, 0.0, "Qes: Can't convert floating point number"},
      {ppQes, 0, "1e400", Refused, 0.0, "Qes: Can't convert floating point number"},
      {ppQes, 0, "1e", Refused, 0.0, "Qes: Can't convert floating point number"},
      {ppQes, 0, "-", Refused, 0.0, "Qes: Can't convert floating point number"},
      {ppQes, 0, "-0.4", Refused, 0.0, "Qes: the value must be greater than 0"},
      {ppQes, 0, "1e10", Refused, 0.0, "Qes: the value is too large"},
      {ppCms, 2, "0.0001", Refused, 0.0, "Qes: the value is too small"},  // um/N: 1e-10 m/N
      {ppnumVC, 0, "2", Value, 2.0, ""},
      {ppnumVC, 0, "0", Refused, 0.0, "Qes: the number must be a whole number of at least 1"},
      {ppnumVC, 0, "", Refused, 0.0, "Qes: the number must be a whole number of at least 1"},
      {ppnumVC, 0, "1.5", Refused, 0.0, "Qes: the number must be a whole number of at least 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TParameterText read = ReadParameterText(c.text, DriverParameter(c.pos), c.unit, "Qes");
    EXPECT_EQ(read.Kind, c.kind);
    EXPECT_NEAR(read.Value, c.value, 1e-12);
    EXPECT_EQ(read.Message, c.message);
  }
}

TEST(DriverEditing, ADriverHasParameterValuesOnlyBeyondWhatAResetFills) {
  TEnvironment environment;
  TDriverObject driver(environment);
  EXPECT_FALSE(HasParameterValues(driver.Data));  // one parallel coil in the settings' air
  driver.Data.Gloss = -0.1;  // a negative result counts too
  EXPECT_TRUE(HasParameterValues(driver.Data));
}

TEST(DriverEditing, AFitIsEnteredAndWhatFollowsFromItIsLeftToTheSolver) {
  TDriverObject driver((TEnvironment()));
  TDriverData& data = driver.Data;
  for (const int pos : {ppQts, ppMms, ppBL, ppZnom}) {
    SetParameterValue(data, DriverParameter(pos), 7.0);
    data.ParState[static_cast<std::size_t>(pos)] = 'E';
  }
  TDriverFit fit;
  fit.FreeAir = {.Re = 6.0, .Le = 1e-12, .Fs = 30.0, .Qms = 4.0, .Qes = 0.4, .Qts = 0.36};
  EnterFittedParameters(data, fit, 0.0);
  for (const int entered : {ppRe, ppFs, ppQms, ppQes, ppMms, ppBL, ppZnom}) EXPECT_EQ(data.ParState[static_cast<std::size_t>(entered)], 'E') << entered;
  EXPECT_EQ(data.Re, 6.0);
  EXPECT_EQ(data.Mms, 7.0);  // no second sweep: the earlier mass stays
  // Qts follows from Qms and Qes; an inductance below what an edit takes is none; no Sd given.
  for (const int left : {ppQts, ppLe, ppKLe, ppSd}) EXPECT_EQ(data.ParState[static_cast<std::size_t>(left)], 'N') << left;
  EXPECT_EQ(data.Qts, 0.0);

  fit.Loaded = fit.FreeAir;
  fit.Mms = 0.03;
  EnterFittedParameters(data, fit, 0.0);  // without Sd the second sweep gives the mass
  EXPECT_EQ(data.Mms, 0.03);
  EXPECT_EQ(data.ParState[ppBL], 'N');
  fit.Vas = 0.05;
  EnterFittedParameters(data, fit, 0.02);  // with Sd it gives Vas, and the mass is solved
  EXPECT_EQ(data.Vas, 0.05);
  EXPECT_EQ(data.Sd, 0.02);
  for (const int left : {ppMms, ppCms, ppBL}) EXPECT_EQ(data.ParState[static_cast<std::size_t>(left)], 'N') << left;
  EXPECT_EQ(data.ParState[ppZnom], 'E');  // what the sweeps say nothing about stays
}

}  // namespace
}  // namespace bextor
