// The plot window's mouse: the cross-hair read-out of the active curve, relative read-out
// and the tone frequency while dragging; and what the simulation derives while it paints.

#include "gui/frame_plot.h"

#include "project/Project.h"
#include "common/NumberFormat.h"
#include "gui/ChangeNotifier.h"
#include "gui/PlotPaintBox.h"
#include "settings/Settings.h"
#include "simulation/BoxMath.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>

namespace bextor {
namespace {

// Expected labels go through the same fixed-decimal formatter, so they match the frame's text to
// the digit.
QString Fixed(double value, int decimals) { return QString::fromStdString(FixedText(value, decimals)); }

// A plot frame whose callbacks keep the last read-out labels, count the read-outs and store the
// last tone frequency, so tests can see what each mouse event produced.
class PlotWindow : public ::testing::Test {
protected:
  PlotWindow() {
    frame_.OnReadout = [this](const QString& frequency, const QString& value) {
      frequency_label_ = frequency;
      value_label_ = value;
      ++readouts_;
    };
    frame_.OnCursorFrequency = [this](double frequency) { tone_ = frequency; };
    frame_.resize(640, 420);
    frame_.show();
    // A few event-loop passes let the show and resize finish before a test paints or clicks.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void OpenVentedBox() {
    // The project added last is the active one, whose curve the read-outs use.
    manager_.AddProject()->Assign(*test::Design(btVented));
    frame_.RepaintPlot();
  }
  void Mouse(QEvent::Type type, int x, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A move carries no button of its own; presses and double clicks report Left, while buttons is
    // the set held down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const QPointF position(x, 50);
    QMouseEvent event(type, position, frame_.PaintBox()->mapToGlobal(position), button, buttons, modifiers);
    // sendEvent delivers the event at once, so its results can be checked on the next line.
    QCoreApplication::sendEvent(frame_.PaintBox(), &event);
  }
  void Click(int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, x, Qt::LeftButton, modifiers);
  }
  // The shared helper is pointed at the active project before it is read.
  double ValueAt(double f) {
    helper_.SetProject(manager_.ActiveProject());
    return helper_.GetValue(f);
  }

