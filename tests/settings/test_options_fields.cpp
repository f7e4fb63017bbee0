/*
 * Tests reading the options dialog. ReadOptions asks a callback for each edit's typed text and
 * unit, then returns either every value in stored units or the first edit that fails together with
 * its message. Further tests cover the single-field check run when an environment edit is left and
 * the sound velocity preview. They also cover ResetUnitChoicesToMetric, which copies the default
 * unit choices over the user's unit choice file, reinstalling them from the shared folder when the
 * settings-folder copy is gone. The dialog tests run under both decimal separators.
 */
#include "settings/OptionsFields.h"

#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/SeparatorTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace bextor {
namespace {

// Unit indices used below.
constexpr int kCelsius = 1, kFahrenheit = 2, kKilopascal = 1, kMillimetre = 1, kCentimetre = 2;

using TEdits = std::map<std::string, TTypedField, std::less<>>;

// What the dialog's edits hold with valid values, as a metric user sees them.
TEdits ValidEdits() {
  // Each start lies below its end and every environment value lies inside its range, so a single
  // change made by a test is the only reason a read can fail.
  return {{"edTemperature", {"20", kCelsius}},   {"edHumidy", {"50"}},
          {"edAirPressure", {"101.325", kKilopascal}},
          {"edFreqStart", {"20"}},               {"edFreqEnd", {"1000"}},
          {"edGainStart", {"-24"}},              {"edGainEnd", {"12"}},
          {"edEQtfmagmin", {"-30"}},             {"edEQtfmagmax", {"10"}},
          {"edGainPhaseStart", {"-90"}},         {"edGainPhaseEnd", {"90"}},
          {"edSPLStart", {"70"}},                {"edSPLEnd", {"110"}},
          {"edExcursionStart", {"0", kMillimetre}}, {"edExcursionEnd", {"15", kMillimetre}},
          {"edImpedanceStart", {"0"}},           {"edImpedanceEnd", {"40"}},
          {"edImpedancePhaseStart", {"-45"}},    {"edImpedancePhaseEnd", {"45"}},
          {"edDelayStart", {"0"}},               {"edDelayEnd", {"20"}},
          {"edMaxPowerStart", {"0"}},            {"edMaxPowerEnd", {"300"}},
          {"edVelocityStart", {"0"}},            {"edVelocityEnd", {"25"}}};
}

// Serves ReadOptions from the map. The transparent comparator std::less<> lets find take the
// string_view directly. An edit the map lacks fails the test but still answers with an empty
// field, so reading goes on.
TOptionsReading Read(const TEdits& edits) {
  return ReadOptions([&](std::string_view edit) {
    const auto found = edits.find(edit);
    if (found == edits.end()) ADD_FAILURE() << "asked for " << edit;
    return found == edits.end() ? TTypedField{} : found->second;
  });
}

class OptionsFields : public test::TSeparatorTest {};

TEST_P(OptionsFields, EveryValidEditIsReadInItsUnit) {
  TEdits edits = ValidEdits();
  // Traced: 37.5 in the percent edit reads as 0.375, and 1.5 in centimetres is stored as 0.015 in
  // the excursion limit.
  edits["edHumidy"].Text = Local("37.5");
  edits["edExcursionEnd"] = {Local("1.5"), kCentimetre};
  const TOptionsReading reading = Read(edits);
  ASSERT_TRUE(reading.Values) << reading.Message;
  EXPECT_TRUE(reading.Message.empty());
  const TOptionsValues& values = *reading.Values;
  // 20 in Celsius is 293.15 K, and 101.325 in kilopascals is 101325.
  EXPECT_DOUBLE_EQ(values.Environment.Temperature, 293.15);
  EXPECT_DOUBLE_EQ(values.Environment.Humidy, 0.375);
  EXPECT_DOUBLE_EQ(values.Environment.AirPressure, 101325.0);
  const TLimits& limits = values.Limits;
  EXPECT_EQ(limits.FreqStart(), 20.0);
  EXPECT_EQ(limits.FreqEnd, 1000.0);
  EXPECT_EQ(limits.GainStart, -24.0);
  EXPECT_EQ(limits.GainEnd, 12.0);
  EXPECT_EQ(limits.FilterEQGainMin, -30.0);
  EXPECT_EQ(limits.FilterEQGainMax, 10.0);
  EXPECT_EQ(limits.GainPhaseStart, -90.0);
  EXPECT_EQ(limits.GainPhaseEnd, 90.0);
  EXPECT_EQ(limits.SPLStart, 70.0);
  EXPECT_EQ(limits.SPLEnd, 110.0);
  EXPECT_EQ(limits.ExcursionStart, 0.0);
  EXPECT_DOUBLE_EQ(limits.ExcursionEnd, 0.015);
  EXPECT_EQ(limits.ImpedanceStart, 0.0);
  EXPECT_EQ(limits.ImpedanceEnd, 40.0);
  EXPECT_EQ(limits.ImpedancePhaseStart, -45.0);
  EXPECT_EQ(limits.ImpedancePhaseEnd, 45.0);
  EXPECT_EQ(limits.DelayStart, 0.0);
  EXPECT_EQ(limits.DelayEnd, 20.0);
  EXPECT_EQ(limits.MaxPowerStart, 0.0);
  EXPECT_EQ(limits.MaxPowerEnd, 300.0);
  EXPECT_EQ(limits.VelocityStart, 0.0);
  EXPECT_EQ(limits.VelocityEnd, 25.0);
  EXPECT_TRUE(sink_.Messages.empty());  // reading shows nothing itself
}

TEST_P(OptionsFields, TheFirstEditThatCannotBeTakenIsNamedAndNothingIsRead) {
  // Temperature texts without a unit are in kelvins. -110 °C is 163.15 K, -300 °C is below 0 K,
  // and a blank read with Fahrenheit gives 0 K, so each falls outside 174 to 373. An end at or
  // below its start names the start edit; a start at or above its end names itself.
  const struct {
    const char* edit;
    TTypedField typed;
    const char* message;
    const char* named = nullptr;  // the edit named, when not the one changed (a range's start)
  } cases[] = {
      {"edTemperature", {"-110", kCelsius}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"373.5"}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"0"}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"", kFahrenheit}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"-300", kCelsius}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"warm", kCelsius}, "Temperature: Can't convert floating point number"},
      {"edHumidy", {"120"}, "Relative humidity must have an value between 0 and 100!"},
      {"edHumidy", {"150"}, "Relative humidity must have an value between 0 and 100!"},
      {"edHumidy", {"-1"}, "Relative humidity must have an value between 0 and 100!"},
      {"edHumidy", {"1e400"}, "Relative humidity: Can't convert floating point number"},
      {"edAirPressure", {"0", kKilopascal}, "Air pressure: the value must be greater than 0"},
      {"edAirPressure", {"-5"}, "Air pressure: the value must be greater than 0"},
      {"edAirPressure", {"nan"}, "Air pressure: Can't convert floating point number"},
      {"edFreqEnd", {"abc"}, "Frequency range, End: Can't convert floating point number"},
      {"edFreqEnd", {""}, "Frequency range, End: Can't convert floating point number"},
      {"edFreqEnd", {"5"}, "Frequency range: Start must be below End", "edFreqStart"},
      {"edFreqEnd", {"20"}, "Frequency range: Start must be below End", "edFreqStart"},
      {"edGainStart", {"12"}, "Transfer func. magn.: Start must be below End"},
      {"edEQtfmagmax", {"1.2.3"}, "EQ transfer func mag, End: Can't convert floating point number"},
      {"edGainPhaseStart", {"inf"}, "Transfer func. phase, Start: Can't convert floating point number"},
      {"edSPLEnd", {"0"}, "SPL: Start must be below End", "edSPLStart"},
      {"edExcursionStart", {"20", kMillimetre}, "Cone excursion: Start must be below End"},
      {"edExcursionEnd", {"x", kMillimetre}, "Cone excursion, End: Can't convert floating point number"},
      {"edImpedanceEnd", {"-1"}, "Impedance: Start must be below End", "edImpedanceStart"},
      {"edImpedancePhaseStart", {"1,000.5"}, "Impedance phase, Start: Can't convert floating point number"},
      {"edDelayEnd", {"0"}, "Group delay: Start must be below End", "edDelayStart"},
      {"edMaxPowerEnd", {"W"}, "Maximum power, End: Can't convert floating point number"},
      {"edVelocityEnd", {"-3"}, "Air velocity: Start must be below End", "edVelocityStart"},
  };
  for (const auto& c : cases) {
    // Each case starts again from valid edits, so the failure can come only from the changed edit
    // or its range partner.
    TEdits edits = ValidEdits();
    edits[c.edit] = {Local(c.typed.Text), c.typed.Unit};
    const TOptionsReading reading = Read(edits);
    EXPECT_FALSE(reading.Values) << c.edit << " " << c.typed.Text;
    // Range failures caused by changing an end are reported on that range's start edit, which is
    // what named holds.
    EXPECT_EQ(reading.Edit, c.named ? c.named : c.edit) << c.typed.Text;
    EXPECT_EQ(reading.Message, c.message) << c.edit << " " << c.typed.Text;
  }
}

