#pragma once
// What part of a plot type's curves the window shows: a frequency range on the logarithmic
// axis and a value range, zoomed around an anchor, panned by a share of the plot area and
// kept within sane limits (never an empty range, never a frequency at or below 0, never a
// NaN). Each plot type keeps its own view for the session. QtCore and the standard library
// only.

#include "plot/PlotScale.h"

#include <map>
#include <optional>

namespace bextor {

struct TPlotView {
  double XMin = 10.0, XMax = 500.0;  // Hz
  double YMin = 0.0, YMax = 1.0;      // display units
  bool operator==(const TPlotView&) const = default;
};

// The frequency range scaled by `factor` (below 1 zooms in) on the logarithmic axis with
// the frequency `anchor` where it was. The result keeps its span between a ratio of 1.01
// and 10^9 and its ends within 0.001 Hz and 10^9 Hz; a factor, anchor or view that is not
// finite and positive leaves the view as it was.
TPlotView ZoomFrequency(const TPlotView& view, double anchor, double factor);

// The value range scaled by `factor` around the value `anchor`, its span kept between 0.01
// (or a billionth of its size, if more: the value labels stay distinct) and 10^12.
TPlotView ZoomValue(const TPlotView& view, double anchor, double factor);

// The view moved by a share of its width (positive: towards lower frequencies, as when the
// picture is dragged to the right) and of its height (positive: towards higher values, as
// when the picture is dragged down).
TPlotView PanView(const TPlotView& view, double width_share, double height_share);

// The frequency at x in `rect` on the axis of TFrequencyAxis, continuous in x.
double FrequencyAtX(const TPlotView& view, const TPixelRect& rect, double x);
// The value at y in `rect`: YMax at its top, YMin at its bottom.
double ValueAtY(const TPlotView& view, const TPixelRect& rect, double y);

// The view each plot type was left at, for the session.
class TPlotViews {
public:
  void Remember(int plot_type, const TPlotView& view) { FViews[plot_type] = view; }
  void Forget(int plot_type) { FViews.erase(plot_type); }
  void Clear() { FViews.clear(); }
  std::optional<TPlotView> Find(int plot_type) const;

private:
  std::map<int, TPlotView> FViews;
};

}  // namespace bextor
