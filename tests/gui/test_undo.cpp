// Undo and redo in the main window: the commands in the tool bar, the Edit menu and the
// history list, the driver editor's Save into a project as one step, and a whole session on
// an example project that comes back byte for byte. (Each kind of change of the editing
// frame as one step: test_frame_project.cpp.)

#include "gui/UndoHistory.h"

#include "gui/form_drivereditor.h"
#include "project/Project.h"
#include "support/MainWindowGlobals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::Settle;

class UndoInTheMainWindow : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  UndoInTheMainWindow() {
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList());
    window_->resize(1000, 700);
    window_->show();
    Settle();
  }
  TUndoHistory& History() const { return *window_->UndoHistory(); }
  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = window_->findChild<T*>(QLatin1String(name));
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  // An example project copied into the projects folder and opened.
  std::string OpenExample(const char* name) {
    const std::string path = settings_.FProjectsFolder + name;
    test::WriteFile(path, test::ReadFile(test::DeliveredData(std::string("projects/") + name)));
    window_->OpenProject(QString::fromStdString(path));
    Settle();
    return path;
  }
  void TypeInto(const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(name);
    QApplication::setActiveWindow(window_.get());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  std::unique_ptr<TfrmMain> window_;
};

TEST_F(UndoInTheMainWindow, TheCommandsAreInTheToolBarAndEditMenuAndTheHistoryListsTheSteps) {
  QAction* undo = History().UndoAction();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
  EXPECT_TRUE(History().RedoAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
  if (QMenu* edit = window_->findChild<QMenu*>(QStringLiteral("mnuEdit"))) {
    EXPECT_TRUE(edit->actions().contains(undo));
  }
  OpenExample("Vented box W200.bpr");
  Find<QCheckBox>("chkTLPorts")->click();
  Find<QRadioButton>("rbIsoBarik")->click();
  EXPECT_TRUE(undo->isEnabled());
  History().HistoryAction()->trigger();
  QUndoView* view = History().HistoryView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->model()->rowCount(), 3);  // the state as opened and two steps
  // A click on the first line goes back to the project as opened.
  view->setCurrentIndex(view->model()->index(0, 0));
  Settle();
  TProject* project = manager_.ActiveProject();
  EXPECT_FALSE(project->Options.TLPorts);
  EXPECT_FALSE(project->Box.Isobarik);
  EXPECT_FALSE(project->Modified());
}

TEST_F(UndoInTheMainWindow, ADriverSavedIntoTheProjectIsOneStepWithItsStatusLetters) {
  OpenExample("Closed box H200.bpr");
  TProject* project = manager_.ActiveProject();
  const TDriverData before = project->Driver.Data;
  Find<QPushButton>("btnEditDriver")->click();
  TfrmDriverEditor* editor = window_->DriverEditor();
  ASSERT_TRUE(editor);
  auto* fs = editor->findChild<QLineEdit*>(QStringLiteral("edFs"));
  ASSERT_TRUE(fs);
  fs->setFocus();
  fs->selectAll();
  QTest::keyClicks(fs, "41");
  QTest::keyClick(fs, Qt::Key_Tab);
  editor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
  Settle();
  ASSERT_NE(project->Driver.Data.Fs, before.Fs);
  EXPECT_EQ(History().Stack(project)->count(), 1);
  EXPECT_EQ(History().UndoAction()->text(), "Undo edit driver");
  History().UndoAction()->trigger();
  EXPECT_EQ(project->Driver.Data.Fs, before.Fs);
  EXPECT_EQ(project->Driver.Data.ParState, before.ParState);
  EXPECT_EQ(project->Driver.Data.Qts, before.Qts);
  EXPECT_FALSE(project->Modified());
}

TEST_F(UndoInTheMainWindow, FiveChangesUndoneSaveTheOriginalFileAndRedoneSaveTheChangedOne) {
  const std::string path = OpenExample("Vented box W200.bpr");
  const std::string original = test::ReadFile(path);
  TProject* project = manager_.ActiveProject();
  const test::TFixedNowScope now(project->ProjectInfo.ModifyDate);  // a save writes the same date

  TypeInto("ReVolume", "0.05");
  Find<QCheckBox>("chkTLPorts")->click();
  Find<QRadioButton>("rbIsoBarik")->click();
  QLineEdit* drivers = Find<QComboBox>("sDrivers")->lineEdit();
  drivers->setFocus();
  drivers->selectAll();
  QTest::keyClicks(drivers, "2");
  auto* ends = Find<QComboBox>("RSEndCorrection");
  const int other_end = (ends->currentIndex() + 1) % ends->count();
  ends->setCurrentIndex(other_end);
  emit ends->activated(other_end);
  Settle();
  ASSERT_EQ(History().Stack(project)->count(), 5);

  window_->SaveProject(*project);  // into its own file
  const std::string changed = test::ReadFile(path);
  ASSERT_NE(changed, original);

  for (int i = 0; i < 5; ++i) History().UndoAction()->trigger();
  Settle();
  EXPECT_TRUE(project->Modified());  // the file holds the changed design
  window_->SaveProject(*project);
  EXPECT_EQ(test::ReadFile(path), original);
  EXPECT_FALSE(project->Modified());

  for (int i = 0; i < 5; ++i) History().RedoAction()->trigger();
  Settle();
  window_->SaveProject(*project);
  EXPECT_EQ(test::ReadFile(path), changed);
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join(QLatin1Char('\n')).toStdString();
}

// After a value is typed and entered the focus stays in its field; the undo and redo keys there,
// in the description with nothing of its own to take back and in the filter list work the
// project's history, and the field shows the value of the step the project comes back to.
TEST_F(UndoInTheMainWindow, TheUndoAndRedoKeysInACommittedFieldTheDescriptionOrTheFilterListWorkTheHistory) {
  OpenExample("Vented box W200.bpr");
  QUndoStack* stack = History().Stack(manager_.ActiveProject());
  auto* volume = Find<QLineEdit>("ReVolume");
  const QString before = volume->text();
  TypeInto("ReVolume", "0.05");
  const QString after = volume->text();
  ASSERT_NE(after, before);
  const int entered = stack->index();
  struct TKeyCase {
    QKeySequence Key;
    int Index;
    QString Shown;
  };
  const TKeyCase cases[] = {{QKeySequence(Qt::CTRL | Qt::Key_Z), entered - 1, before},
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), entered, after},
                            {QKeySequence(Qt::CTRL | Qt::Key_Z), entered - 1, before},
                            {QKeySequence(Qt::CTRL | Qt::Key_Y), entered, after}};
  for (QWidget* focus : {static_cast<QWidget*>(volume), Find("memoDescription"), Find("lstEQS")}) {
    focus->setFocus();
    for (const TKeyCase& key : cases) {
      QTest::keySequence(focus, key.Key);
      Settle();
      const std::string trace = focus->objectName().toStdString() + " " + key.Key.toString().toStdString();
      EXPECT_EQ(stack->index(), key.Index) << trace;
      EXPECT_EQ(volume->text(), key.Shown) << trace;
    }
  }
}

}  // namespace
}  // namespace bextor
