// The plot window as a user drives it: the wheel zooms around the cursor, a drag pans, Reset
// view and the settings bring back the settings' ranges, each plot type keeps its view;
// projects without a curve draw nothing and say why; the read-out table holds every curve's
// value and the read-outs reset when what they describe changes.

#include "gui/frame_plot.h"

#include "project/Project.h"
#include "common/NumberFormat.h"
#include "gui/ChangeNotifier.h"
#include "gui/PlotPaintBox.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace bextor {
namespace {

// Fixture with a shown plot frame wired to real settings, a project manager and scripted dialogs
// in temporary folders. Members are built in declaration order, so settings_ comes before manager_
// and frame_, and helper_ can only bind to frame_ because frame_ is declared above it.
class PlotZoom : public ::testing::Test {
protected:
  PlotZoom() {
    // The frame reports read-outs through this callback, and the tests check the labels it last
    // reported. A "-" in both means the read-outs were reset.
    frame_.OnReadout = [this](const QString& frequency, const QString& value) {
      frequency_label_ = frequency;
      value_label_ = value;
    };
    frame_.SetNotifier(notifier_);
    frame_.resize(640, 420);
    frame_.show();
    // Lets the queued show and resize events run before any test sends input, so PlotRect and the
    // paint box have their real size.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Each call adds a new project, makes it the active one and emits projectListChanged so the
  // frame picks it up. The last project opened is therefore the active one, which several tests
  // rely on.
  TProject* Open(int box_type, const std::string& name, std::int32_t color) {
    TProject* project = manager_.AddProject();
    project->Assign(*test::Design(box_type));
    PrepareForShowing(*project);
    project->Name = name;
    project->Color = color;
    manager_.SetActiveProject(project);
    emit notifier_.projectListChanged();
    return project;
  }
  void Wheel(QPointF at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The angle delta is vertical, with 120 per wheel notch. sendEvent delivers it synchronously,
    // so the view has already changed when Wheel returns.
    QWheelEvent event(at, box()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box(), &event);
  }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sent straight to the paint box rather than posted, so press, move and release take effect in
    // call order before the next check.
    QMouseEvent event(type, at, box()->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(box(), &event);
  }
  // Press at `from`, move to `to` in two steps and release.
  void Drag(QPointF from, QPointF to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
    // Move events carry no changing button but keep the held button in buttons, and the release
    // clears it, as a real drag does.
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
  }
  void PressHome() {
    // Home is the keyboard form of Reset view: ResetViewRestoresTheSettingsRanges expects the
    // settings' ranges back after it.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QCoreApplication::sendEvent(box(), &event);
  }
  double ValueOf(const TProject* project, double f) {
    // Reuses the frame's own helper, so it leaves helper_ set to that project; the value matches
    // the table's only if it is computed the same way.
    helper_.SetProject(project);
    return helper_.GetValue(f);
  }
  // Whether the picture has a pixel of colour 0x00BBGGRR.
  bool PictureHas(std::int32_t color) {
    const QImage& image = box()->Bitmap();
    // QImage::pixel returns ARGB, so full alpha is OR-ed in. Only an exact match counts, and a
    // single pixel of that colour is enough.
    const QRgb rgb = QtRgbOf(color) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == rgb) return true;
    return false;
  }
  TPlotPaintBox* box() const { return frame_.PaintBox(); }
  TPlotView SettingsView(int plot_type) {
    // A fresh helper built from the settings alone, so its view is the settings' default for the
    // plot type and no zoom on the frame affects it.
    TPlotHelper plot(settings_);
    plot.SetPlotType(plot_type);
    return plot.View();
  }

