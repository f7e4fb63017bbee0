// Storing what the simulation derives while it prepares a sweep.

#include "simulation/DerivedValues.h"

#include "project/Project.h"
#include "settings/Settings.h"
#include "simulation/BoxMath.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace bextor {
namespace {

// What each report leaves in a project of each box type.
TEST(DerivedValues, EachCodeIsStoredWhereItsBoxTypeKeepsIt) {
  // The temporary folder serves as both settings paths, so the manager touches nothing outside it.
  test::TTempFolder folder;
  const TSettings settings(folder.Path(), folder.Path());
  TProjectManager manager(settings);
  constexpr double kOld = 50.0, kNew = 42.5;
  // One row per report code and box type, with the four box fields expected afterwards; only the
  // fields that should change hold kNew.
  const struct {
    int code;
    int box_type;
    double CurrQtc, CurrFsc, Fr, Fsm;  // afterwards
  } cases[] = {
      {icQtc, btClosed, kNew, kOld, kOld, kOld},
      {icQtc, btPassiveRadiator, kNew, kOld, kOld, kOld},
      {icResonance, btClosed, kOld, kNew, kNew, kOld},
      {icResonance, btVented, kOld, kNew, kOld, kOld},
      {icResonance, btBandpass4, kOld, kNew, kNew, kOld},
      {icResonance, btBandpass6, kOld, kNew, kOld, kOld},
      {icResonance, btPassiveRadiator, kOld, kNew, kNew, kOld},
      {icResonance, btABC, kOld, kNew, kOld, kOld},
      {icPRResonance, btPassiveRadiator, kOld, kOld, kOld, kNew},
      {icPRResonance, btClosed, kOld, kOld, kOld, kNew},
      {3, btClosed, kOld, kOld, kOld, kOld},
      {-1, btPassiveRadiator, kOld, kOld, kOld, kOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + ", box type " + std::to_string(c.box_type));
    TProject& project = *manager.AddProject();
    TBox& box = project.Box;
    box.BType = c.box_type;
    // All four fields start at kOld, so any field that the code writes shows up as kNew.
    box.CurrQtc = box.CurrFsc = box.Fr = box.PassiveRadiator.Fsm = kOld;
    // ApplyDerivedValue is expected to return true exactly when some field changed: codes 3 and -1
    // change nothing.
    const bool changes = c.CurrQtc != kOld || c.CurrFsc != kOld || c.Fr != kOld || c.Fsm != kOld;
    EXPECT_EQ(ApplyDerivedValue(project, c.code, kNew), changes);
    EXPECT_EQ(box.CurrQtc, c.CurrQtc);
    EXPECT_EQ(box.CurrFsc, c.CurrFsc);
    EXPECT_EQ(box.Fr, c.Fr);
    EXPECT_EQ(box.PassiveRadiator.Fsm, c.Fsm);
    // Storing a derived value never marks the project as modified.
    EXPECT_FALSE(project.Modified());
    // Storing the same value again changes no field, so the call returns false.
    EXPECT_FALSE(ApplyDerivedValue(project, c.code, kNew));  // the same report again changes nothing
  }
}

}  // namespace
}  // namespace bextor
