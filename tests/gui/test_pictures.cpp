// The box, placement and driver-dimension pictures and the application icon compiled into the
// windows: each one is there, is valid SVG of its planned size and draws something.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace bextor {
namespace {

// True when some pixel of the image differs from the transparent background it was cleared to.
bool PaintsSomething(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgba(0, 0, 0, 0)) return true;
  return false;
}

TEST(Pictures, EveryPictureIsAValidSvgOfItsPlannedSizeThatDrawsSomething) {
  const struct {
    const char* name;
    QSize size;
  } cases[] = {{"BMP1", {240, 180}},     {"BMP2", {240, 180}},     {"BMP3", {240, 180}},
               {"BMP4", {240, 180}},     {"BMP5", {240, 180}},     {"BMP6", {240, 180}},
               {"PLACENOR", {160, 120}}, {"PLACEISO", {160, 120}}, {"DIMENSIONS", {260, 220}},
               {"bextor", {128, 128}}, {"SPLASH", {380, 100}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(c.name));
    ASSERT_TRUE(QFile::exists(path));
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), c.size));

    QImage image(c.size * 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    EXPECT_TRUE(PaintsSomething(image));
  }
}

// The dimensions picture names each dimension exactly as the driver editor's edit captions do.
TEST(Pictures, DimensionsPictureLabelsEveryDimensionByItsEditCaption) {
  QFile file(QStringLiteral(":/pictures/DIMENSIONS.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  for (const char* caption :
       {"Thick", "Depth", "Magnet Depth", "Magnet", "Basket", "Outer", "VCd", "Dvol"}) {
    SCOPED_TRACE(caption);
    EXPECT_TRUE(svg.contains(QStringLiteral(">%1</text>").arg(QLatin1String(caption))));
  }
}

}  // namespace
}  // namespace bextor
