#pragma once
// A picture of the program's own artwork: draws the SVG resource ":/pictures/<name>.svg"
// centred and as large as fits, keeping its aspect ratio. An unknown name draws nothing.
// Mouse events pass on to the widget's event filters and parent.

#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace bextor {

class TSvgPicture : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString picture READ Picture WRITE SetPicture NOTIFY pictureChanged)
public:
  explicit TSvgPicture(QWidget* parent = nullptr);
  ~TSvgPicture() override;

  QString Picture() const { return FPicture; }
  void SetPicture(const QString& name);

  // The picture's own size; none without a picture.
  QSize sizeHint() const override;

signals:
  void pictureChanged();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString FPicture;
  std::unique_ptr<QSvgRenderer> FRenderer;  // none when the name has no valid resource
};

}  // namespace bextor
