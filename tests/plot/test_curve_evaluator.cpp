/*
 * Drives TCurveEvaluator the way the plot window does: a plot type is set with units from
 * ChosenCurveUnits, a project is bound, and values are read per frequency with Value or as pixel
 * runs with Runs. The fixture's Project builds a design ready for showing, optionally with a
 * parametric EQ centred at 50 Hz so filter-dependent types differ from a plain design. The tests
 * cover which types a filter changes, excursion scaling and units, and the apparent load with
 * series resistance. They also cover breaks in drawn curves, which types apply to which boxes and
 * why not, that evaluating leaves the project unchanged, and that reports name the bound project.
 */
#include "plot/CurveEvaluator.h"

#include "project/Project.h"
#include "filters/filter_parametriceq.h"
#include "persistence/ProjectFile.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace bextor {
namespace {

class Curves : public ::testing::Test {
protected:
  std::unique_ptr<TProject> Project(int box_type, bool with_filter = false) {
    auto project = test::Design(box_type);
    PrepareForShowing(*project);
    if (with_filter) {
      auto eq = std::make_unique<TFilter_ParametricEQ>();
      eq->FCenter = 50.0;
      eq->Calculate();
      project->Filters.push_back(std::move(eq));
    }
    return project;
  }
  // The plot type set up as the plot window sets it up: with the units the user chose.
  void SetType(int type) { curve_.SetPlotType(type, settings_, ChosenCurveUnits(settings_, type)); }
  // Sets the type and binds the project anew on every call, so a setting changed between calls
  // takes effect in the next Value.
  double Value(const TProject& project, int type, double f) {
    SetType(type);
    curve_.Bind(&project);
    return curve_.Value(f);
  }
  // The frequency range comes from the plot limits in settings_, so changing those limits changes
  // the runs.
  std::vector<std::vector<QPointF>> Runs(const TPixelRect& rect) {
    return curve_.Runs(rect, settings_.Plot.Limits.FreqStart(), settings_.Plot.Limits.FreqEnd);
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TCurveEvaluator curve_;
};

TEST_F(Curves, FilterOnlyTypesWithoutFilters) {
  auto project = Project(btClosed);
  for (double f : {20.0, 100.0}) {
    // Types 17 to 19 show only filters, so without any filter they read 0 at every frequency
    // tried.
    EXPECT_EQ(Value(*project, 17, f), 0.0);
    EXPECT_EQ(Value(*project, 18, f), 0.0);
    EXPECT_EQ(Value(*project, 19, f), 0.0);
  }
  project->Driver.Reset(project->Environment());  // a box that cannot simulate still shows its filters
  project->Filters.push_back(std::make_unique<TFilter_ParametricEQ>());
  project->Filters.back()->Calculate();
  // With only the default parametric EQ and a driver that cannot simulate, type 17 is expected to
  // read 6 at 30 Hz.
  EXPECT_NEAR(Value(*project, 17, 30.0), 6.0, 1e-9);
}

TEST_F(Curves, WhichTypesAFilterChanges) {
  const struct {
    int type, box;
  } types[] = {{1, btVented}, {2, btVented},  {3, btVented}, {4, btVented}, {5, btVented}, {9, btVented},
               {10, btBandpass6}, {11, btVented}, {12, btBandpass6}, {15, btPassiveRadiator}, {17, btVented},
               {18, btVented}, {19, btVented}, {21, btABC}, {6, btVented}, {7, btVented}, {8, btVented},
               {13, btPassiveRadiator}, {14, btPassiveRadiator}, {16, btVented}, {20, btVented}};
  // Types a filter must change; every other type in the table, except 20, must be unaffected and
  // non-zero.
  const std::set<int> changed = {1, 2, 3, 4, 5, 9, 10, 11, 12, 15, 17, 18, 19, 21};
  for (const auto& t : types) {
    auto plain = Project(t.box), filtered = Project(t.box, true);
    const double a = Value(*plain, t.type, 45.0), b = Value(*filtered, t.type, 45.0);
    if (t.type == 20) {
      const TComplex F = filtered->Filters[0]->GetResponse(45.0);
      // Type 20 must scale by the filter's squared magnitude, since std::norm gives |F|² and not
      // |F|.
      EXPECT_NEAR(b, a * std::norm(F), 1e-9 * b);
    } else if (changed.count(t.type)) {
      EXPECT_NE(a, b) << "type " << t.type;
    } else {
      EXPECT_EQ(a, b) << "type " << t.type;
      EXPECT_NE(a, 0.0) << "type " << t.type;
    }
  }
}

TEST_F(Curves, ExcursionScalesAndUnits) {
  auto project = Project(btVented);
  settings_.ExcursionScaling = 1;  // peak
  // ExcursionScaling 1 gives peak values and 0 gives rms, which the next checks expect to be the
  // peak divided by √2.
  const double peak = Value(*project, 5, 20.0);
  const double peak_line = curve_.XmaxLine();
  EXPECT_NEAR(peak_line, 0.008, 1e-13);  // the limit sits at Xmax in peak (12-digit √2)
  settings_.ExcursionScaling = 0;  // rms
  EXPECT_NEAR(Value(*project, 5, 20.0), peak / 1.41421356237, 1e-15);
  EXPECT_NEAR(curve_.XmaxLine(), peak_line / 1.41421356237, 1e-15);
  EXPECT_EQ(curve_.UnitCaption(), "m rms");

  // Unit index 1 for the excursion field shows as mm; SetType must run after it, since the choice
  // is read when the type is set.
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("edExcursionEnd", 1, qkLength);
  settings_.ExcursionScaling = 1;
  settings_.Plot.Limits.ExcursionEnd = 0.02;
  SetType(5);
  // An ExcursionEnd of 0.02 m shows as 20 in mm.
  EXPECT_NEAR(curve_.YMax(), 20.0, 1e-12);
  EXPECT_EQ(curve_.UnitCaption(), "mm peak");
  SetType(3);
  EXPECT_NEAR(curve_.YMax(), 40.0, 1e-12);  // group delay in ms
  EXPECT_EQ(curve_.Scale(), 1000.0);
}

TEST_F(Curves, UnitsAreHandedInNotLookedUp) {
  // The evaluator shows the units it is given; only ChosenCurveUnits reads the file, and only
  // the name the plot type needs.
  curve_.SetPlotType(9, settings_, {.Excursion = 1, .Velocity = 1});
  // The units are used as given: velocity index 1 shows as cm/s here.
  EXPECT_EQ(curve_.UnitCaption(), "cm/s peak");
  curve_.SetPlotType(15, settings_, {.Excursion = 1, .Velocity = 0});
  EXPECT_EQ(curve_.UnitCaption(), "mm peak");
  // Setting types with units handed in does not create the unit choice file.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(settings_.UnitChoiceFileName())));
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("edVelocityEnd", 1, qkVelocity);
  // Type 10 reads only the velocity choice from the file, so the excursion choice stays 0.
  const TCurveUnits velocity = ChosenCurveUnits(settings_, 10);
  EXPECT_EQ(velocity.Velocity, 1);
  EXPECT_EQ(velocity.Excursion, 0);
  const std::string file = test::ReadFile(settings_.UnitChoiceFileName());
  ChosenCurveUnits(settings_, 1);  // a type in dB needs no unit choice
  // Asking for a dB type leaves the file's bytes as they were.
  EXPECT_EQ(test::ReadFile(settings_.UnitChoiceFileName()), file);
}

TEST_F(Curves, ApparentLoadCountsTheSeriesResistanceOnce) {
  auto project = Project(btClosed);
  project->Signal.Rg = 1.0;
  const double outside = Value(*project, 20, 40.0);
  const double z = Magnitude(curve_.Complex(40.0));
  // With Rg outside the driver, the load is the factor over the magnitude of the impedance plus
  // the 1 ohm of Rg.
  EXPECT_NEAR(outside, 1.0 * 6.0 / std::abs(curve_.Complex(40.0) + 1.0), 1e-12);
  project->Options.RgIsAtDriver = true;  // the impedance includes Rg now
  const double at_driver = Value(*project, 20, 40.0);
  // With Rg at the driver, Complex already includes it; adding it again would count it twice, so
  // both readings must agree.
  EXPECT_NEAR(at_driver, 1.0 * 6.0 / Magnitude(curve_.Complex(40.0)), 1e-12);
  EXPECT_NEAR(at_driver, outside, 1e-9 * outside);
  EXPECT_GT(z, 0.0);
}

TEST_F(Curves, CurvesBreakAtEdgesAndPhaseWraps) {
  const TPixelRect rect{30, 0, 430, 300};
  auto project = Project(btVented);
  SetType(4);
  curve_.Bind(project.get());
  const auto runs = Runs(rect);
  ASSERT_GE(runs.size(), 2u);  // the vented phase wraps once between 10 and 500 Hz
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const QPointF end = runs[i - 1].back(), start = runs[i].front();
    // Runs break between neighbouring pixel columns, with a jump of over 100 pixels where the
    // phase wraps.
    EXPECT_EQ(start.x(), end.x() + 1);                // neighbouring columns
    EXPECT_GT(std::abs(start.y() - end.y()), 100.0);  // not joined across the wrap
  }
  // A range that cuts a bandpass peak: the curve leaves at the top and comes back from
  // the top edge.
  auto bandpass = Project(btBandpass4);
  // A gain range ending at -8 dB cuts the bandpass peak, so two runs come out, the second starting
  // at y 0 after a gap in columns.
  settings_.Plot.Limits.GainEnd = -8.0;
  SetType(1);
  curve_.Bind(bandpass.get());
  const auto cut = Runs(rect);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[1].front().y(), 0.0);
  EXPECT_GT(cut[1].front().x(), cut[0].back().x() + 1);
  // With the range moved to -20..-12 every point must stay inside rows 0 to 299.
  settings_.Plot.Limits.GainStart = -20.0;
  settings_.Plot.Limits.GainEnd = -12.0;
  SetType(1);
  for (const auto& run : Runs(rect))
    for (const QPointF& p : run) {
      EXPECT_GE(p.y(), 0.0);
      EXPECT_LE(p.y(), 299.0);
    }
}