TEST_P(OptionsFields, AStartFrequencyOfZeroOrBelowBecomesTenHertz) {
  // Zero and negative starts become 10 Hz before the range check. That is why the later end of 8
  // fails against 10 rather than passing against 0.
  for (const char* start : {"0", "-5"}) {
    TEdits edits = ValidEdits();
    edits["edFreqStart"].Text = start;
    const TOptionsReading reading = Read(edits);
    ASSERT_TRUE(reading.Values) << reading.Message;
    EXPECT_EQ(reading.Values->Limits.FreqStart(), 10.0) << start;
  }
  TEdits edits = ValidEdits();
  edits["edFreqStart"].Text = "0";
  edits["edFreqEnd"].Text = "8";  // below the 10 Hz the start becomes
  EXPECT_EQ(Read(edits).Message, "Frequency range: Start must be below End");
}

TEST_P(OptionsFields, AnEditWithAUnitReadsABlankTextAsZeroAPlainOneRefusesIt) {
  // The humidity and excursion edits read blank text as 0 and the read succeeds. The SPL edit
  // refuses the same blank and is the edit named.
  TEdits edits = ValidEdits();
  edits["edHumidy"].Text = " ";
  edits["edExcursionStart"].Text = "";
  const TOptionsReading reading = Read(edits);
  ASSERT_TRUE(reading.Values) << reading.Message;
  EXPECT_EQ(reading.Values->Environment.Humidy, 0.0);
  edits["edSPLStart"].Text = " ";
  EXPECT_EQ(Read(edits).Edit, "edSPLStart");
}

