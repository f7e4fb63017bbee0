#pragma once
// Where the plot's texts may go: axis labels that neither overlap one another nor leave
// their room, and the corner of the plot area where a box (the legend, the read-out table)
// hides the fewest curve points. QtCore and the standard library only.

#include <QPointF>
#include <QRect>
#include <QSize>

#include <vector>

namespace bextor {

struct TLabelBox {
  QRect Rect;
  int Priority = 0;  // lower numbers are placed first
};

// Which of `labels` are drawn: those that lie wholly inside `room` and keep `gap` pixels
// from every label placed before them, taken by priority and, within one priority, in order.
std::vector<bool> KeepLabels(const std::vector<TLabelBox>& labels, const QRect& room, int gap);

enum class TCorner { TopRight, TopLeft, BottomRight, BottomLeft };

// A box of `size` in `corner` of `area`, `inset` pixels from its edges.
QRect CornerBox(TCorner corner, const QSize& size, const QRect& area, int inset);

// The corner whose box covers the fewest of `points` (ties: top right, top left, bottom right,
// bottom left) and that is not in `taken`.
TCorner LeastCoveredCorner(const QSize& size, const QRect& area, int inset, const std::vector<QPointF>& points,
                           const std::vector<TCorner>& taken = {});

}  // namespace bextor
