#pragma once
// The plot's paint box: keeps the picture in an off-screen image at the screen's device pixel
// ratio, redraws it only when told to (or resized, or moved to a screen of another ratio) and
// otherwise copies it to the screen, so a cross-hair drawn into the image stays until the
// next redraw. What lies over the picture (legend, read-out table) is painted on top at every
// paint. Mouse, wheel and key input is handed to the owner; coordinates are logical pixels.

#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;

namespace bextor {

class TPlotPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TPlotPaintBox(QWidget* parent = nullptr);

  // Draws the whole picture into the image (sized like the box in logical pixels, with the
  // screen's device pixel ratio).
  std::function<void(QImage&)> OnRender;
  // Paints over the picture on the screen, in logical pixels.
  std::function<void(QPainter&)> OnOverlay;
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp, OnDoubleClick;
  std::function<void(QWheelEvent*)> OnWheel;
  // Returns whether the key was used.
  std::function<bool(QKeyEvent*)> OnKey;
  // The tool tip at a point, empty for none.
  std::function<QString(QPoint)> OnToolTip;

  // Redraws the picture and shows it at once.
  void Invalidate();
  // The picture as last drawn (plus what was drawn into it since).
  QImage& Bitmap() { return FBitmap; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QImage FBitmap;
  bool FStale = true;
};

}  // namespace bextor
