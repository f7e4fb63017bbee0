#include "plot/PlotHelper.h"

#include "project/Project.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace bextor {
namespace {

class Plot : public ::testing::Test {
protected:
  std::unique_ptr<TProject> Project(int box_type) {
    auto project = test::Design(box_type);
    PrepareForShowing(*project);
    return project;
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TPlotHelper plot_{settings_};
};

TEST_F(Plot, RenderingMarkersGridAndInvalidRanges) {
  auto project = Project(btClosed);
  settings_.Plot.Colors.Line0dB = 0x0000FF;  // red
  settings_.Plot.Colors.Line3dB = 0x00FF00;  // green
  QImage image(600, 313, QImage::Format_RGB32);  // 300 rows above the 13 for the labels
  const auto render = [&](int type) {
    plot_.SetPlotType(type);
    QPainter painter(&image);
    plot_.Render(painter, image.size(), {project.get()}, project.get());
  };
  const auto row_has = [&](int y, QRgb color) {
    for (int x = plot_.PlotRect().Left; x < plot_.PlotRect().Right; ++x)
      if (image.pixel(x, y) == color) return true;
    return false;
  };
  project->Signal.Freq = 123.0;
  render(1);
  EXPECT_EQ(project->Signal.Freq, 123.0);  // painting writes nothing into a project
  // −30..6 dB over 300 rows: 0 dB at row 50, −3 dB at row 75.
  EXPECT_EQ(plot_.PlotRect().Bottom, 300);
  EXPECT_TRUE(row_has(50, qRgb(255, 0, 0)));
  EXPECT_TRUE(row_has(75, qRgb(0, 255, 0)));
  settings_.Plot.Limits.GainEnd = -5.0;  // 0 dB outside the range: no 0 dB line
  render(1);
  bool red_anywhere = false;
  for (int y = 0; y < 300; ++y) red_anywhere = red_anywhere || row_has(y, qRgb(255, 0, 0));
  EXPECT_FALSE(red_anywhere);

  settings_.Plot.Limits.FreqEnd = 5.0;  // below the start: an empty plot with a notice
  test::TRecordingSink sink;
  render(1);
  EXPECT_FALSE(plot_.RangeIsValid());
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(Plot, DrawsTheCurveTheEvaluatorComputes) {
  // The helper hands the evaluator the unit the user chose and its own plot rectangle and
  // frequency range, and draws the runs it gets back.
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("edExcursionEnd", 1, qkLength);
  const TPixelRect rect{30, 0, 430, 300};
  auto project = Project(btVented);
  for (int type : {1, 4, 5}) {
    plot_.SetPlotRect(rect);
    plot_.SetPlotType(type);
    plot_.SetProject(project.get());
    TCurveEvaluator curve;
    curve.SetPlotType(type, settings_, ChosenCurveUnits(settings_, type));
    curve.Bind(project.get());
    EXPECT_EQ(plot_.UnitCaption(), curve.UnitCaption()) << "type " << type;
    EXPECT_EQ(plot_.GetValue(45.0), curve.Value(45.0)) << "type " << type;
    EXPECT_EQ(plot_.CurveRuns(), curve.Runs(rect, plot_.XMin(), plot_.XMax())) << "type " << type;
    EXPECT_EQ(plot_.ColumnOfFreq(plot_.FreqAtColumn(200)), 200);
  }
  EXPECT_EQ(plot_.UnitCaption(), "mm peak");
}

TEST_F(Plot, DrawsShownMeasurementsDashedOnTheirPlotTypesOnly) {
  auto project = Project(btClosed);
  project->Color = 0x00FF00;
  constexpr std::int32_t kMeasured = 0xFF00FF;  // magenta, no other line of the plot has it
  TMeasurement impedance;
  impedance.Kind = TMeasurementKind::Impedance;
  impedance.Color = kMeasured;
  project->Measurements.push_back(impedance);
  QImage image(600, 313, QImage::Format_RGB32);
  const auto measured_pixels = [&](int type) {
    plot_.SetPlotType(type);
    // A flat measurement across the plot's frequencies, halfway up its value range.
    const double level = (plot_.YMin() + plot_.YMax()) / 2;
    project->Measurements[0].Curve = std::make_shared<const TMeasuredCurve>(
        TMeasuredCurve{{{plot_.XMin(), level, 0.0}, {plot_.XMax(), level, 0.0}}, false});
    QPainter painter(&image);
    plot_.Render(painter, image.size(), {project.get()}, project.get());
    painter.end();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == QtRgbOf(kMeasured);
    return count;
  };
  const int dashed = measured_pixels(6);
  EXPECT_GT(dashed, 200);  // most of a 540-pixel line, less the dash gaps
  EXPECT_LT(dashed, 500);
  EXPECT_EQ(measured_pixels(1), 0);
  project->Measurements[0].Shown = false;
  EXPECT_EQ(measured_pixels(6), 0);
}

}  // namespace
}  // namespace bextor

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