TEST_P(OptionsFields, LeavingAnEnvironmentEditChecksItsRange) {
  // Finds the field by edit name. An unknown name fails the test and falls back to the first
  // field, so the loop keeps running.
  const auto field = [](std::string_view edit) {
    for (const TOptionsField& field : EnvironmentFields())
      if (field.Edit == edit) return field;
    ADD_FAILURE() << "no " << edit;
    return EnvironmentFields().front();
  };
  // An empty problem means accepted. The bounds 174 and 373 K are inclusive while 373.01 is not.
  // 68 °F converts to 293.15 K and passes, and "20,5.1" parses under neither separator.
  const struct {
    const char* edit;
    TTypedField typed;
    const char* problem;
  } cases[] = {
      {"edTemperature", {"20", kCelsius}, ""},
      {"edTemperature", {"174"}, ""},  // in K
      {"edTemperature", {"373"}, ""},
      {"edTemperature", {"373.01"}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"-110", kCelsius}, "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", {"68", kFahrenheit}, ""},
      {"edTemperature", {"20,5.1", kCelsius}, "Temperature: Can't convert floating point number"},
      {"edHumidy", {"50"}, ""},
      {"edHumidy", {"0"}, ""},
      {"edHumidy", {"100"}, ""},
      {"edHumidy", {"120"}, "Relative humidity must have an value between 0 and 100!"},
      {"edAirPressure", {"90", kKilopascal}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnvironmentFieldProblem(field(c.edit), {Local(c.typed.Text), c.typed.Unit}), c.problem)
        << c.edit << " " << c.typed.Text;
}