  test::TTempFolder documents_, shared_;
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  TProjectManager manager_{settings_};
  test::TScriptedDialogs dialogs_;
  TframePlotWindow frame_{settings_, manager_, dialogs_};
  TPlotHelper& helper_ = frame_.PlotHelper();
  QString frequency_label_, value_label_;
  int readouts_ = 0;
  double tone_ = 0.0;
};

TEST_F(PlotWindow, WithoutAnActiveProjectTheMouseDoesNothing) {
  Click(200);
  Mouse(QEvent::MouseMove, 250, Qt::LeftButton);
  Mouse(QEvent::MouseButtonDblClick, 250, Qt::LeftButton);
  EXPECT_EQ(readouts_, 0);
  EXPECT_EQ(tone_, 0.0);
  EXPECT_FALSE(helper_.CursorDrawn());
  EXPECT_FALSE(helper_.Relative());
}

TEST_F(PlotWindow, OnlyAPlainLeftClickReadsTheActiveCurve) {
  OpenVentedBox();
  readouts_ = 0;  // the new picture reset the read-outs
  Click(300);
  EXPECT_EQ(helper_.CursorX(), 300);
  const double f = helper_.FreqAtColumn(300);
  EXPECT_EQ(frequency_label_, Fixed(f, 2) + " Hz");
  EXPECT_EQ(value_label_, Fixed(ValueAt(f), 3) + " dB");
  EXPECT_EQ(tone_, 0.0);  // a click does not tune the tone

  Click(400, Qt::ControlModifier);
  Click(400, Qt::ShiftModifier);
  // A left press with the right button also held is not a plain click either.
  Mouse(QEvent::MouseButtonPress, 400, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(helper_.CursorX(), 300);
  EXPECT_EQ(readouts_, 1);

  // x 1 lies left of the plot area and clamps to its Left column, which reads 10.00 Hz.
  Click(1);  // left of the plot area: its first column
  EXPECT_EQ(helper_.CursorX(), helper_.PlotRect().Left);
  EXPECT_EQ(frequency_label_, "10.00 Hz");
}

TEST_F(PlotWindow, TheCrossHairIsInvertedOnThePictureAndErasedByTheNextOne) {
  OpenVentedBox();
  // copy() gives a detached snapshot, so later drawing on the live bitmap leaves it unchanged.
  const QImage fresh = frame_.PaintBox()->Bitmap().copy();
  const auto column_differs = [&](int x, int skip_row) {
    const QImage& now = frame_.PaintBox()->Bitmap();
    for (int y = helper_.PlotRect().Top + 1; y < helper_.PlotRect().Bottom - 1; ++y)
      if (y != skip_row && now.pixel(x, y) != fresh.pixel(x, y)) return true;
    return false;
  };
  Click(250);
  EXPECT_TRUE(column_differs(250, -1));
  Click(350);
  // The row of the new cross-hair's horizontal line crosses column 250, so it is skipped when
  // checking that the old vertical line was erased.
  EXPECT_FALSE(column_differs(250, helper_.CursorY()));
  EXPECT_TRUE(column_differs(350, -1));
  frame_.RepaintPlot();  // a new picture has no cross-hair
  EXPECT_FALSE(helper_.CursorDrawn());
}

TEST_F(PlotWindow, RelativeReadoutShowsDifferencesButTheToneFollowsTheCursor) {
  OpenVentedBox();
  const int x100 = helper_.ColumnOfFreq(100.0), x200 = helper_.ColumnOfFreq(200.0);
  Click(x100);
  // A double click at the cursor fixes the reference point, 100 Hz here, for the relative
  // read-out.
  Mouse(QEvent::MouseButtonDblClick, x100, Qt::LeftButton);
  EXPECT_TRUE(helper_.Relative());
  Mouse(QEvent::MouseMove, x200, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);  // other keys may be held
  const double f100 = helper_.FreqAtColumn(x100), f200 = helper_.FreqAtColumn(x200);
  EXPECT_EQ(frequency_label_, Fixed(f200 - f100, 2) + " rel Hz");
  EXPECT_EQ(value_label_, Fixed(ValueAt(f200) - ValueAt(f100), 3) + " rel dB");
  // The tone follows the absolute cursor frequency, not the difference.
  EXPECT_EQ(tone_, f200);

  Mouse(QEvent::MouseMove, 5000, Qt::NoButton);  // no button held: nothing
  EXPECT_EQ(helper_.CursorX(), x200);
  // 5000 is past the paint box, so the column clamps to width - 1.
  Mouse(QEvent::MouseMove, 5000, Qt::LeftButton);  // clamped to the last column
  EXPECT_EQ(helper_.CursorX(), frame_.PaintBox()->width() - 1);

  // A new plot type leaves relative mode, and the impedance read-out ends in ohm.
  frame_.SetPlotType(6);
  EXPECT_FALSE(helper_.Relative());
  Click(x200);
  EXPECT_TRUE(value_label_.endsWith(" ohm")) << value_label_.toStdString();
}

TEST_F(PlotWindow, APaintStoresTheActiveProjectsDerivedValuesOnceItIsOverWithoutMarkingItModified) {
  TChangeNotifier notifier;
  frame_.SetNotifier(notifier);
  QList<TProject*> announced;
  QObject::connect(&notifier, &TChangeNotifier::derivedValuesChanged, &notifier,
                   [&](TProject* project) { announced << project; });
  std::map<int, double> reported;  // what the closed box's routine reports for this design
  // The closed box's routine is run directly on the same design, giving the values the paint is
  // expected to store.
  const auto routine = BoxMath_GetFunc(btClosed);
  (*routine)(skTransfer, *test::Design(btClosed), [&](const TProject&, int code, double value) { reported[code] = value; });
  // Exactly two codes are reported: icQtc and icResonance.
  ASSERT_EQ(reported.size(), 2u);
  TProject* other = manager_.AddProject();
  other->Assign(*test::Design(btClosed));
  TProject* active = manager_.AddProject();
  active->Assign(*test::Design(btClosed));

  frame_.RepaintPlot();
  EXPECT_EQ(active->Box.CurrQtc, 0.0);  // painting changes no project
  // The values are stored only once the event loop runs after the paint.
  QCoreApplication::processEvents();
  EXPECT_EQ(active->Box.CurrQtc, reported[icQtc]);
  EXPECT_EQ(active->Box.CurrFsc, reported[icResonance]);
  // Fr takes the same resonance value as CurrFsc.
  EXPECT_EQ(active->Box.Fr, reported[icResonance]);
  EXPECT_FALSE(active->Modified());
  EXPECT_EQ(other->Box.CurrQtc, 0.0);  // only the active project's reports are kept
  EXPECT_EQ(announced, QList<TProject*>{active});
  frame_.RepaintPlot();
  QCoreApplication::processEvents();
  EXPECT_EQ(announced.size(), 1);  // the same values again: nothing new to show

  // A project closed before its reports are stored gets nothing, nor does the next active one.
  active->Box.CurrQtc = 0.0;
  // CurrQtc was cleared so that a late store would show; the project is then closed and removed
  // before the events run.
  frame_.RepaintPlot();
  emit notifier.projectClosing(active);
  manager_.RemoveProject(active);
  QCoreApplication::processEvents();
  EXPECT_EQ(other->Box.CurrQtc, 0.0);
  EXPECT_EQ(announced.size(), 1);
}

}  // namespace
}  // namespace bextor
