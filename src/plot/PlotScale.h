#pragma once
// The pure geometry of the plot: where frequencies and values fall in pixels, where grid
// lines fall, what the labels say and how a curve breaks into runs. The plot helper draws
// what these return; they are tested without drawing (QtCore and the standard library only).

#include <QPointF>

#include <functional>
#include <string>
#include <vector>

namespace bextor {

// A pixel rectangle as the plot uses it: Right and Bottom are one past the last column
// and row.
struct TPixelRect {
  int Left = 0, Top = 0, Right = 1, Bottom = 1;
};

// Whether a plot range can be drawn: frequencies positive and increasing, values increasing,
// all finite.
bool PlotRangeIsValid(double xmin, double xmax, double ymin, double ymax);

// The logarithmic frequency axis across the columns of `rect`: xmin at the left edge, xmax
// at the last column. Its logarithms are taken once, and the columns' frequencies once for
// every axis of the same columns and range built on the thread: each curve of a paint asks
// for every column.
class TFrequencyAxis {
public:
  TFrequencyAxis(const TPixelRect& rect, double xmin, double xmax);
  double FreqAtColumn(int x) const;
  // The column nearest to frequency f (ties to even), clamped to a million pixels either way.
  int ColumnOfFreq(double f) const;

private:
  double ComputeFreqAtColumn(int x) const;

  TPixelRect FRect;
  double FLogMin, FLogMax;
};

// A curve as the plot draws it: one value per column of `rect` from its left edge up to and
// including Right, mapped to rows linearly from ymax at the top to ymin at the bottom, as
// unbroken runs of points, each drawn as one polyline (a run of one point draws nothing).
// Values outside the range break the curve at the edge (a NaN counts as below it); with
// `break_phase_steps`, steps of 90 or more between neighbouring values are not joined.
// Empty unless ymin and ymax are finite and increasing.
std::vector<std::vector<QPointF>> CurveRuns(const TPixelRect& rect, double ymin, double ymax, bool break_phase_steps,
                                            const std::function<double(int x)>& value_at_column);

// Frequencies of the vertical grid lines, 1..9 times each power of ten from the decade of
// xmin (its logarithm rounded to the nearest) up to below xmax. At most 1000 lines.
std::vector<double> FrequencyGridLines(double xmin, double xmax);

// The value step of the horizontal grid: the first of 1, 2, 5, 10 times a power of ten
// that is at least one font height in values (`value_per_pixel`·`font_height`).
double ValueGridStep(double value_per_pixel, int font_height);

// The grid values from round(ymax/step)·step down while above ymin. At most 1000 values.
std::vector<double> ValueGridLines(double ymin, double ymax, double step);

struct TFrequencyLabel {
  double Frequency;
  std::string Text;  // "20", "500", "1k", "500m"
};
// Labels at 1, 2 and 5 times each power of ten inside [xmin, xmax].
std::vector<TFrequencyLabel> FrequencyLabels(double xmin, double xmax);

// The vertical grid lines of a view: those of FrequencyGridLines while there are at least
// four of them; in a narrower view 1..9 times the powers of ten from xmin's own decade, and
// narrower still the multiples of the largest 1, 2 or 5 times a power of ten of which four fit.
std::vector<double> ViewFrequencyGridLines(double xmin, double xmax);

// The frequency labels of a view: those of FrequencyLabels while there are at least three of
// them, else one at each of ViewFrequencyGridLines with as many decimals as its step needs
// ("45", "45.2", "1.25k").
std::vector<TFrequencyLabel> ViewFrequencyLabels(double xmin, double xmax);

// A value label: at most five decimals, no trailing zeros, the locale's separator, "0"
// rather than "-0".
std::string ValueLabelText(double value);

}  // namespace bextor
