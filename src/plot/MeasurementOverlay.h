#pragma once
// Measured curves in the plot: which plot types a measurement has a curve in, its value there
// and the runs the plot draws (QtCore and the standard library only). A response shows on
// transfer function magnitude (1) and SPL (2), moved by its level offset, and on transfer
// function phase (4); an impedance on impedance (6) and impedance phase (8). The values are
// in the units these plot types show: dB, degrees, ohm.

#include "plot/PlotScale.h"
#include "project/Measurement.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace bextor {

// Whether a measurement of `kind` has a curve in plot type `plot_type`.
bool MeasurementApplies(TMeasurementKind kind, int plot_type);

// The value plot type `plot_type` shows for the measurement at f Hz; none where it does not
// apply, for a missing measurement, outside its frequency range, and on a phase plot type
// when the file had no phase. Whether the measurement is shown is the caller's business.
std::optional<double> MeasuredValue(const TMeasurement& measurement, int plot_type, double f);

// The measurement's curve across the columns of `rect` within its measured range, the
// frequency axis running logarithmically from xmin to xmax, as CurveRuns draws a project's
// curve (values beyond ymin..ymax break it at the edge). Empty where MeasuredValue has none.
std::vector<std::vector<QPointF>> MeasurementRuns(const TMeasurement& measurement, int plot_type, const TPixelRect& rect,
                                                  double xmin, double xmax, double ymin, double ymax);

}  // namespace bextor
