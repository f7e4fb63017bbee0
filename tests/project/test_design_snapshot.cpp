/*
 * Checks that TDesignSnapshot captures every value a project file saves, compares snapshots bit
 * for bit and restores them in both directions. Saved text is the reference: after any change,
 * restoring the earlier snapshot must make the saved file identical to the one written before. The
 * fixture loads the golden project into a project owned by the manager. Saved writes it with a
 * fixed clock so that two saves of one design match. One test also shows that filters and measured
 * curves are kept or shared, not rebuilt, when nothing about them changed.
 */
#include "project/DesignSnapshot.h"

#include "drivers/DriverParameters.h"
#include "filters/filter_parametriceq.h"
#include "persistence/ProjectFile.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <regex>

namespace bextor {
namespace {

class DesignSnapshot : public ::testing::Test {
protected:
  // The manager owns the project, and project_ only points at it.
  DesignSnapshot() {
    project_ = manager_.AddProject();
    LoadProjectFromFile(test::TestData("golden_project.bpr"), *project_);
  }

  // What a save writes of the project, at a fixed time.
  std::string Saved(TProject& project) {
    // The fixed clock keeps the save time out of the comparison.
    const test::TFixedNowScope now(46000.5);
    const std::string path = folder_.File("saved.bpr");
    // Each call overwrites the same file, and the text read back is the result.
    SaveProjectToFile(path, project, TSaveMode::Replace);
    return test::ReadFile(path);
  }

  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
  TProject* project_ = nullptr;
};

// Name labels the failure through SCOPED_TRACE. Change edits one kind of saved value.
struct TChangeCase {
  const char* Name;
  std::function<void(TProject&)> Change;
};

// Each change touches a different part of what a project file holds: box, vents, driver, signal,
// options, info, filters and measurements.
const TChangeCase kChanges[] = {
    {"rear volume", [](TProject& p) { p.Box.Vr = 0.1 + 0.2; }},
    {"vent shape", [](TProject& p) { p.Box.RearVent.Shape = 1; }},
    {"end correction", [](TProject& p) { p.Box.FrontVent.k = 0.85; }},
    {"number of drivers", [](TProject& p) { p.Box.Nd = 3; }},
    {"placement", [](TProject& p) { p.Box.Isobarik = true; }},
    {"passive radiator", [](TProject& p) { p.Box.PassiveRadiator.Me = 0.02; }},
    {"voice-coil connection", [](TProject& p) { p.Driver.Data.VCCon = 2; }},
    {"driver and status letter",
     [](TProject& p) {
       p.Driver.Data.Fs = 41.0;
       // The value and its status letter change together, so both must come back.
       p.Driver.Data.ParState[ppFs] = 'C';
     }},
    {"driver name", [](TProject& p) { p.Driver.Data.Model = "Other"; }},
    {"signal power", [](TProject& p) { p.Signal.P = 12.5; }},
    {"series resistance", [](TProject& p) { p.Signal.Rg = 0.35; }},
    {"options", [](TProject& p) { p.Options.TLPorts = !p.Options.TLPorts; }},
    {"colour", [](TProject& p) { p.Color = 0x00123456; }},
    {"description", [](TProject& p) { p.ProjectInfo.Description = "two\r\nlines"; }},
    {"add filter", [](TProject& p) { p.Filters.push_back(CreateFilter(ftParametricEQ)); }},
    {"delete filter", [](TProject& p) { p.Filters.erase(p.Filters.begin()); }},
    {"filter enabled", [](TProject& p) { p.Filters.back()->FEnabled = !p.Filters.back()->FEnabled; }},
    {"filter parameter",
     [](TProject& p) {
       *p.Filters.front()->FParams.back().FValue *= 1.1;
       p.Filters.front()->Calculate();
     }},
    {"measurement offset",
     [](TProject& p) {
       // A measurement with a path, a level offset and a recorded problem text must survive a
       // restore as a whole.
       TMeasurement measurement;
       measurement.Path = "/curves/near field.frd";
       measurement.LevelOffset = -3.25;
       measurement.Problem = "/curves/near field.frd: file not found";
       p.Measurements.push_back(measurement);
     }},
};

TEST_F(DesignSnapshot, EveryChangeKindGoesBackAndForthAsSaved) {
  // "delete filter" and "filter enabled" on back() would be the same filter with fewer than two.
  ASSERT_GE(project_->Filters.size(), 2u) << "the fixture needs two filters";
  for (const TChangeCase& change : kChanges) {
    SCOPED_TRACE(change.Name);
    // Reloading before each case keeps earlier changes from adding up.
    LoadProjectFromFile(test::TestData("golden_project.bpr"), *project_);
    const std::string saved_before = Saved(*project_);
    const TDesignSnapshot before(*project_);
    change.Change(*project_);
    const TDesignSnapshot after(*project_);
    const std::string saved_after = Saved(*project_);
    // Both the snapshot and the saved text must tell the change apart, or the restore checks below
    // would prove nothing.
    EXPECT_FALSE(before == after);
    EXPECT_NE(saved_before, saved_after);

    // Restoring in both directions shows a snapshot can move a project back and forth, as an undo
    // and redo would.
    before.RestoreInto(*project_);
    EXPECT_EQ(Saved(*project_), saved_before);
    EXPECT_TRUE(TDesignSnapshot(*project_) == before);
    after.RestoreInto(*project_);
    EXPECT_EQ(Saved(*project_), saved_after);
    EXPECT_TRUE(TDesignSnapshot(*project_) == after);
  }
}

TEST_F(DesignSnapshot, DoublesComeBackBitForBit) {
  project_->Box.Vr = 0.1 + 0.2;  // not written exactly with 15 digits
  project_->Signal.U = 1.0 / 3.0;
  const TDesignSnapshot snapshot(*project_);
  project_->Box.Vr = 0.3;
  project_->Signal.U = 0.333333333333333;
  // The two designs differ only below 15 digits, yet the snapshots must not compare equal.
  EXPECT_FALSE(TDesignSnapshot(*project_) == snapshot);
  snapshot.RestoreInto(*project_);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(project_->Box.Vr), std::bit_cast<std::uint64_t>(0.1 + 0.2));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(project_->Signal.U), std::bit_cast<std::uint64_t>(1.0 / 3.0));