  test::TTempFolder documents_, shared_;
  // Pins the decimal separator so formatted values such as the read-out label compare the same on
  // any locale.
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  TProjectManager manager_{settings_};
  test::TScriptedDialogs dialogs_;
  TChangeNotifier notifier_;
  TframePlotWindow frame_{settings_, manager_, dialogs_};
  TPlotHelper& helper_ = frame_.PlotHelper();
  // Last texts passed to OnReadout; cleared by tests before a gesture so that a "-" must come from
  // that gesture.
  QString frequency_label_, value_label_;
};

TEST_F(PlotZoom, TheWheelZoomsTheFrequenciesAroundTheCursor) {
  Open(btVented, "Vented", 0x2080C0);
  // Right is exclusive, so last is the rightmost drawable column; cases also cover the left edge,
  // one to three notches and a half notch.
  const int left = helper_.PlotRect().Left, last = helper_.PlotRect().Right - 1;
  struct TCase {
    int X, Delta;
  } cases[] = {{left, 120}, {150, 120}, {320, -120}, {last, 240}, {200, -360}, {500, 60}};
  for (const auto& [x, delta] : cases) {
    // Each case starts from the settings view, so the spans of the cases do not build on one
    // another.
    frame_.ResetView();
    const TPlotView before = helper_.View();
    const double f = helper_.FreqAtColumn(x);
    Wheel(QPointF(x, 80), delta);
    const TPlotView after = helper_.View();
    // Each notch divides the decade span by 1.25. For example, delta 240 divides it by 1.5625,
    // delta -360 multiplies it by 1.953125, and delta 60 divides it by about 1.118.
    const double expected_span = std::log10(before.XMax / before.XMin) * std::pow(1.25, -delta / 120.0);
    EXPECT_NEAR(std::log10(after.XMax / after.XMin), expected_span, 1e-9) << x << " " << delta;
    // The column under the cursor maps to the same frequency after the zoom: the zoom is anchored
    // at the cursor, not at the centre.
    EXPECT_NEAR(helper_.FreqAtColumn(x) / f, 1.0, 1e-9) << x << " " << delta;
    EXPECT_EQ(after.YMin, before.YMin);
    EXPECT_EQ(after.YMax, before.YMax);
  }
}

TEST_F(PlotZoom, CtrlWheelZoomsTheValuesAroundTheCursor) {
  Open(btVented, "Vented", 0x2080C0);
  const TPlotView before = helper_.View();
  // The value under row 90 before the zoom; after a Ctrl+wheel notch the linear value span shrinks
  // by 1.25 while this value stays under the same row.
  const double at = ValueAtY(before, helper_.PlotRect(), 90);
  Wheel(QPointF(300, 90), 120, Qt::ControlModifier);
  const TPlotView after = helper_.View();
  EXPECT_NEAR(after.YMax - after.YMin, (before.YMax - before.YMin) / 1.25, 1e-9);
  EXPECT_NEAR(ValueAtY(after, helper_.PlotRect(), 90), at, 1e-9);
  EXPECT_EQ(after.XMin, before.XMin);
  EXPECT_EQ(after.XMax, before.XMax);
  // copy() takes a deep copy, because Bitmap returns a reference to the image that the next
  // repaint overwrites.
  const QImage zoomed = box()->Bitmap().copy();
  frame_.ResetView();
  EXPECT_NE(box()->Bitmap(), zoomed);  // the picture follows the view
}

TEST_F(PlotZoom, RightDragAndShiftDragPanButARightClickOpensTheMenu) {
  Open(btVented, "Vented", 0x2080C0);
  const TPixelRect& rect = helper_.PlotRect();
  const std::pair<Qt::MouseButton, Qt::KeyboardModifier> gestures[] = {{Qt::RightButton, Qt::NoModifier},
                                                                         {Qt::LeftButton, Qt::ShiftModifier}};
  for (const auto& [button, modifiers] : gestures) {
    frame_.ResetView();
    frequency_label_.clear();
    const TPlotView before = helper_.View();
    Drag(QPointF(300, 100), QPointF(400, 150), button, modifiers);
    // A 100 by 50 pixel drag is expressed as a fraction of the plot: the width counts the gaps
    // between the first and last column, and the height the rows.
    const TPlotView expected = PanView(before, 100.0 / (rect.Right - rect.Left - 1), 50.0 / (rect.Bottom - rect.Top));
    EXPECT_NEAR(helper_.View().XMin, expected.XMin, 1e-9);
    EXPECT_NEAR(helper_.View().XMax, expected.XMax, 1e-9);
    EXPECT_NEAR(helper_.View().YMin, expected.YMin, 1e-9);
    EXPECT_EQ(frequency_label_, "-");  // panning reads nothing out: the read-outs reset
    EXPECT_FALSE(frame_.ContextMenu()->isVisible());
  }
  const TPlotView panned = helper_.View();
  // Press and release one pixel apart count as a click, not a drag: the menu opens with Legend and
  // Reset view, and the view stays where the pans left it.
  Mouse(QEvent::MouseButtonPress, QPointF(300, 100), Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, QPointF(301, 100), Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(frame_.ContextMenu()->isVisible());
  EXPECT_TRUE(frame_.ContextMenu()->actions().contains(frame_.LegendAction()));
  EXPECT_TRUE(frame_.ContextMenu()->actions().contains(frame_.ResetViewAction()));
  EXPECT_EQ(helper_.View(), panned);
  frame_.ContextMenu()->hide();
}

TEST_F(PlotZoom, ResetViewRestoresTheSettingsRanges) {
  Open(btVented, "Vented", 0x2080C0);
  frame_.SetPlotType(2);
  const TPlotView settings{settings_.Plot.Limits.FreqStart(), settings_.Plot.Limits.FreqEnd, settings_.Plot.Limits.SPLStart,
                           settings_.Plot.Limits.SPLEnd};
  ASSERT_EQ(helper_.View(), settings);
  // Round 0 resets with the Home key and round 1 with the menu action. Each round first moves both
  // axes away, and the ASSERT checks that they really moved.
  for (int way = 0; way < 2; ++way) {
    Wheel(QPointF(250, 60), 240);
    Wheel(QPointF(250, 60), 120, Qt::ControlModifier);
    Drag(QPointF(200, 100), QPointF(260, 90), Qt::RightButton);
    ASSERT_NE(helper_.View(), settings);
    if (way == 0) PressHome();
    else frame_.ResetViewAction()->trigger();
    EXPECT_EQ(helper_.View(), settings) << way;
  }
}

TEST_F(PlotZoom, EachPlotTypeKeepsItsViewUntilTheSettingsChange) {
  Open(btVented, "Vented", 0x2080C0);
  frame_.SetPlotType(2);
  Wheel(QPointF(250, 60), 120);
  const TPlotView spl = helper_.View();
  // A plot type not zoomed yet shows the settings' ranges, while type 2 keeps its own zoomed view
  // for later.
  frame_.SetPlotType(6);
  EXPECT_EQ(helper_.View(), SettingsView(6));
  Wheel(QPointF(400, 60), -240, Qt::ControlModifier);
  const TPlotView impedance = helper_.View();
  frame_.SetPlotType(2);
  EXPECT_EQ(helper_.View(), spl);
  frame_.SetPlotType(6);
  EXPECT_EQ(helper_.View(), impedance);
  // A settings change drops the kept views of every type: type 6 takes the new impedance end of 77
  // as YMax, and type 2 returns to its settings view.
  settings_.Plot.Limits.ImpedanceEnd = 77.0;
  emit notifier_.settingsChanged();
  EXPECT_EQ(helper_.View(), SettingsView(6));
  EXPECT_EQ(helper_.View().YMax, 77.0);
  frame_.SetPlotType(2);
  EXPECT_EQ(helper_.View(), SettingsView(2));
}

TEST_F(PlotZoom, ProjectsWithoutACurveDrawNothingAndSayWhy) {
  constexpr std::int32_t kGood = 0x2080C0, kClosed = 0x30A010, kBroken = 0x9020F0;
  Open(btVented, "Vented W200", kGood);
  Open(btClosed, "Closed box H200", kClosed);
  TProject* broken = Open(btVented, "Vented box 3", kBroken);
  // A rear volume of 0 makes this project fail validation instead of drawing.
  broken->Box.Vr = 0.0;
  frame_.SetPlotType(11);  // rear port gain: no rear port in a closed box
  frame_.RepaintPlot();
  // One notice per project without a curve, listed here in the order the projects were opened. The
  // good project draws and the other two leave no pixel of their colour.
  EXPECT_EQ(helper_.Notices(), (std::vector<std::string>{"Rear port - Gain: not applicable to Closed box H200",
                                                         "Vented box 3: rear volume must be greater than 0"}));
  EXPECT_TRUE(PictureHas(kGood));
  EXPECT_FALSE(PictureHas(kClosed));
  EXPECT_FALSE(PictureHas(kBroken));
  // The legend is switched on so that both the legend and the read-out table are laid out and can
  // be checked against the notices' area.
  frame_.LegendAction()->setChecked(true);
  Mouse(QEvent::MouseButtonPress, QPointF(300, 50), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(value_label_, "-");  // the active project has no curve to read, not a 0
  // Only the good project has a value at this column, so the table holds a single row.
  ASSERT_EQ(frame_.ReadoutRows().size(), 1u);
  box()->repaint();
  EXPECT_FALSE(frame_.LegendRect().isEmpty());
  EXPECT_FALSE(frame_.ReadoutRect().intersects(helper_.NoticesRect()));
  EXPECT_FALSE(frame_.LegendRect().intersects(helper_.NoticesRect()));

  broken->Box.Vr = 0.05;  // mended: drawn again after the edit
  emit notifier_.projectEdited(broken);
  // After the edit only the closed box still has a notice; on plot type 2 it has a curve too, so
  // the list empties.
  EXPECT_EQ(helper_.Notices(), std::vector<std::string>{"Rear port - Gain: not applicable to Closed box H200"});
  EXPECT_TRUE(PictureHas(kBroken));
  frame_.SetPlotType(2);
  frame_.RepaintPlot();
  EXPECT_TRUE(helper_.Notices().empty());
  EXPECT_TRUE(PictureHas(kClosed));
}

TEST_F(PlotZoom, TheReadoutTableHoldsEveryDrawnCurvesValue) {
  const TProject* closed = Open(btClosed, "Closed", 0x30A010);
  const TProject* bandpass = Open(btBandpass4, "Bandpass", 0x9020F0);
  // A hidden project gets no row, so three projects are expected, in the order they were opened.
  Open(btClosed, "Hidden", 0x123456)->Visible = false;
  const TProject* vented = Open(btVented, "Vented", 0x2080C0);
  frame_.SetPlotType(2);
  frame_.RepaintPlot();
  // Columns near the left edge, in the middle and on the right, so the frequency of each row is
  // checked across the axis.
  for (int x : {helper_.PlotRect().Left + 3, 222, 480}) {
    Mouse(QEvent::MouseButtonPress, QPointF(x, 50), Qt::LeftButton, Qt::LeftButton);
    const double f = helper_.FreqAtColumn(x);
    const auto& rows = frame_.ReadoutRows();
    ASSERT_EQ(rows.size(), 3u);
    const TProject* projects[] = {closed, bandpass, vented};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i].Name.toStdString(), projects[i]->Name);
      EXPECT_EQ(rows[i].Color, QColor::fromRgb(QtRgbOf(projects[i]->Color)));
      // Exact equality: the table must hold the same number the helper computes for that project
      // at the clicked frequency.
      EXPECT_EQ(rows[i].Value, ValueOf(projects[i], f)) << x;
    }
    // The last opened project, vented, is the active one; its value is shown with three decimals
    // and " dB".
    EXPECT_EQ(value_label_, QString::fromStdString(FixedText(rows[2].Value, 3)) + " dB");  // the active one
    Mouse(QEvent::MouseButtonRelease, QPointF(x, 50), Qt::LeftButton, Qt::NoButton);
  }
  box()->repaint();
  EXPECT_FALSE(frame_.ReadoutRect().isEmpty());
  // The table must fit wholly inside the paint box, not only be non-empty.
  EXPECT_TRUE(QRect(QPoint(0, 0), box()->size()).contains(frame_.ReadoutRect()));
}

