// The plot's view maths (zoom around an anchor, pan, limits, memory per plot type), the
// placement of labels and boxes, and the notice of a project that draws no curve.

#include "plot/CurveNotice.h"
#include "plot/LabelLayout.h"
#include "plot/PlotView.h"

#include "project/Project.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bextor {
namespace {

// kSpl spans a frequency ratio of 500 / 10 = 50 and values 50..110. The fields go XMin, XMax,
// YMin, YMax.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const TPlotView kSpl{10.0, 500.0, 50.0, 110.0};

// The conditions every view must keep after any number of zooms: finite bounds, a positive XMin
// and non-empty spans.
bool Usable(const TPlotView& v) {
  return std::isfinite(v.XMin) && std::isfinite(v.XMax) && v.XMin > 0.0 && v.XMax > v.XMin && std::isfinite(v.YMin) &&
         std::isfinite(v.YMax) && v.YMax > v.YMin;
}

// Where `f` lies along the logarithmic axis of `view`, 0 at XMin and 1 at XMax.
double Share(const TPlotView& view, double f) {
  // In kSpl, f = sqrt(10 × 500) ≈ 70.7 gives log10(7.07) / log10(50) = 0.5.
  return std::log10(f / view.XMin) / std::log10(view.XMax / view.XMin);
}

TEST(PlotView, FrequencyZoomKeepsTheAnchorWhereItWas) {
  struct TCase {
    double Anchor, Factor;
  } cases[] = {{10.0, 0.8}, {37.0, 0.8}, {100.0, 0.5}, {499.0, 1.25}, {22.0, 2.0}, {1000.0, 0.8}};
  // A factor below 1 narrows the log span and above 1 widens it. Anchors at the edges or outside
  // the view, as 1000 Hz is, must stay at the same share.
  for (const auto& [anchor, factor] : cases) {
    const TPlotView zoomed = ZoomFrequency(kSpl, anchor, factor);
    EXPECT_NEAR(Share(zoomed, anchor), Share(kSpl, anchor), 1e-12) << anchor << " x" << factor;
    // With factor 0.8 the log span shrinks from log10 50 ≈ 1.699 to 1.359, a ratio of about 22.9.
    EXPECT_NEAR(std::log10(zoomed.XMax / zoomed.XMin), factor * std::log10(50.0), 1e-12);
    EXPECT_EQ(zoomed.YMin, kSpl.YMin);
    EXPECT_EQ(zoomed.YMax, kSpl.YMax);
  }
}

TEST(PlotView, ZoomStaysWithinSaneLimits) {
  TPlotView view = kSpl;
  // 200 halvings would collapse the range, but the ratio stops at 1.01.
  for (int i = 0; i < 200; ++i) view = ZoomFrequency(view, 63.0, 0.5);
  EXPECT_TRUE(Usable(view));
  EXPECT_NEAR(view.XMax / view.XMin, 1.01, 1e-9);  // never an empty range
  // Widening threefold 200 times runs into both bounds, 0.001 Hz and 1e9 Hz.
  for (int i = 0; i < 200; ++i) view = ZoomFrequency(view, 1.0, 3.0);
  EXPECT_GE(view.XMin, 0.001 * (1 - 1e-12));  // never at or below 0
  EXPECT_LE(view.XMax, 1e9 * (1 + 1e-12));
  // Narrowing stops at a value span of 0.01, and widening at 1e12.
  for (int i = 0; i < 200; ++i) view = ZoomValue(view, 80.0, 0.1);
  EXPECT_TRUE(Usable(view));
  EXPECT_NEAR(view.YMax - view.YMin, 0.01, 1e-12);  // the value labels stay distinct
  for (int i = 0; i < 200; ++i) view = ZoomValue(view, 80.0, 10.0);
  EXPECT_TRUE(Usable(view));
  EXPECT_LE(view.YMax - view.YMin, 1e12 * (1 + 1e-12));
  // Nothing that is not a number gets in.
  for (double bad : {kNaN, 0.0, -1.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(ZoomFrequency(kSpl, bad, 0.5), kSpl) << bad;
    EXPECT_EQ(ZoomFrequency(kSpl, 100.0, bad), kSpl) << bad;
    EXPECT_EQ(ZoomValue(kSpl, 80.0, bad), kSpl) << bad;
  }
  EXPECT_EQ(ZoomValue(kSpl, kNaN, 0.5), kSpl);
  EXPECT_EQ(PanView(kSpl, kNaN, 0.0), kSpl);
  // A view whose frequency span is already empty comes back unchanged.
  const TPlotView broken{10.0, 10.0, 0.0, 1.0};
  EXPECT_EQ(ZoomFrequency(broken, 10.0, 0.5), broken);
}

TEST(PlotView, ValueZoomKeepsTheAnchorAndPanMovesByShares) {
  // 95 lies at share (95 - 50) / 60 = 0.75 of kSpl. With half the span, 30, YMin becomes 95 - 22.5
  // = 72.5.
  const TPlotView zoomed = ZoomValue(kSpl, 95.0, 0.5);
  EXPECT_DOUBLE_EQ(zoomed.YMax - zoomed.YMin, 30.0);
  EXPECT_DOUBLE_EQ((95.0 - zoomed.YMin) / 30.0, (95.0 - 50.0) / 60.0);
  EXPECT_EQ(zoomed.XMin, kSpl.XMin);

  // Half the log span shifts XMin down by sqrt(50), to about 1.414 Hz. A quarter of 60 raises the
  // values by 15, to 65..125.
  const TPlotView panned = PanView(kSpl, 0.5, 0.25);  // dragged right by half, down by a quarter
  EXPECT_NEAR(panned.XMax / panned.XMin, 50.0, 1e-9);
  EXPECT_NEAR(panned.XMin, 10.0 / std::sqrt(50.0), 1e-9);
  EXPECT_DOUBLE_EQ(panned.YMin, 65.0);
  EXPECT_DOUBLE_EQ(panned.YMax, 125.0);
  // A drag of 1000 spans stops at the 0.001 Hz bound and keeps the ratio of 50.
  const TPlotView far = PanView(kSpl, 1000.0, 0.0);  // the axis ends at 0.001 Hz
  EXPECT_NEAR(far.XMin, 0.001, 1e-12);
  EXPECT_NEAR(far.XMax / far.XMin, 50.0, 1e-9);
}

TEST(PlotView, PixelsToFrequenciesAndValues) {
  // Column 280 lies halfway between columns 30 and 530, so it gives sqrt(10 × 500). Row 0 holds
  // YMax, row 300 YMin, and row 150 their middle, 80.
  const TPixelRect rect{30, 0, 531, 300};  // XMax at column 530, as TFrequencyAxis has it
  EXPECT_DOUBLE_EQ(FrequencyAtX(kSpl, rect, 30), 10.0);
  EXPECT_NEAR(FrequencyAtX(kSpl, rect, 530), 500.0, 1e-9);
  EXPECT_NEAR(FrequencyAtX(kSpl, rect, 280), std::sqrt(5000.0), 1e-9);
  EXPECT_DOUBLE_EQ(FrequencyAtX(kSpl, rect, 280), TFrequencyAxis(rect, 10.0, 500.0).FreqAtColumn(280));
  EXPECT_DOUBLE_EQ(ValueAtY(kSpl, rect, 0), 110.0);
  EXPECT_DOUBLE_EQ(ValueAtY(kSpl, rect, 300), 50.0);
  EXPECT_DOUBLE_EQ(ValueAtY(kSpl, rect, 150), 80.0);
}

TEST(PlotView, EachPlotTypeKeepsItsView) {
  // Views are kept per plot type number. Forget drops one type, Clear drops them all.
  TPlotViews views;
  EXPECT_FALSE(views.Find(2));
  views.Remember(2, kSpl);
  views.Remember(6, {20.0, 200.0, 0.0, 40.0});
  EXPECT_EQ(views.Find(2), kSpl);
  EXPECT_EQ(views.Find(6)->XMin, 20.0);
  views.Forget(2);
  EXPECT_FALSE(views.Find(2));
  views.Clear();
  EXPECT_FALSE(views.Find(6));
}

// Room is 100×20. KeepLabels returns one flag per input label, in input order.
TEST(LabelLayout, LabelsAreKeptByPriorityWhileTheyFitAndKeepTheirDistance) {
  const QRect room(0, 0, 100, 20);
  const std::vector<TLabelBox> labels = {
      {QRect(0, 0, 20, 10), 1},   // overlaps the next, which comes first by priority
      {QRect(15, 0, 20, 10), 0},
      {QRect(37, 0, 10, 10), 1},  // 2 pixels from the second: too close for a gap of 3
      {QRect(50, 0, 10, 10), 1},
      {QRect(95, 0, 10, 10), 0},  // leaves the room
      {QRect(70, 5, 0, 0), 0},    // empty
  };
  // Priority 0 is placed before 1, so the second label wins over the first. The second ends at
  // column 34 and the third starts at 37, two free columns apart, so it is dropped with a gap of
  // 3. The fifth reaches column 104, outside the room. The empty one is never kept.
  EXPECT_EQ(KeepLabels(labels, room, 3), (std::vector<bool>{false, true, false, true, false, false}));
  // With no gap required, the third label stays.
  EXPECT_EQ(KeepLabels(labels, room, 0), (std::vector<bool>{false, true, true, true, false, false}));
}

TEST(LabelLayout, BoxesGoWhereTheyHideTheFewestPoints) {
  const QRect area(0, 0, 400, 300);
  const QSize size(100, 50);
  // Right: 400 - 6 - 100 = 294, top at the 6-pixel margin. Bottom: 300 - 6 - 50 = 244.
  EXPECT_EQ(CornerBox(TCorner::TopRight, size, area, 6), QRect(294, 6, 100, 50));
  EXPECT_EQ(CornerBox(TCorner::BottomLeft, size, area, 6), QRect(6, 244, 100, 50));
  std::vector<QPointF> points;
  EXPECT_EQ(LeastCoveredCorner(size, area, 6, points), TCorner::TopRight);  // ties: top right first
  // Each corner except the bottom left now covers one point, so the bottom left wins.
  points = {{350, 20}, {50, 20}, {350, 280}};
  EXPECT_EQ(LeastCoveredCorner(size, area, 6, points), TCorner::BottomLeft);
  // The bottom left now covers two points. The other three tie at one, and the top right comes
  // first among them.
  points.emplace_back(50, 280);
  points.emplace_back(51, 280);
  EXPECT_EQ(LeastCoveredCorner(size, area, 6, points), TCorner::TopRight);
  // With the top right excluded, the top left comes before the bottom right in a tie.
  EXPECT_EQ(LeastCoveredCorner(size, area, 6, points, {TCorner::TopRight}), TCorner::TopLeft);
}

class Notice : public ::testing::Test {
protected:
  // The project is prepared for showing before it gets its name, so the notices below quote
  // `name`.
  std::unique_ptr<TProject> Project(int box_type, const std::string& name) {
    auto project = test::Design(box_type);
    PrepareForShowing(*project);
    project->Name = name;
    return project;
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
};

TEST_F(Notice, NamesThePlotTypeOrTheProjectAndTheCoresReason) {
  auto closed = Project(btClosed, "Closed box H200");
  // An empty notice means the curve can be drawn.
  EXPECT_EQ(CurveNotice(settings_, 2, *closed), "");
  // A type that does not fit the box is named with the project: "<type name>: not applicable to
  // <project name>".
  EXPECT_EQ(CurveNotice(settings_, 10, *closed), "Front port - Air velocity: not applicable to Closed box H200");
  EXPECT_EQ(CurveNotice(settings_, 17, *closed), "");  // the filter types apply to every box

  auto vented = Project(btVented, "Vented box 3");
  vented->Box.Vr = 0.0;
  const double fs = vented->Driver.Data.Fs;
  // A design the core rejects gets "<project name>: <core's reason>".
  EXPECT_EQ(CurveNotice(settings_, 2, *vented), "Vented box 3: rear volume must be greater than 0");
  EXPECT_EQ(vented->Driver.Data.Fs, fs);  // the project itself is not simulated

  auto no_sd = Project(btClosed, "Sealed");
  no_sd->Driver.Data.Sd = 0.0;
  no_sd->Driver.Data.BL = 0.0;
  const std::string excursion = CurveNotice(settings_, 5, *no_sd);
  // rfind at position 0 tests only for the prefix, since the core's wording of the reason is not
  // fixed here.
  EXPECT_EQ(excursion.rfind("Sealed: ", 0), 0u) << excursion;
}

}  // namespace
}  // namespace bextor
