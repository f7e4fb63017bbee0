// Measured curves in the plot: the plot types they apply to, their values and their runs.

#include "plot/MeasurementOverlay.h"

#include "plot/CurveEvaluator.h"

#include <gtest/gtest.h>

#include <set>

namespace bextor {
namespace {

// Each measured point is frequency, magnitude and phase: 100 Hz at 80 with 30 degrees, and 1 kHz
// at 90 with -60 degrees. The level offset of -10 is added to response magnitudes.
TMeasurement Measurement(TMeasurementKind kind, bool has_phase = true) {
  TMeasurement measurement;
  measurement.Kind = kind;
  measurement.LevelOffset = -10.0;
  measurement.Curve = std::make_shared<const TMeasuredCurve>(
      TMeasuredCurve{{{100.0, 80.0, 30.0}, {1000.0, 90.0, -60.0}}, has_phase});
  return measurement;
}

TEST(MeasurementOverlay, AResponseShowsOnMagnitudeSplAndPhaseAnImpedanceOnItsTwoTypes) {
  const std::set<int> response_types = {1, 2, 4}, impedance_types = {6, 8};
  // Types 0 and kPlotTypeCount + 1 lie outside the valid range, and neither kind may apply to
  // them.
  for (int type = 0; type <= kPlotTypeCount + 1; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(MeasurementApplies(TMeasurementKind::Response, type), response_types.contains(type));
    EXPECT_EQ(MeasurementApplies(TMeasurementKind::Impedance, type), impedance_types.contains(type));
    // A value exists exactly where the kind applies; 100 Hz is a measured point, so no
    // interpolation is involved.
    EXPECT_EQ(MeasuredValue(Measurement(TMeasurementKind::Response), type, 100.0).has_value(),
              response_types.contains(type));
    EXPECT_EQ(MeasuredValue(Measurement(TMeasurementKind::Impedance), type, 100.0).has_value(),
              impedance_types.contains(type));
  }
}

TEST(MeasurementOverlay, TheLevelOffsetMovesOnlyAResponsesMagnitude) {
  const TMeasurement response = Measurement(TMeasurementKind::Response);
  const TMeasurement impedance = Measurement(TMeasurementKind::Impedance);
  // 90 at 1 kHz plus the -10 offset gives 80.
  EXPECT_EQ(MeasuredValue(response, 1, 1000.0), 80.0);
  EXPECT_EQ(MeasuredValue(response, 2, 100.0), 70.0);
  // The phase type takes the third value unchanged, without the offset.
  EXPECT_EQ(MeasuredValue(response, 4, 1000.0), -60.0);
  // An impedance magnitude keeps its measured 90, because the offset applies only to responses.
  EXPECT_EQ(MeasuredValue(impedance, 6, 1000.0), 90.0);
  EXPECT_EQ(MeasuredValue(impedance, 8, 100.0), 30.0);
}

TEST(MeasurementOverlay, NoValueWhereThereIsNothingMeasured) {
  // 99 Hz and 1001 Hz lie outside the measured 100 Hz to 1 kHz, and nothing is extrapolated.
  EXPECT_FALSE(MeasuredValue(Measurement(TMeasurementKind::Response), 2, 99.0));
  EXPECT_FALSE(MeasuredValue(Measurement(TMeasurementKind::Response), 2, 1001.0));
  // A curve without phase has no value on the phase type but still gives magnitudes between its
  // points.
  EXPECT_FALSE(MeasuredValue(Measurement(TMeasurementKind::Response, false), 4, 500.0));
  EXPECT_TRUE(MeasuredValue(Measurement(TMeasurementKind::Response, false), 2, 500.0));
  TMeasurement missing = Measurement(TMeasurementKind::Impedance);
  missing.Curve.reset();
  // A measurement whose curve is gone gives no value.
  EXPECT_FALSE(MeasuredValue(missing, 6, 500.0));
}

TEST(MeasurementOverlay, RunsCoverTheMeasuredColumnsOnly) {
  const TPixelRect rect{40, 0, 440, 200};
  // 10 Hz .. 10 kHz over 400 columns: 100 Hz .. 1 kHz is the middle third.
  const auto runs = MeasurementRuns(Measurement(TMeasurementKind::Response), 2, rect, 10.0, 10000.0, 60.0, 100.0);
  // The measured span is contiguous, so it forms a single run.
  ASSERT_EQ(runs.size(), 1u);
  const TFrequencyAxis axis(rect, 10.0, 10000.0);
  // The end columns may fall a rounding short of 100 Hz and 1 kHz.
  EXPECT_NEAR(runs[0].front().x(), axis.ColumnOfFreq(100.0), 1.0);
  EXPECT_NEAR(runs[0].back().x(), axis.ColumnOfFreq(1000.0), 1.0);
  // One point per column with no gaps between the ends.
  EXPECT_EQ(runs[0].size(), static_cast<std::size_t>(runs[0].back().x() - runs[0].front().x() + 1));
  EXPECT_NEAR(runs[0].front().y(), 150.0, 1.0);  // 80 - 10 dB: three quarters down from 100 dB over 200 rows
  EXPECT_NEAR(runs[0].back().y(), 100.0, 1.0);   // 90 - 10 dB
  // An impedance measurement never draws on the SPL type 2.
  EXPECT_TRUE(MeasurementRuns(Measurement(TMeasurementKind::Impedance), 2, rect, 10.0, 10000.0, 60.0, 100.0).empty());
  // A plotted range of 2 to 10 kHz misses the measured 100 Hz to 1 kHz entirely.
  EXPECT_TRUE(MeasurementRuns(Measurement(TMeasurementKind::Response), 2, rect, 2000.0, 10000.0, 60.0, 100.0).empty());
  // An inverted value range, with 100 below and 60 above, gives no runs.
  EXPECT_TRUE(MeasurementRuns(Measurement(TMeasurementKind::Response), 2, rect, 10.0, 10000.0, 100.0, 60.0).empty());
}

}  // namespace
}  // namespace bextor
