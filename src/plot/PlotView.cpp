/*
 * Zooms and pans a plot view, and maps pixels back to frequency and value. Frequencies are handled
 * as decades (log10) and kept within 10^−3..10^9. A frequency span lies between log10(1.01) and
 * nine decades. Values are linear, with a span that has both an absolute and a magnitude-relative
 * minimum. Each operation returns its input view unchanged when the input, or the result, is not
 * usable. TPlotViews::Find returns the view stored for a plot type, if any.
 */
#include "PlotView.h"

#include <algorithm>
#include <cmath>

namespace bextor {
namespace {

// The frequency axis's limits, as decades.
constexpr double kLowestDecade = -3.0, kHighestDecade = 9.0;
constexpr double kLargestFrequencySpan = 9.0;
// The narrowest frequency view has xmax at 1.01·xmin.
const double kSmallestFrequencySpan = std::log10(1.01);
constexpr double kLargestValueSpan = 1e12;
// The smallest value span scales with the view's magnitude: 1e−9 times the largest of 1, |YMin|
// and |YMax|.
constexpr double kSmallestRelativeValueSpan = 1e-9;
// Value labels have five decimals: a thousand of their steps keep the grid's labels distinct
// on a plot up to some thousand pixels high.
constexpr double kSmallestValueSpan = 1e-2;

bool IsPositive(double value) { return std::isfinite(value) && value > 0.0; }

bool IsUsable(const TPlotView& view) {
  return IsPositive(view.XMin) && IsPositive(view.XMax) && view.XMax > view.XMin && std::isfinite(view.YMin) &&
         std::isfinite(view.YMax) && view.YMax > view.YMin;
}

// The decade range [low, low + span] moved back inside the axis's limits.
TPlotView WithDecades(TPlotView view, double low, double span) {
  // Callers keep span at most nine decades, so the upper bound 9 − span is at least 0 and stays
  // above the lower one, as std::clamp requires.
  low = std::clamp(low, kLowestDecade, kHighestDecade - span);
  view.XMin = std::pow(10.0, low);
  view.XMax = std::pow(10.0, low + span);
  return view;
}

}  // namespace

// The anchor keeps its share of the width. For 10..1000 (decades 1..3), anchor 100 and factor 0.5,
// the span is 1 and the share 0.5, so low is 1.5 and the view becomes about 31.6..316. A factor
// above 1 zooms out.
TPlotView ZoomFrequency(const TPlotView& view, double anchor, double factor) {
  if (!IsUsable(view) || !IsPositive(anchor) || !IsPositive(factor)) return view;
  const double low = std::log10(view.XMin), high = std::log10(view.XMax), at = std::log10(anchor);
  const double span = std::clamp((high - low) * factor, kSmallestFrequencySpan, kLargestFrequencySpan);
  const double share = (at - low) / (high - low);
  return WithDecades(view, at - share * span, span);
}

TPlotView ZoomValue(const TPlotView& view, double anchor, double factor) {
  if (!IsUsable(view) || !std::isfinite(anchor) || !IsPositive(factor)) return view;
  // For a view of −100..20, the magnitude is 100 and the smallest span is max(0.01, 1e−7) = 0.01;
  // around 1e9 it would be 1.
  const double size = std::max({1.0, std::abs(view.YMin), std::abs(view.YMax)});
  const double smallest = std::max(kSmallestValueSpan, kSmallestRelativeValueSpan * size);
  const double span = std::clamp((view.YMax - view.YMin) * factor, smallest, kLargestValueSpan);
  const double share = (anchor - view.YMin) / (view.YMax - view.YMin);
  TPlotView zoomed = view;
  zoomed.YMin = anchor - share * span;
  zoomed.YMax = zoomed.YMin + span;
  // A result that overflows or stops increasing is refused.
  return IsUsable(zoomed) ? zoomed : view;
}

TPlotView PanView(const TPlotView& view, double width_share, double height_share) {
  if (!IsUsable(view) || !std::isfinite(width_share) || !std::isfinite(height_share)) return view;
  const double low = std::log10(view.XMin), span = std::log10(view.XMax) - low;
  // A positive width_share moves toward lower frequencies by that share of the span in decades.
  // WithDecades stops the pan at the axis limits but keeps the span. A positive height_share
  // raises both value limits.
  TPlotView panned = WithDecades(view, low - width_share * span, std::min(span, kLargestFrequencySpan));
  const double shift = height_share * (view.YMax - view.YMin);
  panned.YMin += shift;
  panned.YMax += shift;
  return IsUsable(panned) ? panned : view;
}

double FrequencyAtX(const TPlotView& view, const TPixelRect& rect, double x) {
  const double low = std::log10(view.XMin), high = std::log10(view.XMax);
  // The same log mapping as TFrequencyAxis, but for fractional x.
  return std::pow(10.0, low + (x - rect.Left) * (high - low) / (rect.Right - rect.Left - 1));
}

double ValueAtY(const TPlotView& view, const TPixelRect& rect, double y) {
  // The inverse of CurveRuns' row mapping: Top gives YMax and Bottom gives YMin.
  return view.YMax - (y - rect.Top) * (view.YMax - view.YMin) / (rect.Bottom - rect.Top);
}

// Returns a copy of the stored view, or none when the plot type has none.
std::optional<TPlotView> TPlotViews::Find(int plot_type) const {
  const auto found = FViews.find(plot_type);
  if (found == FViews.end()) return std::nullopt;
  return found->second;
}

}  // namespace bextor