TEST_F(PlotZoom, ReadoutsResetWhenThePlotTypeTheActiveProjectOrRelativeModeChanges) {
  TProject* closed = Open(btClosed, "Closed", 0x30A010);
  Open(btVented, "Vented", 0x2080C0);
  // ASSERT in a lambda only returns from the lambda, so a failed read is recorded and the test
  // goes on.
  const auto read = [&] {
    Mouse(QEvent::MouseButtonPress, QPointF(300, 50), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(300, 50), Qt::LeftButton, Qt::NoButton);
    ASSERT_NE(value_label_, "-");
    ASSERT_FALSE(frame_.ReadoutRows().empty());
  };
  const auto expect_reset = [&](const char* what) {
    EXPECT_EQ(frequency_label_, "-") << what;
    EXPECT_EQ(value_label_, "-") << what;
    EXPECT_TRUE(frame_.ReadoutRows().empty()) << what;
  };
  read();
  frame_.SetPlotType(6);
  expect_reset("plot type");
  read();
  manager_.SetActiveProject(closed);
  emit notifier_.activeProjectChanged();
  expect_reset("active project");
  read();
  // A double-click turns relative mode on and, like the other changes, resets the read-outs.
  Mouse(QEvent::MouseButtonDblClick, QPointF(300, 50), Qt::LeftButton, Qt::LeftButton);
  ASSERT_TRUE(helper_.Relative());
  expect_reset("relative on");
  Mouse(QEvent::MouseMove, QPointF(350, 50), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(value_label_.contains(" rel ")) << value_label_.toStdString();
  // In relative mode a row holds the value at the cursor minus the value at the reference
  // frequency; row 0 is the closed box, opened first.
  const double closed_relative = ValueOf(closed, helper_.FreqAtColumn(350)) - ValueOf(closed, helper_.ReferenceFrequency());
  EXPECT_NEAR(frame_.ReadoutRows()[0].Value, closed_relative, 1e-12);
  Mouse(QEvent::MouseButtonDblClick, QPointF(350, 50), Qt::LeftButton, Qt::LeftButton);
  ASSERT_FALSE(helper_.Relative());
  expect_reset("relative off");
}

TEST_F(PlotZoom, ReadoutsResetWhenWhatThePlotShowsChanges) {
  TProject* closed = Open(btClosed, "Closed", 0x30A010);
  TProject* vented = Open(btVented, "Vented", 0x2080C0);
  frame_.SetPlotType(6);
  const auto read = [&] {
    Mouse(QEvent::MouseButtonPress, QPointF(300, 50), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(300, 50), Qt::LeftButton, Qt::NoButton);
    ASSERT_NE(value_label_, "-");
    // Two visible projects give two rows before every change.
    ASSERT_EQ(frame_.ReadoutRows().size(), 2u);
  };
  // The visibility change hides the project and shows it again, so the next read still finds two
  // rows.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"edit", [&] { vented->Box.Vr *= 0.5; emit notifier_.projectEdited(vented); }},
      {"visibility", [&] { closed->Visible = false; emit notifier_.projectEdited(closed); closed->Visible = true; }},
      {"project list", [&] { emit notifier_.projectListChanged(); }},
      {"settings", [&] { emit notifier_.settingsChanged(); }},
      {"wheel", [&] { Wheel(QPointF(250, 60), 120); }},
      {"ctrl+wheel", [&] { Wheel(QPointF(250, 60), 120, Qt::ControlModifier); }},
      {"pan", [&] { Drag(QPointF(200, 100), QPointF(260, 90), Qt::RightButton); }},
      {"reset view", [&] { PressHome(); }},
  };
  for (const auto& [what, change] : changes) {
    // Reading first makes each reset come from that one change, not from the one before it.
    read();
    change();
    EXPECT_EQ(frequency_label_, "-") << what;
    EXPECT_EQ(value_label_, "-") << what;
    EXPECT_TRUE(frame_.ReadoutRows().empty()) << what;
  }
}

