/*
 * Checks the table returned by ProjectFields, whose entries tie an editor control name to one
 * variable of the project or air model, with a quantity kind, a unit label, a handler, arrow-key
 * sliding and a permitted range. The fixture binds a TProjectFieldModel to its own project and air
 * objects, so each entry's Member accessor can be compared by address against those members.
 */
#include "project/ProjectFields.h"

#include "project/Project.h"
#include "settings/Settings.h"
#include "settings/Units.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace bextor {
namespace {

// The project has no owner, only the fixture's environment; air_ stays apart from the project and
// reaches the table only through model_.
class ProjectFieldTable : public ::testing::Test {
protected:
  TEnvironment environment_;
  TProject project_{nullptr, environment_};
  TFrameAir air_;
  TProjectFieldModel model_{project_, air_};
};

// Names must be unique and exactly 45 in number, so adding a field means changing this count.
TEST_F(ProjectFieldTable, EveryControlIsNamedOnce) {
  std::set<std::string_view> names;
  for (const TProjectField& field : ProjectFields()) EXPECT_TRUE(names.insert(field.Control).second) << field.Control;
  EXPECT_EQ(names.size(), 45u);
}

TEST_F(ProjectFieldTable, EachControlReachesItsOwnVariable) {
  TBox& box = project_.Box;
  TPassiveRadiator& radiator = box.PassiveRadiator;
  TSignalSource& signal = project_.Signal;
  const std::map<std::string_view, TValueRef> expected = {
      {"edBrand", &project_.Driver.Data.Brand}, {"edModel", &project_.Driver.Data.Model},
      {"eddTVC", &box.dTVC}, {"edAlfaVC", &box.alfaVC}, {"edDeltaMass", &box.Med},
      {"edPRVas", &radiator.Vas}, {"edPRQms", &radiator.Qms}, {"edPRFs", &radiator.fs}, {"edPRSd", &radiator.Sd},
      {"edPRXmax", &radiator.Xmax}, {"edNumOfPR", &box.Npr}, {"edPRDeltaMass", &radiator.Me}, {"edFsm", &radiator.Fsm},
      {"ReVolume", &box.Vr}, {"ReTune", &box.Fr}, {"FeVolume", &box.Vf}, {"FeTune", &box.Ff},
      {"RSVents", &box.RearVent.Num}, {"FSVents", &box.FrontVent.Num}, {"ISVents", &box.IntraVent.Num},
      {"RSDia", &box.RearVent.dia1}, {"FSDia", &box.FrontVent.dia1}, {"ISDia", &box.IntraVent.dia1},
      {"RSDia2", &box.RearVent.dia2}, {"FSDia2", &box.FrontVent.dia2}, {"ISDia2", &box.IntraVent.dia2},
      {"eRVentArea", &box.Sdrport}, {"eFVentArea", &box.Sdfport},
      {"eIVentArea", &box.Sdiport}, {"eRVentLen", &box.RearVent.len}, {"eFVentLen", &box.FrontVent.len},
      {"eIVentLen", &box.IntraVent.len}, {"eRVent1stRes", &box.RearVent.FirstResonance},
      {"eFVent1stRes", &box.FrontVent.FirstResonance}, {"eIVent1stRes", &box.IntraVent.FirstResonance},
      {"edPower", &signal.P}, {"edRg", &signal.Rg}, {"edDist", &box.d}, {"edAngle", &box.theta},
      {"edInputVolts", &signal.U}, {"edTemperature", &box.T}, {"edHumidy", &box.phi}, {"edAirPressure", &box.p},
      {"pnlAirSpeed", &air_.FSoundVelocity}, {"pnlAirDensity", &air_.FAirDensity},
  };
  // Equal sizes together with every name being found below mean the table holds exactly these
  // controls.
  ASSERT_EQ(ProjectFields().size(), expected.size());
  for (const TProjectField& field : ProjectFields()) {
    SCOPED_TRACE(std::string(field.Control));
    const auto wanted = expected.find(field.Control);
    ASSERT_NE(wanted, expected.end());
    // TValueRef equality needs the same pointer type and the same address, so an entry pointing at
    // another variable of the same type still fails.
    EXPECT_TRUE(field.Member(model_) == wanted->second);
  }
}

TEST_F(ProjectFieldTable, UnitsAndHandlersFitTheVariables) {
  for (const TProjectField& field : ProjectFields()) {
    SCOPED_TRACE(std::string(field.Control));
    // Only fields reached through a double pointer count as numbers; whole numbers and texts hold
    // other alternatives.
    const bool number = std::holds_alternative<double*>(field.Member(model_));
    // Whole numbers and texts have no unit; a number without a kind is shown plainly.
    EXPECT_TRUE(number || field.Kind == 0);
    EXPECT_TRUE(field.Kind == 0 || IsQuantityKind(field.Kind));
    // A unit label names a unit.
    EXPECT_TRUE(field.UnitLabel.empty() || (field.Kind != 0 && field.UnitLabel.starts_with("lbl")));
    // Only a control that changes the model slides with the arrow keys.
    EXPECT_TRUE(!field.Arrows || field.Handler != TFieldHandler::None);
  }
}

// What a typed number may be: the design's sizes, tunings and air must stay above zero, so
// that no simulation divides by them; masses, losses of the source and humidity may be 0.
TEST_F(ProjectFieldTable, EditedNumbersKeepTheirRange) {
  // Only the listed controls are checked; other fields may have any range here.
  const std::map<std::string_view, TValueRange> expected = {
      {"ReVolume", TValueRange::Positive}, {"ReTune", TValueRange::Positive}, {"RSDia", TValueRange::Positive},
      {"eIVentLen", TValueRange::Positive}, {"edTemperature", TValueRange::Positive},
      {"edAirPressure", TValueRange::Positive}, {"edPower", TValueRange::Positive},
      {"edInputVolts", TValueRange::Positive}, {"edPRSd", TValueRange::Positive},
      {"edRg", TValueRange::NonNegative}, {"edHumidy", TValueRange::NonNegative},
      {"edPRDeltaMass", TValueRange::NonNegative}, {"edAngle", TValueRange::Any}, {"eddTVC", TValueRange::Any},
  };
  for (const TProjectField& field : ProjectFields()) {
    const auto wanted = expected.find(field.Control);
    if (wanted != expected.end()) {
      EXPECT_EQ(field.Range, wanted->second) << field.Control;
    }
  }
}

}  // namespace
}  // namespace bextor