TEST_F(Curves, ABoxWithoutRoutineDrawsNothingAndSaysNothing) {
  auto project = Project(btClosed);
  // No routine for box type 9: the value is 0, there is no curve or run, and nothing reaches the
  // recording sink.
  project->Box.BType = 9;
  test::TRecordingSink sink;
  EXPECT_EQ(Value(*project, 1, 50.0), 0.0);
  EXPECT_FALSE(curve_.HasCurve());
  EXPECT_TRUE(Runs({30, 0, 430, 300}).empty());
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(Curves, WhichPlotTypesApplyToWhichBoxes) {
  // By plot type 1..21, the box types (0 closed .. 5 ABC) whose routine computes its kind.
  const char* const applies[kPlotTypeCount] = {
      "012345", "012345", "012345", "012345", "012345", "012345", "012345",  // 1..7
      "012345", "135",    "235",    "135",    "235",    "4",      "4",       // 8..14
      "4",      "012345", "012345", "012345", "012345", "012345", "5",       // 15..21
  };
  for (int type = 1; type <= kPlotTypeCount; ++type) {
    for (int box = btClosed; box <= btABC; ++box) {
      // '0' + box turns box 0..5 into its digit in the table strings.
      const bool expected = std::string(applies[type - 1]).find(static_cast<char>('0' + box)) != std::string::npos;
      const std::string problem = PlotTypeProblem(type, box);
      EXPECT_EQ(problem.empty(), expected) << "type " << type << " box " << box << ": " << problem;
      // A type that does not apply has no curve; one that applies has one (the filter
      // makes the filter-only types differ from 0 dB and 0 ms).
      auto project = Project(box, true);
      // Value is non-zero exactly where the table says the type applies.
      EXPECT_EQ(Value(*project, type, 45.0) != 0.0, expected) << "type " << type << " box " << box;
    }
  }
}

TEST_F(Curves, ReasonsAPlotTypeDoesNotApply) {
  EXPECT_EQ(PlotTypeProblem(12, btVented), "plot type 12 (Front port - Gain) does not apply to a vented box");
  EXPECT_EQ(PlotTypeProblem(13, btABC),
            "plot type 13 (Transfer function magnitude (PR)) does not apply to an ABC box");
  EXPECT_EQ(PlotTypeProblem(9, btClosed), "plot type 9 (Rear port - Air velocity) does not apply to a closed box");
  EXPECT_EQ(PlotTypeProblem(21, btBandpass4),
            "plot type 21 (Intrachamber Port - Air velocity) does not apply to a 4th-order bandpass box");
  EXPECT_EQ(PlotTypeProblem(15, btBandpass6), "plot type 15 (Cone excursion (PR)) does not apply to a 6th-order bandpass box");
  EXPECT_EQ(PlotTypeProblem(10, btPassiveRadiator),
            "plot type 10 (Front port - Air velocity) does not apply to a passive radiator box");
  EXPECT_EQ(PlotTypeProblem(1, 9), "plot type 1 (Transfer function magnitude) does not apply to box type 9");
  // An unknown box type still takes type 17, which shows filters only.
  EXPECT_EQ(PlotTypeProblem(17, 9), "");
  // Types outside 1..21 get their own message.
  EXPECT_EQ(PlotTypeProblem(0, btClosed), "there is no plot type 0 (1..21)");
  EXPECT_EQ(PlotTypeProblem(22, btClosed), "there is no plot type 22 (1..21)");
}

TEST_F(Curves, EvaluatingLeavesTheProjectUnchanged) {
  // A fixed clock, so the two saves write the same date.
  const test::TFixedNowScope now(45000.5);
  const std::string path = folder_.File("design.bpr");
  for (int box = btClosed; box <= btABC; ++box) {
    auto project = Project(box, true);
    // Values the routine's preparation would copy into the driver: a box temperature
    // coefficient and series resistance that the driver's working values do not reflect.
    project->Box.alfaVC = 0.005;
    project->Box.dTVC = 20.0;
    project->Signal.Rg = 0.5;
    project->Signal.Freq = 123.0;
    SaveProjectToFile(path, *project, TSaveMode::Replace);
    const std::string saved = test::ReadFile(path);
    const TDriverData data = project->Driver.Data;
    const TDriverSimulation sim = project->Driver.Sim;
    const TProject& view = *project;  // painting holds the projects as const
    for (int type = 1; type <= kPlotTypeCount; ++type) {
      SetType(type);
      curve_.Bind(&view);
      // Every type at three frequencies and over a small run, all through the const project.
      for (double f : {20.0, 45.0, 1000.0}) curve_.Value(f);
      curve_.Runs({30, 0, 130, 100}, 10.0, 500.0);
    }
    EXPECT_NE(Value(view, 1, 45.0), 0.0) << "box " << box;  // evaluated for real
    EXPECT_EQ(project->Signal.Freq, 123.0) << "box " << box;
    // Nor the driver's data or working values (neither is all in the file).
    EXPECT_EQ(project->Driver.Data.alfaVC, data.alfaVC) << "box " << box;
    EXPECT_EQ(project->Driver.Sim.SimdTVC, sim.SimdTVC) << "box " << box;
    EXPECT_EQ(project->Driver.Sim.Rtot, sim.Rtot) << "box " << box;
    // The file saved before and after all the evaluation must match byte for byte.
    SaveProjectToFile(path, *project, TSaveMode::Replace);
    EXPECT_EQ(test::ReadFile(path), saved) << "box " << box;
  }
}

TEST_F(Curves, ReportsNameTheBoundProject) {
  auto project = Project(btClosed);
  std::vector<std::pair<const TProject*, int>> reports;
  SetType(1);
  // Reports arrive while binding: the list is checked right after Bind, without any Value call.
  curve_.Bind(project.get(), [&](const TProject& sender, int code, double value) {
    EXPECT_TRUE(std::isfinite(value));
    reports.emplace_back(&sender, code);
  });
  ASSERT_FALSE(reports.empty());
  for (const auto& [sender, code] : reports) EXPECT_EQ(sender, project.get()) << "code " << code;
}

}  // namespace
}  // namespace bextor
