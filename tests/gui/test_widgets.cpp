// The small widgets the editing windows are built from: the port shape, the colour panel, the
// picture of the program's artwork and the new-project wizard's EBP gauge.

#include "gui/ColourPanel.h"
#include "gui/EbpGauge.h"
#include "gui/SvgPicture.h"
#include "gui/VentShape.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace bextor {
namespace {

// Presses the left button at the widget's centre and releases it at `release` (its own
// coordinates).
void ClickAndReleaseAt(QWidget& widget, QPointF release) {
  const QPointF centre = QRectF(widget.rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent up(QEvent::MouseButtonRelease, release, widget.mapToGlobal(release), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &up);
}

// What the widget itself paints, on a transparent image (no window background).
QImage Painted(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

bool IsBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgba(0, 0, 0, 0)) return false;
  return true;
}

TEST(VentShape, DrawsACircleOrARectangleAndReportsAClickReleasedOverIt) {
  TVentShape shape;
  shape.resize(shape.sizeHint());
  EXPECT_EQ(shape.sizeHint(), QSize(22, 22));
  EXPECT_EQ(shape.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(shape.Rectangular());
  const QImage circle = Painted(shape);
  shape.SetRectangular(true);
  EXPECT_TRUE(shape.Rectangular());
  const QImage rectangle = Painted(shape);
  EXPECT_FALSE(IsBlank(circle));
  EXPECT_NE(circle, rectangle);

  QSignalSpy clicked(&shape, &TVentShape::clicked);
  ClickAndReleaseAt(shape, QPointF(11, 11));
  EXPECT_EQ(clicked.count(), 1);
  ClickAndReleaseAt(shape, QPointF(40, 11));  // dragged off before releasing
  EXPECT_EQ(clicked.count(), 1);
  // From the keyboard: it takes the focus with Tab, and Space or Enter click it.
  EXPECT_TRUE(shape.focusPolicy() & Qt::TabFocus);
  QTest::keyClick(&shape, Qt::Key_Space);
  QTest::keyClick(&shape, Qt::Key_Return);
  QTest::keyClick(&shape, Qt::Key_A);
  EXPECT_EQ(clicked.count(), 3);
}

TEST(ColourPanel, ConvertsStoredColoursBothWaysAndReportsAClickOrAKey) {
  const struct {
    std::int32_t bgr;
    QColor colour;
  } cases[] = {{0x000000FF, Qt::red},
               {0x0000FF00, Qt::green},
               {0x00FF0000, Qt::blue},
               {0x00102030, QColor(0x30, 0x20, 0x10)},
               {0x00FFFFFF, Qt::white},
               {0x00000000, Qt::black}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bgr);
    EXPECT_EQ(ColourFromBgr(c.bgr), c.colour);
    EXPECT_EQ(BgrFromColour(c.colour), c.bgr);
  }

  TColourPanel panel;
  panel.resize(60, 24);
  EXPECT_EQ(panel.Caption(), "Change");
  panel.SetColour(ColourFromBgr(0x00FF0000));
  EXPECT_EQ(panel.Colour(), QColor(Qt::blue));
  EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::blue));
  QSignalSpy clicked(&panel, &TColourPanel::clicked);
  ClickAndReleaseAt(panel, QPointF(30, 12));
  EXPECT_EQ(clicked.count(), 1);
  // From the keyboard: it takes the focus with Tab, and Space or Enter chooses as a click does.
  EXPECT_EQ(panel.focusPolicy(), Qt::StrongFocus);
  QTest::keyClick(&panel, Qt::Key_Space);
  QTest::keyClick(&panel, Qt::Key_Return);
  QTest::keyClick(&panel, Qt::Key_A);
  EXPECT_EQ(clicked.count(), 3);
}

TEST(SvgPicture, DrawsTheNamedPictureAndNothingForAnUnknownName) {
  TSvgPicture picture;
  picture.setProperty("picture", QStringLiteral("BMP2"));
  EXPECT_EQ(picture.Picture(), "BMP2");
  EXPECT_EQ(picture.sizeHint(), QSize(240, 180));
  picture.resize(120, 200);  // taller than the picture's shape: drawn centred, full width
  const QImage image = Painted(picture);
  EXPECT_FALSE(IsBlank(image));
  EXPECT_TRUE(IsBlank(image.copy(0, 0, 120, 60)));  // above the centred 120×90 picture

  picture.SetPicture(QStringLiteral("NOSUCHPICTURE"));
  EXPECT_EQ(picture.property("picture").toString(), "NOSUCHPICTURE");
  EXPECT_TRUE(IsBlank(Painted(picture)));
}

TEST(EbpGauge, FillsItsBarFromTheBottomInBlueToGreenWithBlackAboveAndNothingWithoutAnEbp) {
  TEbpGauge gauge;
  gauge.resize(24, 180);  // a 1-pixel frame around a 22 × 178 bar
  gauge.SetEbp(80.0);
  EXPECT_EQ(gauge.Ebp(), 80.0);
  const QImage eighty = Painted(gauge);
  // 80 of 110 fills 129.5 of the 178 rows: the black part ends about 49 rows from the top.
  for (const int x : {1, 12, 22}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(eighty.pixel(x, 3), qRgb(0, 0, 0));
    EXPECT_EQ(eighty.pixel(x, 46), qRgb(0, 0, 0));
    const QColor barTop = eighty.pixelColor(x, 53);  // green, 125 of 178 rows above the bottom
    EXPECT_EQ(barTop.red(), 0);
    EXPECT_GT(barTop.green(), 170);
    EXPECT_EQ(barTop.blue(), 175);
    const QColor bottom = eighty.pixelColor(x, 176);  // blue, 2 rows above the bottom
    EXPECT_EQ(bottom.red(), 0);
    EXPECT_LT(bottom.green(), 8);
    EXPECT_EQ(bottom.blue(), 175);
  }

  gauge.SetEbp(150.0);  // beyond the scale's 110: full
  const QColor top = Painted(gauge).pixelColor(12, 2);
  EXPECT_GT(top.green(), 240);
  EXPECT_EQ(top.blue(), 175);

  gauge.SetEbp(0.0);  // none could be formed: the frame only
  const QImage none = Painted(gauge);
  EXPECT_FALSE(IsBlank(none));
  EXPECT_TRUE(IsBlank(none.copy(gauge.contentsRect())));
}

}  // namespace
}  // namespace bextor
