#pragma once
// The new-project wizard's EBP gauge: a sunken bar whose coloured part rises from the bottom
// with the driver's efficiency-bandwidth product (full at 110 Hz), black above it. An EBP that
// could not be formed (0) draws no bar, only the frame.

#include <QFrame>

namespace bextor {

class TEbpGauge : public QFrame {
  Q_OBJECT
public:
  explicit TEbpGauge(QWidget* parent = nullptr);

  double Ebp() const { return FEbp; }
  void SetEbp(double ebp);

  QSize sizeHint() const override { return {24, 180}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double FEbp = 0;
};

}  // namespace bextor
