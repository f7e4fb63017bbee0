#pragma once
// A sunken panel showing a colour, with a caption ("Change") in black or white, whichever
// stands out on it. The user clicks it to choose another colour, so it shows the hand cursor
// and reports a click of the left button released over it, or Space or Enter while it has
// the focus. Also the conversions between Qt's
// colours and the 0x00BBGGRR integers that projects and settings store.

#include <QColor>
#include <QFrame>

#include <cstdint>

namespace bextor {

class TColourPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString caption READ Caption WRITE SetCaption NOTIFY captionChanged)
public:
  explicit TColourPanel(QWidget* parent = nullptr);

  QColor Colour() const { return FColour; }
  void SetColour(const QColor& colour);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);

  QSize sizeHint() const override;

signals:
  void clicked();
  void captionChanged();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QColor FColour = Qt::white;
  QString FCaption = QStringLiteral("Change");
};

// 0x00BBGGRR (red in the low byte) as an opaque Qt colour, and back.
QColor ColourFromBgr(std::int32_t bgr);
std::int32_t BgrFromColour(const QColor& colour);

}  // namespace bextor
