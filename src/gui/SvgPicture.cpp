#include "SvgPicture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace bextor {

TSvgPicture::TSvgPicture(QWidget* parent) : QWidget(parent) {}

TSvgPicture::~TSvgPicture() = default;

void TSvgPicture::SetPicture(const QString& name) {
  FPicture = name;
  const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
  // Asking the renderer for a missing resource would warn; an unknown name just draws nothing.
  FRenderer = QFile::exists(path) ? std::make_unique<QSvgRenderer>(path) : nullptr;
  if (FRenderer && !FRenderer->isValid()) FRenderer.reset();
  updateGeometry();
  update();
  emit pictureChanged();
}

QSize TSvgPicture::sizeHint() const { return FRenderer ? FRenderer->defaultSize() : QSize(); }

void TSvgPicture::paintEvent(QPaintEvent*) {
  if (!FRenderer) return;
  const QSizeF fitted = FRenderer->viewBoxF().size().scaled(QSizeF(size()), Qt::KeepAspectRatio);
  QRectF target(QPointF(), fitted);
  target.moveCenter(QRectF(rect()).center());
  QPainter painter(this);
  FRenderer->render(&painter, target);
}

}  // namespace bextor
