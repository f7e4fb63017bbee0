/*
 * Checks the plot's scale maths, each a free function or a small value type tested by its numbers
 * alone. It covers grid lines and labels on the logarithmic frequency axis, the value step picked
 * from units per pixel and font height, and value label text under a comma locale. It also maps
 * columns to frequencies and back and checks plot ranges for validity. Last, it splits a sampled
 * curve into runs that break where the value leaves the range, is NaN or jumps in phase.
 */
#include "plot/PlotScale.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace bextor {
namespace {

TEST(PlotScale, FrequencyGridAndLabels) {
  EXPECT_EQ(FrequencyGridLines(10.0, 500.0),
            (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400}));
  EXPECT_EQ(FrequencyGridLines(4.0, 25.0), (std::vector<double>{10, 20}));  // log10 4 rounds up
  EXPECT_EQ(FrequencyGridLines(3.0, 12.0), (std::vector<double>{3, 4, 5, 6, 7, 8, 9, 10}));
  // A range that starts at 0 yields no lines at all.
  EXPECT_TRUE(FrequencyGridLines(0.0, 100.0).empty());
  std::vector<std::string> texts;
  for (const auto& label : FrequencyLabels(10.0, 500.0)) texts.push_back(label.Text);
  // Labels keep 1, 2 and 5 of each decade. Unlike the grid, the 500 at XMax is labelled here.
  EXPECT_EQ(texts, (std::vector<std::string>{"10", "20", "50", "100", "200", "500"}));
  texts.clear();
  // Below 1 Hz a label takes an "m" suffix (0.5 as "500m"), from 1000 a "k" suffix. 0.4 itself
  // gets no label, since the first 1-2-5 value inside the range is 0.5.
  for (const auto& label : FrequencyLabels(0.4, 25000.0)) texts.push_back(label.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"500m", "1", "2", "5", "10", "20", "50", "100", "200", "500", "1k",
                                             "2k", "5k", "10k", "20k"}));
}

TEST(PlotScale, ValueGridStepsAndLabels) {
  // −30..6 dB over 300 pixels with an 11-pixel font: 1.32 dB per font height, step 2 dB.
  const double step = ValueGridStep(36.0 / 300.0, 11);
  EXPECT_DOUBLE_EQ(step, 2.0);
  const auto values = ValueGridLines(-30.0, 6.0, step);
  // The lines fall from 6 to -28 in steps of 2, which makes (6 + 28) / 2 + 1 = 18. -30 itself is
  // not among them.
  ASSERT_EQ(values.size(), 18u);
  EXPECT_EQ(values.front(), 6.0);
  EXPECT_EQ(values.back(), -28.0);
  // 0.0004 units per pixel times 11 pixels is 0.0044 per font height, and the step becomes 0.005.
  EXPECT_DOUBLE_EQ(ValueGridStep(0.0004, 11), 0.005);
  // 0.95 × 11 = 10.45 units per font height gives a step of 20.
  EXPECT_DOUBLE_EQ(ValueGridStep(0.95, 11), 20.0);
  EXPECT_DOUBLE_EQ(ValueGridStep(0.5, 11), 10.0);  // 5.5 per font: 10
  // A zero step gives an empty list.
  EXPECT_TRUE(ValueGridLines(0.0, 1.0, 0.0).empty());
  // Within this scope ',' is the decimal separator, which the labels below must use.
  test::TDecimalSeparatorScope separator(',');
  EXPECT_EQ(ValueLabelText(2.5), "2,5");
  // A tiny negative value prints as "0", not "-0". 0.00001 keeps all five decimals.
  EXPECT_EQ(ValueLabelText(-0.000001), "0");
  EXPECT_EQ(ValueLabelText(0.00001), "0,00001");
  EXPECT_EQ(ValueLabelText(100.0), "100");
  EXPECT_EQ(ValueLabelText(-28.0), "-28");
}

