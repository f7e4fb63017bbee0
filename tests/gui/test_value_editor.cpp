// The value editor pop-up: it shows the variable, steps it by dragging on the handle (0.1 per
// pixel, never below the minimum), writes typed numbers while ignoring half-typed text, and
// closes on Enter, Esc and deactivation, keeping the last value.

#include "gui/form_valueeditor.h"

#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace bextor {
namespace {

// Each test opens an editor over the fixture's own value_ and reads the outcome from three places:
// value_, which the tests expect the editor to write back into; changes_, counted by the callback
// the editor calls on each change; and dialogs_.Messages, where the scripted dialogs collect any
// message. editor_ is a QPointer, so it turns null once a closed editor's deferred deletion has
// run.
class ValueEditor : public ::testing::Test {
protected:
  // value_ is set before the editor is built so that each case starts from its own value. The
  // caption "Qicl" is expected back as the window title and as the edit's accessible name.
  void Open(double value, double minimum) {
    value_ = value;
    editor_ = new TfrmValueEditor(value_, minimum, [this] { ++changes_; }, QStringLiteral("Qicl"), dialogs_, &owner_);
    editor_->OpenAt(QPoint(100, 100));
  }
  QLineEdit* Edit() const { return editor_->findChild<QLineEdit*>(QStringLiteral("edValue")); }
  QFrame* Handle() const { return editor_->findChild<QFrame*>(QStringLiteral("Shape1")); }
  // The point is in the handle's own coordinates, and its global position comes from mapToGlobal.
  // The event goes straight to the handle without the event loop. `button` is the button that
  // changed and `buttons` the ones held; a move passes NoButton with the held set.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, Handle()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Handle(), &event);
  }
  // keyClicks types one character at a time, so the editor sees every partial text. For example,
  // "-3" is first "-", and "2.5" is first "2" and then "2.".
  void TypeOver(const QString& text) {
    Edit()->clear();
    QTest::keyClicks(Edit(), text);
  }
  // Runs the deferred deletion of a closed editor.
  static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The expected texts such as "0.500" assume '.' as the separator that this scope sets for the
  // whole test.
  test::TDecimalSeparatorScope separator_{'.'};
  double value_ = 0.0;
  int changes_ = 0;
  test::TScriptedDialogs dialogs_;
  QWidget owner_;
  QPointer<TfrmValueEditor> editor_;
};

