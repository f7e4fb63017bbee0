/*
 * Paints a port cross-section centred in the widget, as a circle or as a rectangle 0.6 times as
 * high as wide, plus a dotted frame while it has focus. A left-button release inside it, or Space,
 * Return or Enter, emits clicked; switching the shape is left to whoever handles that signal.
 */
#include "VentShape.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace bextor {

namespace {

// The port line and air colours of the box pictures.
const QColor kOutline(0x40, 0x40, 0x40);
const QColor kAir(0xEE, 0xF4, 0xFA);

}  // namespace

TVentShape::TVentShape(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void TVentShape::SetRectangular(bool rectangular) {
  FRectangular = rectangular;
  // Schedules a repaint so the new shape shows at once.
  update();
}

void TVentShape::paintEvent(QPaintEvent*) {
  // A 2-pixel margin on each side: at the 22x22 size hint the circle is 18 px across, and the
  // rectangle is 18x10.8.
  const qreal side = std::min(width(), height()) - 4.0;
  QRectF shape(0, 0, side, FRectangular ? side * 0.6 : side);  // a rectangular port is wider than high
  shape.moveCenter(QRectF(rect()).center());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kOutline, 1.5));
  painter.setBrush(kAir);
  if (FRectangular)
    painter.drawRect(shape);
  else
    painter.drawEllipse(shape);
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

void TVentShape::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A release after dragging outside the widget emits nothing, so the user can back out of a
  // press.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void TVentShape::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace bextor