TEST(PlotScale, FrequencyAxisAcrossTheColumns) {
  // The rect's right edge of 431 places XMax at column 430. Column 230 lies halfway, and on a log
  // axis that is sqrt(10 × 1000) = 100 Hz.
  const TFrequencyAxis axis({30, 0, 431, 300}, 10.0, 1000.0);  // 400 steps from column 30 to column 430
  EXPECT_DOUBLE_EQ(axis.FreqAtColumn(30), 10.0);
  EXPECT_DOUBLE_EQ(axis.FreqAtColumn(230), 100.0);
  EXPECT_DOUBLE_EQ(axis.FreqAtColumn(430), 1000.0);
  // Frequency to column and back returns the same column, edges included.
  for (int x : {30, 31, 200, 429, 430}) EXPECT_EQ(axis.ColumnOfFreq(axis.FreqAtColumn(x)), x);
  // A frequency of 0 has no logarithm. The column comes back clamped a million columns left of the
  // axis start.
  EXPECT_EQ(axis.ColumnOfFreq(0.0), 30 - 1000000);  // clamped, never undefined
  EXPECT_TRUE(PlotRangeIsValid(10.0, 500.0, -30.0, 6.0));
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // The invalid ranges are: XMin of 0, a reversed frequency range, an empty value span, an
  // infinite XMax and a NaN YMin.
  const std::tuple<double, double, double, double> invalid[] = {
      {0.0, 500.0, -30.0, 6.0}, {500.0, 10.0, -30.0, 6.0}, {10.0, 500.0, 6.0, 6.0}, {10.0, inf, -30.0, 6.0},
      {10.0, 500.0, nan, 6.0}};
  for (const auto& [xmin, xmax, ymin, ymax] : invalid)
    EXPECT_FALSE(PlotRangeIsValid(xmin, xmax, ymin, ymax)) << xmin << " " << xmax << " " << ymin << " " << ymax;
}

TEST(PlotScale, CurveRunsBreakAtEdgesAndPhaseSteps) {
  // A value v lands on row 100 - v, so 50 draws at y 50 and 60 at y 40.
  const TPixelRect rect{0, 0, 9, 100};  // columns 0..9, values 0..100 over 100 rows
  // `values` holds one sample per column 0..9, and the lambda reads the value of column x.
  const auto runs_of = [&](std::vector<double> values, bool phase) {
    return CurveRuns(rect, 0.0, 100.0, phase, [&](int x) { return values[static_cast<std::size_t>(x)]; });
  };
  const auto ys = [](const std::vector<QPointF>& run) {
    std::vector<double> y;
    for (const QPointF& p : run) y.push_back(p.y());
    return y;
  };
  // Above the range: the curve leaves through the top edge and comes back from it.
  auto runs = runs_of({50, 60, 150, 150, 70, 80, 90, 95, 99, 100}, false);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(ys(runs[0]), (std::vector<double>{50, 40}));
  EXPECT_EQ(ys(runs[1]), (std::vector<double>{0, 30, 20, 10, 5, 1, 0}));
  EXPECT_EQ(runs[1].front().x(), 3.0);
  // Below it, and a NaN, break at the bottom edge (one row above Bottom).
  runs = runs_of({50, -5, 50, std::numeric_limits<double>::quiet_NaN(), 40, 40, 40, 40, 40, 40}, false);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(ys(runs[0]), (std::vector<double>{99, 50}));
  EXPECT_EQ(ys(runs[1]), (std::vector<double>{99, 60, 60, 60, 60, 60, 60}));
  // A phase step of 90 or more starts a new run only where asked.
  const std::vector<double> wrap = {2, 4, 6, 96, 94, 92, 90, 88, 86, 84};
  EXPECT_EQ(runs_of(wrap, false).size(), 1u);
  runs = runs_of(wrap, true);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].front().x(), 3.0);
  // A range that cannot be mapped draws nothing.
  EXPECT_TRUE(CurveRuns(rect, 5.0, 5.0, false, [](int) { return 5.0; }).empty());
  EXPECT_TRUE(CurveRuns(rect, 0.0, std::numeric_limits<double>::quiet_NaN(), false, [](int) { return 5.0; }).empty());
}

}  // namespace
}  // namespace bextor
