// The example projects delivered with the program are good designs of their box types: each
// loads and simulates, its transfer function has a passband at 0 dB with little peaking and a
// plausible cut-off, its drive level moves the cone towards Xmax without passing it in the
// passband, and its maximum-SPL curve lies inside the default plot range.

#include "plot/CurveEvaluator.h"

#include "enclosure/BoxTypes.h"
#include "persistence/OpenProject.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "simulation/ProjectChecks.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace bextor {
namespace {

struct TRange {
  double Low, High;
};

struct TExample {
  const char* File;  // in data/projects
  int BoxType;
  TRange LowerF3;  // Hz, where the level rises through -3 dB
  TRange UpperF3;  // Hz, where it falls through -3 dB again; {0, 0} for the high-pass types
};

void PrintTo(const TExample& example, std::ostream* out) { *out << example.File; }

const TExample kExamples[] = {
    {"Closed box H200.bpr", btClosed, {32.0, 45.0}, {0.0, 0.0}},
    {"Vented box W200.bpr", btVented, {35.0, 45.0}, {0.0, 0.0}},
    {"Bandpass 4th W250.bpr", btBandpass4, {35.0, 45.0}, {85.0, 110.0}},
    {"Bandpass 6th W300.bpr", btBandpass6, {28.0, 38.0}, {95.0, 125.0}},
    {"Passive radiator W165.bpr", btPassiveRadiator, {40.0, 52.0}, {0.0, 0.0}},
    {"ABC box C250.bpr", btABC, {20.0, 30.0}, {0.0, 0.0}},
};

constexpr double kCutOff = -3.0;         // dB
constexpr double kLevelTolerance = 2.0;  // dB the passband's median may miss 0 dB by, and the peak may rise
constexpr int kPoints = 200;

struct TPoint {
  double F, Value;
};

// The passband: from the lower to the upper -3 dB frequency, the upper one being the plot's
// end for the high-pass types.
struct TPassband {
  double Low = 0.0, High = 0.0;
  bool Contains(double f) const { return f >= Low && f <= High; }
};

class ExampleProjects : public ::testing::TestWithParam<TExample> {
protected:
  void SetUp() override {
    const TOpenedProject opened = OpenProjectFile(manager_, test::DeliveredData(std::string("projects/") + GetParam().File));
    project_ = opened.Project;
    EXPECT_TRUE(opened.Warnings.empty()) << opened.Warnings.front();
  }

  // The plot type's values at kPoints frequencies spaced logarithmically over the settings'
  // frequency range, as the plot window shows them.
  std::vector<TPoint> Sweep(int plot_type) {
    curve_.SetPlotType(plot_type, settings_, ChosenCurveUnits(settings_, plot_type));
    curve_.Bind(project_);
    const double start = settings_.Plot.Limits.FreqStart(), end = settings_.Plot.Limits.FreqEnd;
    std::vector<TPoint> points;
    for (int i = 0; i < kPoints; ++i) {
      const double f = i == kPoints - 1 ? end : start * std::pow(end / start, i / (kPoints - 1.0));
      points.push_back({f, curve_.Value(f)});
    }
    return points;
  }

  TPassband Passband() {
    const std::vector<TPoint> transfer = Sweep(1);
    const auto above = [](const TPoint& p) { return p.Value >= kCutOff; };
    const auto first = std::find_if(transfer.begin(), transfer.end(), above);
    const auto last = std::find_if(transfer.rbegin(), transfer.rend(), above);
    if (first == transfer.end()) return {};
    return {first->F, last->F};
  }

  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
  TProject* project_ = nullptr;
  TCurveEvaluator curve_;
};

TEST_P(ExampleProjects, LoadsAsItsBoxTypeAndSimulates) {
  EXPECT_EQ(project_->Box.BType, GetParam().BoxType);
  EXPECT_EQ(SimulationProblem(*project_), "");
}

TEST_P(ExampleProjects, PassbandSitsAtZeroDecibelsWithAPlausibleCutOff) {
  const TExample& example = GetParam();
  const TPassband band = Passband();
  EXPECT_GE(band.Low, example.LowerF3.Low);
  EXPECT_LE(band.Low, example.LowerF3.High);
  if (example.UpperF3.High > 0.0) {
    EXPECT_GE(band.High, example.UpperF3.Low);
    EXPECT_LE(band.High, example.UpperF3.High);
  } else {
    EXPECT_EQ(band.High, settings_.Plot.Limits.FreqEnd) << "a high-pass design keeps its level up to the plot's end";
  }
  std::vector<double> levels;
  double peak = -1e300;
  for (const TPoint& p : Sweep(1)) {
    peak = std::max(peak, p.Value);
    if (band.Contains(p.F)) levels.push_back(p.Value);
  }
  ASSERT_FALSE(levels.empty());
  std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2), levels.end());
  EXPECT_NEAR(levels[levels.size() / 2], 0.0, kLevelTolerance) << "median level in the passband, dB";
  EXPECT_LE(peak, kLevelTolerance) << "peak of the transfer function, dB";
}

// The drive level is one the driver takes (at most its rated power) and at which the cone
// excursion plot shows something: in the passband the cone moves at least a third of Xmax,
// and neither it nor a passive radiator passes its Xmax.
TEST_P(ExampleProjects, DriveLevelKeepsTheExcursionWithinXmaxInThePassband) {
  EXPECT_LE(project_->Signal.P, project_->Driver.Data.Pe * project_->Box.Nd);
  const TPassband band = Passband();
  for (const int plot_type : {5, 15}) {
    if (!PlotTypeProblem(plot_type, project_->Box.BType).empty()) continue;
    SCOPED_TRACE(PlotTypeInfo(plot_type).Caption);
    double largest = 0.0;
    for (const TPoint& p : Sweep(plot_type))
      if (band.Contains(p.F)) largest = std::max(largest, p.Value);
    const double xmax = curve_.XmaxLine();
    EXPECT_LT(largest, xmax);
    if (plot_type == 5) {
      EXPECT_GT(largest, xmax / 3.0);
    }
  }
}

TEST_P(ExampleProjects, MaximumSplLiesInsideTheDefaultRangeInThePassband) {
  const TPassband band = Passband();
  for (const TPoint& p : Sweep(16)) {
    if (!band.Contains(p.F)) continue;
    EXPECT_GT(p.Value, curve_.YMin()) << p.F << " Hz";
    EXPECT_LT(p.Value, curve_.YMax()) << p.F << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Delivered, ExampleProjects, ::testing::ValuesIn(kExamples));

}  // namespace
}  // namespace bextor