TEST_P(OptionsFields, TheSoundVelocityPreviewIsThatOfTheAirOrNone) {
  // 293.15 K, 101325 and half humidity give about 343.9. A temperature of 0 or below yields no
  // value.
  const auto velocity = PreviewSoundVelocity(293.15, 101325.0, 0.5);
  ASSERT_TRUE(velocity);
  EXPECT_NEAR(*velocity, 343.9, 0.3);
  EXPECT_FALSE(PreviewSoundVelocity(0.0, 101325.0, 0.5));
  EXPECT_FALSE(PreviewSoundVelocity(-10.0, 101325.0, 0.5));
}

INSTANTIATE_TEST_SUITE_P(Separators, OptionsFields, ::testing::Values('.', ','));

// The shared folder, holding `defaults` as the delivered default unit choices.
std::string Delivering(const test::TTempFolder& shared, const std::string& defaults) {
  // Writes the file and returns the folder path, so it can run inside the TSettings member
  // initializer before that constructor installs defaults.
  test::WriteFile(shared.File("unitindex_default_metric.dat"), defaults);
  return shared.Path();
}

// Settings whose start installed the delivered defaults into the settings folder.
class ResetToMetric : public ::testing::Test {
protected:
  std::string UnitChoices() const { return test::ReadFile(settings_.UnitChoiceFileName()); }

  // kDefaults, documents_ and shared_ are declared before settings_ and so are initialized first.
  // settings_ is built from all three, so moving it above them would use them before they exist.
  const std::string kDefaults = EncodeUnitChoiceRecord("edExcursionEnd", qkLength, kMillimetre);
  test::TTempFolder documents_, shared_;
  TSettings settings_{documents_.Path(), Delivering(shared_, kDefaults)};
};

TEST_F(ResetToMetric, CopiesTheDefaultsOverTheUnitChoices) {
  // Switches the excursion end to centimetres first, so the reset has something to undo.
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("edExcursionEnd", kCentimetre, qkLength);
  ResetUnitChoicesToMetric(settings_);
  EXPECT_EQ(UnitChoices(), kDefaults);
}

TEST_F(ResetToMetric, InstallsDefaultsThatWentMissingAgain) {
  // Only the installed copy in the settings folder is removed, so the reset must fetch it again
  // from the shared folder.
  std::filesystem::remove(settings_.FSettingsFolder + "unitindex_default_metric.dat");
  ResetUnitChoicesToMetric(settings_);
  EXPECT_EQ(UnitChoices(), kDefaults);
}

TEST_F(ResetToMetric, SaysSoWhenThereAreNoDefaultsAndChangesNothing) {
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("edExcursionEnd", kCentimetre, qkLength);
  const std::string before = UnitChoices();
  std::filesystem::remove(settings_.FSettingsFolder + "unitindex_default_metric.dat");
  // With both copies gone, the reset reports an error naming the missing settings-folder copy and
  // leaves the user's choices as they were.
  std::filesystem::remove(shared_.File("unitindex_default_metric.dat"));
  EXPECT_EQ(test::FileErrorOf([&] { ResetUnitChoicesToMetric(settings_); }),
            settings_.FSettingsFolder +
                "unitindex_default_metric.dat: No such file or directory; the unit choices were not reset");
  EXPECT_EQ(UnitChoices(), before);
}

TEST_F(ResetToMetric, SaysSoWhenTheUnitChoicesCannotBeWritten) {
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("edExcursionEnd", kCentimetre, qkLength);
  const std::string before = UnitChoices();
  {
    test::TFileSizeLimit limit(100);  // below one record
    // The write of the unit choice file fails inside the limit and the error names that file. Once
    // the limit ends the earlier content is still there, so a failed reset leaves no partial file.
    const std::string error = test::FileErrorOf([&] { ResetUnitChoicesToMetric(settings_); });
    EXPECT_TRUE(error.starts_with(settings_.UnitChoiceFileName() + ": ")) << error;
    EXPECT_TRUE(error.ends_with("; the unit choices were not reset")) << error;
  }
  EXPECT_EQ(UnitChoices(), before);
}

}  // namespace
}  // namespace bextor