TEST_F(ValueEditor, OpensAtTheGivenPlaceShowingTheValueUnderItsCaption) {
  Open(0.5, 0.1);
  EXPECT_TRUE(editor_->isVisible());
  EXPECT_FALSE(editor_->isModal());
  EXPECT_EQ(editor_->objectName(), "frmValueEditor");
  EXPECT_TRUE(editor_->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(editor_->size(), QSize(162, 37));
  EXPECT_EQ(editor_->pos(), QPoint(100, 100));
  EXPECT_EQ(editor_->windowTitle(), "Qicl");
  EXPECT_EQ(Edit()->accessibleName(), "Qicl");
  EXPECT_EQ(Edit()->text(), "0.500");
  EXPECT_EQ(Handle()->toolTip(), "Drag this area with mouse to change value.");
  EXPECT_EQ(Handle()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(changes_, 0);

  // Opened at the screen's far corner, the whole window stays on the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The bottom-right corner would put almost the whole window off the screen, so the editor has to
  // move it back inside the available area.
  editor_->OpenAt(screen.bottomRight());
  EXPECT_TRUE(screen.contains(editor_->frameGeometry()));
}

// Traces: 0.5 dragged down 10 px gives 0.5 − 1.0 = −0.5, which is clamped to the minimum 0.1.
// Dragging up 30 px from 10.0 gives 13.0. Dragging up 1 px from 1.23456 gives 1.33456, which is
// shown as "1.335", and value_ becomes that rounded 1.335. A move with no vertical change, or a
// press with the right button, leaves the value alone and calls nothing.
TEST_F(ValueEditor, OneDragStepMovesTheValueByATenthPerPixelUpToTheShownDecimals) {
  const struct {
    const char* name;
    double value, minimum;
    int from_y, to_y, to_x;
    Qt::MouseButtons held;
    double expected;
    const char* shown;
    int changes;
  } cases[] = {
      {"down 10 px from 0.5 stops at the minimum", 0.5, 0.1, 10, 20, 5, Qt::LeftButton, 0.1, "0.100", 1},
      {"up 30 px in one event", 10.0, 0.1, 50, 20, 5, Qt::LeftButton, 13.0, "13.000", 1},
      {"the value becomes the shown one", 1.23456, 0.0, 20, 19, 5, Qt::LeftButton, 1.335, "1.335", 1},
      {"sideways only: no change", 10.0, 0.1, 20, 20, 30, Qt::LeftButton, 10.0, "10.000", 0},
      {"the right button does not drag", 10.0, 0.1, 50, 20, 5, Qt::RightButton, 10.0, "10.000", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    changes_ = 0;
    Open(c.value, c.minimum);
    // Each case holds exactly one button, so the flag set converts to that single button for the
    // press.
    const auto button = static_cast<Qt::MouseButton>(c.held.toInt());
    Mouse(QEvent::MouseButtonPress, 5, c.from_y, button, c.held);
    Mouse(QEvent::MouseMove, c.to_x, c.to_y, Qt::NoButton, c.held);
    EXPECT_DOUBLE_EQ(value_, c.expected);
    EXPECT_EQ(Edit()->text(), c.shown);
    EXPECT_EQ(changes_, c.changes);
    // Closing and running the deferred deletion clears the window before the next case opens a
    // fresh editor over the same value_.
    editor_->close();
    DeleteClosed();
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

// "2.5" passes through "2" and "2." on the way, so only some change is required, not an exact
// count. Typing "-3" shows that a typed value below the minimum is raised to it.
TEST_F(ValueEditor, TypingANumberWritesItAndHalfTypedOrWrongTextWaitsSilently) {
  Open(0.5, 0.1);
  TypeOver(QStringLiteral("2.5"));
  EXPECT_EQ(value_, 2.5);
  EXPECT_GT(changes_, 0);

  changes_ = 0;
  TypeOver(QStringLiteral("-"));
  TypeOver(QStringLiteral("abc"));
  EXPECT_EQ(value_, 2.5);
  EXPECT_EQ(changes_, 0);
  EXPECT_TRUE(dialogs_.Messages.isEmpty());

  TypeOver(QStringLiteral("-3"));  // below the minimum
  EXPECT_EQ(value_, 0.1);
}

// The text is no number when Enter closes the editor. The expected outcome is one message, the
// minimum 0.1 as the value, and exactly one change reported.
TEST_F(ValueEditor, ClosingOnTextThatIsNoNumberSaysSoOnceAndTakesTheMinimum) {
  Open(0.5, 0.1);
  TypeOver(QStringLiteral("abc"));
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_FALSE(editor_->isVisible());
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].endsWith("Can't convert floating point number"));
  EXPECT_EQ(value_, 0.1);
  EXPECT_EQ(changes_, 1);
  editor_->close();  // the owner closing it again reports nothing more
  EXPECT_EQ(dialogs_.Messages.size(), 1);
}

// Esc, and the owner letting go of the variable (another project shown), drop a text that
// is no number: the last value taken stays, and nothing is told in the middle of it.
TEST_F(ValueEditor, EscOrTheOwnerDismissingItDropsTextThatIsNoNumber) {
  // Each pass takes 0.7 first and then leaves "abc" in the edit, so the value kept must be the 0.7
  // taken before.
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "dismissed");
    Open(0.5, 0.1);
    TypeOver(QStringLiteral("0.7"));
    TypeOver(QStringLiteral("abc"));
    if (esc) QTest::keyClick(Edit(), Qt::Key_Escape);
    else editor_->Dismiss();
    EXPECT_FALSE(editor_->isVisible());
    EXPECT_EQ(value_, 0.7);
    DeleteClosed();
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ValueEditor, EnterEscAndLosingTheFocusCloseItKeepingTheLastValue) {
  const struct {
    const char* name;
    std::function<void(TfrmValueEditor&, QLineEdit&)> close;
  } cases[] = {
      {"Enter", [](TfrmValueEditor&, QLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_Return); }},
      {"Esc", [](TfrmValueEditor&, QLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_Escape); }},
      {"deactivation",
       [](TfrmValueEditor& editor, QLineEdit&) {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(&editor, &deactivate);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(10.0, 0.1);
    TypeOver(QStringLiteral("12.5"));
    c.close(*editor_, *Edit());
    EXPECT_FALSE(editor_->isVisible());
    DeleteClosed();
    // A null pointer after the deferred deletion shows that closing also scheduled the editor for
    // deletion.
    EXPECT_TRUE(editor_.isNull());  // discarded when closed
    EXPECT_EQ(value_, 12.5);
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

// The modal dialog is a child of the editor. While it is the active modal widget, a deactivation
// must not close the editor.
TEST_F(ValueEditor, StaysOpenWhileAModalWindowIsUp) {
  Open(10.0, 0.1);
  QDialog message(editor_);
  message.setModal(true);
  message.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &message);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(editor_, &deactivate);
  EXPECT_TRUE(editor_->isVisible());
}

}  // namespace
}  // namespace bextor