TEST_F(PlotZoom, TheTableReadsTheOtherCurvesWhenTheActiveProjectHasNone) {
  Open(btClosed, "Closed", 0x30A010);
  Open(btVented, "Vented", 0x2080C0);
  TProject* broken = Open(btVented, "Broken", 0x9020F0);
  broken->Box.Vr = 0.0;
  for (int type : {2, 6}) {
    frame_.SetPlotType(type);
    frame_.RepaintPlot();
    // The broken project is the active one and has no curve in either plot type.
    ASSERT_EQ(helper_.Notices(), std::vector<std::string>{"Broken: rear volume must be greater than 0"});
    for (int x : {300, 420}) {
      Mouse(QEvent::MouseButtonPress, QPointF(x, 50), Qt::LeftButton, Qt::LeftButton);
      Mouse(QEvent::MouseMove, QPointF(x + 5, 50), Qt::NoButton, Qt::LeftButton);
      // The active project has no value to show, but the frequency is still read and the table
      // lists the other two curves.
      EXPECT_EQ(value_label_, "-") << type;
      EXPECT_NE(frequency_label_, "-") << type;
      ASSERT_EQ(frame_.ReadoutRows().size(), 2u) << type;
      EXPECT_EQ(frame_.ReadoutRows()[0].Name, "Closed");
      EXPECT_EQ(frame_.ReadoutRows()[1].Name, "Vented");
      Mouse(QEvent::MouseButtonRelease, QPointF(x + 5, 50), Qt::LeftButton, Qt::NoButton);
      box()->repaint();
      EXPECT_FALSE(frame_.ReadoutRect().isEmpty()) << type;
    }
  }
}

}  // namespace
}  // namespace bextor
