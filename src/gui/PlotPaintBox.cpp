/*
 * Keeps the plot's picture in an off-screen image and shows it. Invalidate marks the image stale
 * and repaints at once. paintEvent renders through OnRender only when the image is stale or no
 * longer matches the box's size and device pixel ratio, then copies it to the screen and lets
 * OnOverlay paint on top. Mouse, wheel, key and tool-tip events go to the owner's callbacks; with
 * no callback set, Qt's default handling applies or the event is ignored.
 */
#include "PlotPaintBox.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace bextor {

TPlotPaintBox::TPlotPaintBox(QWidget* parent) : QWidget(parent) {
  // Every paint covers the whole box with the image, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(60, 40);
  setFocusPolicy(Qt::WheelFocus);
}

void TPlotPaintBox::Invalidate() {
  FStale = true;
  // repaint() paints synchronously, so the new picture is on screen before Invalidate returns.
  repaint();
}

bool TPlotPaintBox::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && OnToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = OnToolTip(help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
      // With no text, any tip shown is hidden; the event still counts as handled.
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void TPlotPaintBox::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // Example: a 400×300 box on a screen of ratio 2 needs an 800×600 image of ratio 2; moved to a
  // ratio 1 screen, the ratio check fails and a new image is made.
  const bool fits = FBitmap.deviceIndependentSize() == QSizeF(size()) && FBitmap.devicePixelRatio() == ratio;
  if (FStale || !fits) {
    // The image is kept while its size fits: a new one of millions of pixels costs a good
    // part of a repaint while the user zooms.
    if (!fits) {
      FBitmap = QImage(size() * ratio, QImage::Format_RGB32);
      FBitmap.setDevicePixelRatio(ratio);
    }
    if (OnRender) OnRender(FBitmap);
    FStale = false;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, FBitmap);
  if (OnOverlay) OnOverlay(painter);
}

// The image is redrawn at the next paint even when it is kept because its size still fits.
void TPlotPaintBox::resizeEvent(QResizeEvent*) { FStale = true; }

void TPlotPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event);
}

void TPlotPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
}

void TPlotPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(event);
}

void TPlotPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDoubleClick) OnDoubleClick(event);
}

void TPlotPaintBox::wheelEvent(QWheelEvent* event) {
  if (OnWheel) {
    OnWheel(event);
  } else {
    // An ignored wheel event goes on to the parent widget.
    event->ignore();
  }
}

void TPlotPaintBox::keyPressEvent(QKeyEvent* event) {
  if (!OnKey || !OnKey(event)) QWidget::keyPressEvent(event);
}

}  // namespace bextor
