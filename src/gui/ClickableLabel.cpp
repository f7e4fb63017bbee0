/*
 * Emits clicked() after QLabel handles the release, only for the left button released inside the
 * label, so dragging off first cancels the click.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace bextor {

TClickableLabel::TClickableLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void TClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace bextor
