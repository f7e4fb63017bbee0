#pragma once
// A label the user clicks (unit labels, drag-target captions): it shows the hand cursor and
// reports a click of the left button released over it.

#include <QLabel>

namespace bextor {

class TClickableLabel : public QLabel {
  Q_OBJECT
public:
  explicit TClickableLabel(QWidget* parent = nullptr);

signals:
  void clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace bextor
