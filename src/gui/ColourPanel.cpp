/*
 * Implements the colour-choice panel. The colour lives in the palette's Window role, which
 * autoFillBackground paints, and paintEvent draws the caption over it. A mouse release and the
 * Space, Return and Enter keys all end in clicked(); choosing the new colour is left to whatever
 * listens. The two free functions convert between QColor and the 0x00BBGGRR integer, with red in
 * the low byte.
 */
#include "ColourPanel.h"

#include "plot/PlotHelper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace bextor {

TColourPanel::TColourPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);  // Space or Enter chooses a colour as a click does
  // Puts the default white into the palette, so the background matches FColour before any
  // SetColour call.
  SetColour(FColour);
}

void TColourPanel::SetColour(const QColor& colour) {
  FColour = colour;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  setPalette(palette);
}

void TColourPanel::SetCaption(const QString& caption) {
  FCaption = caption;
  // The size hint depends on the caption's text, so the layout must be told to ask for it again.
  updateGeometry();
  update();
  emit captionChanged();
}

QSize TColourPanel::sizeHint() const {
  // The frame's width on both sides plus 4 pixels of padding on each side; a frame width of 2
  // gives 12 extra pixels in each direction.
  const int margin = 2 * frameWidth() + 8;
  return fontMetrics().size(Qt::TextSingleLine, FCaption) + QSize(margin, margin);
}

void TColourPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  // Black on light colours, white on dark ones, by the colour's perceived brightness.
  painter.setPen(qGray(FColour.rgb()) >= 128 ? Qt::black : Qt::white);
  painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
  // The focus mark is an outline 1 pixel inside the contents, in the same black or white pen as
  // the caption.
  if (hasFocus()) painter.drawRect(contentsRect().adjusted(1, 1, -2, -2));
}

void TColourPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void TColourPanel::keyPressEvent(QKeyEvent* event) {
  // These keys are consumed here and never reach QFrame; every other key is passed on.
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit clicked();
    return;
  }
  QFrame::keyPressEvent(event);
}

// The inverse of BgrFromColour, through the plot helper's QtRgbOf; the result is opaque.
QColor ColourFromBgr(std::int32_t bgr) { return QColor::fromRgb(QtRgbOf(bgr)); }

// Example: rgb(0x12,0x34,0x56) puts blue 0x56 in bits 16–23, green 0x34 in bits 8–15 and red 0x12
// in bits 0–7, giving 0x00563412; alpha is dropped.
std::int32_t BgrFromColour(const QColor& colour) {
  const QRgb rgb = colour.rgb();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(qBlue(rgb)) << 16 |
                                   static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
                                   static_cast<std::uint32_t>(qRed(rgb)));
}

}  // namespace bextor
