/*
 * Maps numbered plot types to what a measurement shows there, and samples it per pixel column.
 * MeasuredValue gates every lookup, so MeasurementRuns only trims the columns to those with a
 * value and passes the rest to CurveRuns.
 */
#include "MeasurementOverlay.h"

namespace bextor {
namespace {

bool IsPhasePlot(int plot_type) { return plot_type == 4 || plot_type == 8; }

}  // namespace

bool MeasurementApplies(TMeasurementKind kind, int plot_type) {
  if (kind == TMeasurementKind::Impedance) return plot_type == 6 || plot_type == 8;
  return plot_type == 1 || plot_type == 2 || plot_type == 4;
}

std::optional<double> MeasuredValue(const TMeasurement& measurement, int plot_type, double f) {
  if (measurement.Missing() || !MeasurementApplies(measurement.Kind, plot_type)) return std::nullopt;
  // Phase plot types take the measured phase without the level offset.
  if (IsPhasePlot(plot_type)) return MeasuredPhaseAt(*measurement.Curve, f);
  const auto value = MeasuredValueAt(*measurement.Curve, f);
  // The offset moves only response levels; an impedance and a missing value come back unchanged.
  if (!value || measurement.Kind == TMeasurementKind::Impedance) return value;
  return *value + measurement.LevelOffset;
}

std::vector<std::vector<QPointF>> MeasurementRuns(const TMeasurement& measurement, int plot_type, const TPixelRect& rect,
                                                  double xmin, double xmax, double ymin, double ymax) {
  if (!PlotRangeIsValid(xmin, xmax, ymin, ymax)) return {};
  const TFrequencyAxis axis(rect, xmin, xmax);
  // The columns whose frequencies lie inside the measured range; outside it there is no curve
  // (not a line to the plot's edge).
  TPixelRect span = rect;
  while (span.Left <= span.Right && !MeasuredValue(measurement, plot_type, axis.FreqAtColumn(span.Left))) ++span.Left;
  while (span.Right >= span.Left && !MeasuredValue(measurement, plot_type, axis.FreqAtColumn(span.Right))) --span.Right;
  if (span.Left > span.Right) return {};
  return CurveRuns(span, ymin, ymax, IsPhasePlot(plot_type),
                   [&](int x) { return MeasuredValue(measurement, plot_type, axis.FreqAtColumn(x)).value_or(0.0); });
}

}  // namespace bextor