  project_->Box.Vf = 0.0;
  const TDesignSnapshot positive_zero(*project_);
  project_->Box.Vf = -0.0;
  // +0 and -0 compare equal as doubles. The snapshot still tells them apart, so it compares their
  // bits.
  EXPECT_FALSE(TDesignSnapshot(*project_) == positive_zero);
}

TEST_F(DesignSnapshot, AnotherDesignTakesEveryValueThatIsSaved) {
  // Every number with a decimal point changed, so that a value the snapshot missed shows.
  const std::string golden = test::ReadFile(test::TestData("golden_project.bpr"));
  // Each "=<digits>.<digit>" gains a "7". "=0.05" becomes "=00.705" (0.705), and "=1.5" becomes
  // "=15.75".
  const std::string other_text = std::regex_replace(golden, std::regex("=([0-9]+)\\.([0-9])"), "=$1$2.7$2");
  ASSERT_NE(other_text, golden);
  const std::string other_path = folder_.File("other.bpr");
  test::WriteFile(other_path, other_text);
  TProject* other = manager_.AddProject();
  LoadProjectFromFile(other_path, *other);
  // An extra measurement makes the measurement list differ too.
  other->Measurements.emplace_back();
  other->ProjectInfo = project_->ProjectInfo;  // who made it and when: no design value
  ASSERT_NE(Saved(*other), Saved(*project_));

  // A snapshot of project_ restored into a different project must make it save the same text.
  TDesignSnapshot(*project_).RestoreInto(*other);
  EXPECT_EQ(Saved(*other), Saved(*project_));
}

TEST_F(DesignSnapshot, FiltersAndMeasurementsAreReplacedOnlyWhenTheyDiffer) {
  const TDesignSnapshot before(*project_);
  const TFilterBase* first = project_->Filters.front().get();
  project_->Box.Vr *= 2.0;
  // Only a box value changed, so the filters count as equal.
  EXPECT_FALSE(before.FiltersDifferFrom(*project_));
  before.RestoreInto(*project_);
  // A restore with equal filters keeps the project's own filter objects: the same pointer remains.
  EXPECT_EQ(project_->Filters.front().get(), first);

  project_->Filters.front()->FEnabled = !project_->Filters.front()->FEnabled;
  EXPECT_TRUE(before.FiltersDifferFrom(*project_));
  before.RestoreInto(*project_);
  EXPECT_TRUE(TDesignSnapshot(*project_) == before);
}

TEST_F(DesignSnapshot, HoldsAFewKilobytesAndSharesMeasuredCurves) {
  auto curve = std::make_shared<TMeasuredCurve>();
  // emplace_back returns the new measurement, whose curve is set to the shared one.
  project_->Measurements.emplace_back().Curve = curve;
  const TDesignSnapshot snapshot(*project_);
  EXPECT_LT(snapshot.ByteSize(), 4096u);
  EXPECT_EQ(curve.use_count(), 3);  // the test, the project and the snapshot
  project_->Measurements.clear();
  snapshot.RestoreInto(*project_);
  ASSERT_EQ(project_->Measurements.size(), 1u);
  // The restored measurement holds the same curve object, not a copy.
  EXPECT_EQ(project_->Measurements.front().Curve, curve);
}

}  // namespace
}  // namespace bextor
