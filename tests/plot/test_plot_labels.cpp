// The plot's axis labels over every plot type, picture size and some zoomed views: none
// overlaps another, each lies inside the picture, values stay in the left margin clear of
// the frame and frequencies below the plot area.

#include "plot/PlotHelper.h"
#include "plot/PlotView.h"

#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bextor {
namespace {

// Members are built in declaration order. The temporary folder must come before the settings that
// live in it, and the settings before the plot helper that reads them.
class PlotLabels : public ::testing::Test {
protected:
  // Draws the empty plot of `size` (on a small image: only the labels' places matter).
  void Render(QSize size) {
    // The painter draws onto an 8×8 image whatever `size` is. The layout comes from the `size`
    // passed to Render, so even a 3840×2160 picture needs no large image.
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    plot_.Render(painter, size, {}, nullptr);
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TPlotHelper plot_{settings_};
};

TEST_F(PlotLabels, NeverOverlapAndStayInTheirRoom) {
  // 9 widths × 8 heights × 21 types × 3 views make 4536 layouts. The sizes run from far too small
  // to 4K.
  const int widths[] = {60, 170, 333, 480, 641, 1000, 1600, 2560, 3840};
  const int heights[] = {40, 97, 150, 237, 400, 613, 1080, 2160};
  int drawn = 0;
  for (int type = 1; type <= 21; ++type) {
    plot_.SetPlotType(type);
    const TPlotView settings_view = plot_.View();
    // Three views per type: the type's own; one narrowed to 0.013 of its value span at YMin and
    // then to 0.37 of its log frequency span at 40 Hz; and one widened fourfold in log frequency
    // at 1000 Hz.
    const TPlotView views[] = {settings_view, ZoomFrequency(ZoomValue(settings_view, settings_view.YMin, 0.013), 40.0, 0.37),
                               ZoomFrequency(settings_view, 1000.0, 4.0)};
    for (const TPlotView& view : views) {
      plot_.SetView(view);
      for (int w : widths) {
        for (int h : heights) {
          Render({w, h});
          const QRect picture(0, 0, w, h);
          // Labels() describes the picture of the last Render, so it is read right after each
          // call.
          const auto& labels = plot_.Labels();
          drawn += static_cast<int>(labels.size());
          // The message text is built only when an assertion fails and prints it.
          const auto where = [&] {
            return "type " + std::to_string(type) + " at " + std::to_string(w) + "x" + std::to_string(h);
          };
          for (std::size_t i = 0; i < labels.size(); ++i) {
            const QRect& rect = labels[i].Rect;
            ASSERT_TRUE(picture.contains(rect)) << labels[i].Text << ", " << where();
            // A label is either on or below the plot's bottom edge (a frequency) or ends at least
            // two columns left of the frame (a value). A right edge at Left - 1 would touch the
            // frame line.
            const bool below = rect.top() >= plot_.PlotRect().Bottom;
            const bool left_of_frame = rect.right() < plot_.PlotRect().Left - 1;
            ASSERT_TRUE(below || left_of_frame) << labels[i].Text << " touches the plot area, " << where();
            // j starts after i, so each pair is checked once.
            for (std::size_t j = i + 1; j < labels.size(); ++j)
              ASSERT_FALSE(rect.intersects(labels[j].Rect)) << labels[i].Text << " and " << labels[j].Text << ", " << where();
          }
        }
      }
    }
  }
  // Across 4536 pictures, more than 10000 labels means more than two per picture on average.
  EXPECT_GT(drawn, 10000);  // the check saw labels, not empty pictures
}

TEST_F(PlotLabels, SmallValuesKeepTheirLabelsInAWiderMargin) {
  plot_.SetPlotType(5);  // cone excursion in m: labels such as "0.025"
  Render({1000, 600});
  int values = 0;
  for (const auto& label : plot_.Labels())
    if (label.Rect.top() < plot_.PlotRect().Bottom) ++values;
  EXPECT_GE(values, 4);
  plot_.SetPlotType(2);  // SPL: the margin of "-180"
  Render({1000, 600});
  // The same helper lays out SPL right after the wide excursion labels. Its margin must shrink
  // back under 40 pixels, not keep the width it had for type 5.
  EXPECT_LT(plot_.PlotRect().Left, 40);
}

TEST_F(PlotLabels, FrequencyLabelsThinOutInANarrowPicture) {
  plot_.SetPlotType(2);
  Render({1600, 400});
  const std::size_t wide = plot_.Labels().size();
  Render({170, 400});
  std::vector<std::string> narrow;
  for (const auto& label : plot_.Labels())
    if (label.Rect.top() >= plot_.PlotRect().Bottom) narrow.push_back(label.Text);
  EXPECT_LT(narrow.size(), 6u);
  EXPECT_LT(plot_.Labels().size(), wide);
  // Even when fewer than six frequency labels fit, "100" must be among them.
  EXPECT_NE(std::find(narrow.begin(), narrow.end(), "100"), narrow.end());  // powers of ten first
}

TEST_F(PlotLabels, ANarrowFrequencyViewHasFinerGridLinesAndLabels) {
  // Each case gives a frequency range with the grid lines and label texts it must produce.
  const struct {
    double XMin, XMax;
    std::vector<double> Lines;
    std::vector<std::string> Labels;
  } cases[] = {
      {35.5, 80.3, {40, 50, 60, 70, 80}, {"40", "50", "60", "70", "80"}},
      {45.0, 55.0, {46, 48, 50, 52, 54}, {"46", "48", "50", "52", "54"}},
      {70.0, 70.35, {70.0, 70.1, 70.2, 70.3}, {"70", "70.1", "70.2", "70.3"}},
      {1200.0, 1300.0, {1200, 1220, 1240, 1260, 1280}, {"1.2k", "1.22k", "1.24k", "1.26k", "1.28k"}},
      {32.0, 99.0, {40, 50, 60, 70, 80, 90}, {"40", "50", "60", "70", "80", "90"}},
      {99.5, 350.0, {100, 150, 200, 250, 300}, {"100", "150", "200", "250", "300"}},
      {9.9, 250.0, FrequencyGridLines(9.9, 250.0), {"10", "20", "50", "100", "200"}},  // the usual kind
  };
  // For instance 45..55 Hz spans only 10 Hz and gets lines every 2 Hz. 70..70.35 gets lines every
  // 0.1 Hz. At 1200..1300 the 20 Hz steps are written with "k", as in "1.22k".
  for (const auto& c : cases) {
    const std::vector<double> lines = ViewFrequencyGridLines(c.XMin, c.XMax);
    ASSERT_EQ(lines.size(), c.Lines.size()) << c.XMin;
    // Values such as 70.1 have no exact double, so the lines are compared within 1e-9.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(lines[i], c.Lines[i], 1e-9) << c.XMin;
    std::vector<std::string> texts;
    for (const auto& label : ViewFrequencyLabels(c.XMin, c.XMax)) texts.push_back(label.Text);
    EXPECT_EQ(texts, c.Labels) << c.XMin;
  }
}

TEST_F(PlotLabels, TheSettingsRangesKeepTheirGridAndLabels) {
  // For the settings' own range and other wide ranges, the view functions must give exactly the
  // plain grid and labels. The finer steps belong to narrow ranges only.
  const std::pair<double, double> ranges[] = {{settings_.Plot.Limits.FreqStart(), settings_.Plot.Limits.FreqEnd},
                                              {20.0, 20000.0}, {10.0, 100.0}, {1.0, 1e5}, {5.0, 200.0}};
  for (const auto& [xmin, xmax] : ranges) {
    EXPECT_EQ(ViewFrequencyGridLines(xmin, xmax), FrequencyGridLines(xmin, xmax)) << xmin << " " << xmax;
    std::vector<std::string> view_texts, texts;
    for (const auto& label : ViewFrequencyLabels(xmin, xmax)) view_texts.push_back(label.Text);
    for (const auto& label : FrequencyLabels(xmin, xmax)) texts.push_back(label.Text);
    EXPECT_EQ(view_texts, texts) << xmin << " " << xmax;
  }
}

TEST_F(PlotLabels, ZoomedFarInTheLabelsStayDistinct) {
  for (int type : {2, 6}) {
    plot_.SetPlotType(type);
    TPlotView view = plot_.View();
    // The small offset keeps the value anchor off any round grid value.
    const double middle = (view.YMin + view.YMax) / 2 + 0.0123456;
    for (int i = 0; i < 80; ++i) {
      // Each step narrows both axes to 0.8 of their span. After 80 steps that is 0.8^80 ≈ 1.8e-8,
      // so the later steps run at the zoom limits.
      view = ZoomFrequency(ZoomValue(view, middle, 1 / 1.25), 63.0, 1 / 1.25);
      plot_.SetView(view);
      for (QSize size : {QSize(640, 420), QSize(1600, 1200)}) {
        Render(size);
        std::vector<std::string> below, left;
        for (const auto& label : plot_.Labels())
          (label.Rect.top() >= plot_.PlotRect().Bottom ? below : left).push_back(label.Text);
        EXPECT_GE(below.size(), 2u) << type << " " << i;
        EXPECT_GE(left.size(), 2u) << type << " " << i;
        // Sorting puts equal texts next to each other, so adjacent_find catches two labels that
        // would read the same after rounding.
        for (const auto* texts : {&below, &left}) {
          std::vector<std::string> sorted = *texts;
          std::sort(sorted.begin(), sorted.end());
          EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << type << " " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bextor
