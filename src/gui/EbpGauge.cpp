#include "EbpGauge.h"

#include "project/NewProject.h"

#include <QPainter>

namespace bextor {

TEbpGauge::TEbpGauge(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Sunken); }

void TEbpGauge::SetEbp(double ebp) {
  FEbp = ebp;
  update();
}

void TEbpGauge::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // One colour per pixel row inside the frame, top to bottom, each a line across the bar.
  const QRect bar = contentsRect();
  const auto rows = EbpGaugeRows(FEbp, bar.height());
  QPainter painter(this);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    painter.setPen(QColor::fromRgb(rows[i]));
    painter.drawLine(bar.left(), bar.top() + i, bar.right(), bar.top() + i);
  }
}

}  // namespace bextor
