#pragma once
// The cross-section of a port, drawn as a circle (a round port) or a rectangle (a rectangular
// port). The user clicks it to switch between the two, so it shows the hand cursor and reports
// a click of the left button released over it, or Space or Enter while it has the focus.

#include <QWidget>

namespace bextor {

class TVentShape : public QWidget {
  Q_OBJECT
public:
  explicit TVentShape(QWidget* parent = nullptr);

  bool Rectangular() const { return FRectangular; }
  void SetRectangular(bool rectangular);

  QSize sizeHint() const override { return {22, 22}; }

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool FRectangular = false;
};

}  // namespace bextor
