/*
 * Places labels greedily in stable priority order, keeping each one that fits its room and whose
 * gap-widened rectangle meets no label kept before it. Picks a corner for a box by counting the
 * points that fall inside that corner's box.
 */
#include "LabelLayout.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace bextor {

std::vector<bool> KeepLabels(const std::vector<TLabelBox>& labels, const QRect& room, int gap) {
  std::vector<std::size_t> order(labels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return labels[a].Priority < labels[b].Priority; });
  std::vector<bool> kept(labels.size(), false);
  std::vector<QRect> placed;
  for (std::size_t i : order) {
    const QRect& rect = labels[i].Rect;
    if (rect.isEmpty() || !room.contains(rect)) continue;
    // Only the candidate is widened, while kept labels are stored bare, so the gap is counted once
    // between any two labels.
    const QRect spaced = rect.adjusted(-gap, -gap, gap, gap);
    if (std::any_of(placed.begin(), placed.end(), [&](const QRect& other) { return other.intersects(spaced); }))
      continue;
    placed.push_back(rect);
    kept[i] = true;
  }
  return kept;
}

QRect CornerBox(TCorner corner, const QSize& size, const QRect& area, int inset) {
  const bool right = corner == TCorner::TopRight || corner == TCorner::BottomRight;
  const bool top = corner == TCorner::TopRight || corner == TCorner::TopLeft;
  // QRect's right() is left() + width() - 1, hence the + 1: in an area from 0 to 99, a 20-wide box
  // with inset 5 spans 75 to 94.
  const int x = right ? area.right() - inset - size.width() + 1 : area.left() + inset;
  const int y = top ? area.top() + inset : area.bottom() - inset - size.height() + 1;
  return {QPoint(x, y), size};
}

TCorner LeastCoveredCorner(const QSize& size, const QRect& area, int inset, const std::vector<QPointF>& points,
                           const std::vector<TCorner>& taken) {
  constexpr std::array kCorners = {TCorner::TopRight, TCorner::TopLeft, TCorner::BottomRight, TCorner::BottomLeft};
  TCorner best = kCorners.front();
  // Starting at the largest size_t lets the first free corner win; with all four corners taken,
  // top right is returned.
  std::size_t fewest = static_cast<std::size_t>(-1);
  for (TCorner corner : kCorners) {
    if (std::find(taken.begin(), taken.end(), corner) != taken.end()) continue;
    const QRectF box(CornerBox(corner, size, area, inset));
    const auto covered = static_cast<std::size_t>(
        std::count_if(points.begin(), points.end(), [&](const QPointF& point) { return box.contains(point); }));
    if (covered < fewest) {
      fewest = covered;
      best = corner;
    }
  }
  return best;
}

}  // namespace bextor
