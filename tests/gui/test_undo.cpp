// Undo and redo of design changes: every kind of change the editing frame makes is one step
// that undo takes back to what Save wrote before and redo forward to what it wrote after;
// typing, arrow steps, drags and editor sittings merge into one step; the modified flag
// follows the history; each project keeps its own history; and a whole session on an example
// project comes back byte for byte.

#include "gui/UndoHistory.h"

#include "filters/filter.h"
#include "gui/ChangeNotifier.h"
#include "gui/form_drivereditor.h"
#include "gui/form_filtereditor.h"
#include "gui/frame_project.h"
#include "persistence/ProjectFile.h"
#include "project/DesignSnapshot.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/MainWindowGlobals.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

#include <gtest/gtest.h>

#include <functional>

namespace bextor {
namespace {

using test::Settle;
using TSetUp = std::function<void(TProject&)>;

// What a save writes of the project, at a fixed time, without touching the project itself.
std::string Saved(const TProject& project, const test::TTempFolder& folder) {
  const test::TFixedNowScope now(46000.25);
  TProject copy(nullptr, project.Environment());
  copy.Assign(project);
  const std::string path = folder.File("saved.bpr");
  SaveProjectToFile(path, copy, TSaveMode::Replace);
  return test::ReadFile(path);
}

class UndoSteps : public ::testing::Test {
protected:
  UndoSteps() {
    frame_.SetNotifier(notifier_, manager_);
    frame_.SetUndoHistory(&history_);
    window_.resize(1000, 214);
    frame_.resize(window_.size());
    window_.show();
    QApplication::setActiveWindow(&window_);
  }

  // A design of the box type, changed by `set_up`, opened unmodified and shown.
  TProject& Open(int box_type, const TSetUp& set_up = {}) {
    auto design = test::Design(box_type);
    if (set_up) set_up(*design);
    TProject* project = manager_.AdoptProject(std::move(design));
    emit notifier_.projectListChanged();
    return *project;
  }
  std::string Saved(const TProject& project) const { return bextor::Saved(project, folder_); }
  QUndoStack& Stack(const TProject& project) const { return *history_.Stack(&project); }
  void Undo() { history_.UndoAction()->trigger(); }
  void Redo() { history_.RedoAction()->trigger(); }

  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = window_.findChild<T*>(QLatin1String(name));
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  void Focus(QWidget* widget) {
    QApplication::setActiveWindow(widget->window());
    widget->setFocus();
  }
  void TypeOver(QLineEdit* edit, const QString& text) {
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void Click(const char* name) {
    QWidget* widget = Find(name);
    const QPointF centre = QRectF(widget->rect()).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &event);
    }
  }
  static void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
    emit list->textActivated(list->itemText(index));
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* picture = Find("BoxPic");
    QMouseEvent event(type, QPointF(at), picture->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
  }
  // Press, one move per point, release: one gesture.
  void Drag(QPoint from, std::initializer_list<QPoint> moves) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (QPoint at : moves) Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, *(moves.end() - 1), Qt::LeftButton, Qt::NoButton);
  }
  QLineEdit* ValueEditorEdit() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return frame_.findChild<QDialog*>(QStringLiteral("frmValueEditor"))->findChild<QLineEdit*>(QStringLiteral("edValue"));
  }
  TfrmFilterEditor* FilterEditor() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window_.findChild<TfrmFilterEditor*>();
  }
  static void TwoFilters(TProject& project) {
    project.Filters.push_back(CreateFilter(ftLowpass));
    project.Filters.push_back(CreateFilter(ftParametricEQ));
    project.Filters[1]->FEnabled = false;
    for (const auto& filter : project.Filters) filter->Calculate();
  }

  test::TTempFolder documents_, shared_, folder_;
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  test::TScriptedDialogs dialogs_;
  TChangeNotifier notifier_;
  TProjectManager manager_{settings_};
  TUndoHistory history_{manager_, notifier_, nullptr};
  QWidget window_;
  TframeProject frame_{settings_, dialogs_, &window_};
};

TEST_F(UndoSteps, EveryKindOfChangeIsOneStepBackToWhatWasSavedAndForwardAgain) {
  const struct {
    const char* name;
    int type;
    TSetUp set_up;
    std::function<void()> change;
    const char* step;  // the Undo command's text
  } cases[] = {
      {"typed value", btVented, {},
       [this] {
         TypeOver(Edit("ReVolume"), "0.125");
         QTest::keyClick(Edit("ReVolume"), Qt::Key_Return);
       },
       "Undo rear volume 0.0800 m^3 \u2192 0.1250 m^3"},
      {"arrow steps", btVented, {},
       [this] {
         Focus(Edit("ReTune"));
         for (int i = 0; i < 3; ++i) QTest::keyClick(Edit("ReTune"), Qt::Key_Up);
       },
       nullptr},
      {"drag", btVented, {}, [this] { Drag({100, 100}, {{95, 100}, {90, 100}, {80, 100}}); },
       "Undo drag on the box picture"},
      {"loss pop-up", btVented, {},
       [this] {
         Find<QToolButton>("btnRAdv")->click();
         Find<QMenu>("RMenu")->hide();
         Find<QMenu>("RMenu")->findChild<QAction*>(QStringLiteral("miQlr"))->trigger();
         TypeOver(ValueEditorEdit(), "12.5");
       },
       "Undo Ql [rear] 10.000 \u2192 12.500"},
      {"vent shape", btVented, {}, [this] { Click("RShape"); }, "Undo rear vent shape"},
      {"end correction", btVented, {}, [this] { Choose(Find<QComboBox>("RSEndCorrection"), 2); }, nullptr},
      {"vent number", btVented, {}, [this] { Choose(Find<QComboBox>("RSVents"), 1); }, nullptr},
      {"number of drivers", btVented, {},
       [this] { TypeOver(Find<QComboBox>("sDrivers")->lineEdit(), "3"); }, "Undo Drivers 1 \u2192 3"},
      {"placement", btVented, {}, [this] { Find<QRadioButton>("rbIsoBarik")->click(); }, nullptr},
      {"voice-coil connection", btVented,
       [](TProject& p) {
         p.Driver.Data.numVC = 2;
         p.Driver.Data.VCCon = 1;
       },
       [this] { Choose(Find<QComboBox>("cbVCConnection"), 1); }, nullptr},
      {"option", btVented, {}, [this] { Find<QCheckBox>("chkTLPorts")->click(); }, nullptr},
      {"colour", btVented, {},
       [this] {
         dialogs_.Colors.push_back(QColor(0x12, 0x34, 0x56));
         Click("colorPanel");
       },
       "Undo colour"},
      {"description", btVented, {},
       [this] {
         auto* memo = Find<QPlainTextEdit>("memoDescription");
         memo->setFocus();
         QTest::keyClicks(memo, "ab");
         QTest::keyClick(memo, Qt::Key_Return);
         QTest::keyClicks(memo, "c");
       },
       "Undo description"},
      {"filter enabled", btVented, TwoFilters,
       [this] { Find<QListWidget>("lstEQS")->item(1)->setCheckState(Qt::Checked); },
       "Undo enable filter Parametric EQ"},
      {"filter deleted", btVented, TwoFilters,
       [this] {
         Find<QListWidget>("lstEQS")->setCurrentRow(0);
         Find<QPushButton>("btnDelEq")->click();
       },
       "Undo delete filter Lowpass"},
      {"filter added", btVented, {},
       [this] {
         Find<QPushButton>("btnAddEq")->click();
         FilterEditor()->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
       },
       "Undo add filter Lowpass"},
      {"filter modified live", btVented, TwoFilters,
       [this] {
         Find<QListWidget>("lstEQS")->setCurrentRow(1);
         Find<QPushButton>("btnModifyEq")->click();
         QLineEdit* gain = FilterEditor()->findChild<QLineEdit*>(QStringLiteral("edPar3"));
         for (const char* text : {"-3", "-4.5", "7.5"}) {
           gain->selectAll();
           QTest::keyClicks(gain, QString::fromLatin1(text));
         }
         FilterEditor()->close();
       },
       "Undo modify filter Parametric EQ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProject& project = Open(c.type, c.set_up);
    const std::string before = Saved(project);
    const TDesignSnapshot exact_before(project);
    c.change();
    Settle();
    EXPECT_EQ(Stack(project).count(), 1);
    EXPECT_TRUE(project.Modified());
    const std::string after = Saved(project);
    const TDesignSnapshot exact_after(project);
    EXPECT_NE(after, before);
    if (c.step) {
      EXPECT_EQ(history_.UndoAction()->text().toStdString(), c.step);
    }

    Undo();
    EXPECT_EQ(Saved(project), before);
    EXPECT_TRUE(TDesignSnapshot(project) == exact_before);
    EXPECT_FALSE(project.Modified());
    EXPECT_FALSE(history_.UndoAction()->isEnabled());
    Redo();
    EXPECT_EQ(Saved(project), after);
    EXPECT_TRUE(TDesignSnapshot(project) == exact_after);
    EXPECT_TRUE(project.Modified());
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UndoSteps, TheFrameShowsTheRestoredValuesAndTypingAfterAnUndoIsANewStep) {
  TProject& project = Open(btVented);
  TypeOver(Edit("ReVolume"), "0.1");
  QTest::keyClick(Edit("ReVolume"), Qt::Key_Return);
  TypeOver(Edit("ReVolume"), "0.2");  // not yet committed: its own step already
  EXPECT_EQ(Stack(project).count(), 2);
  Undo();
  EXPECT_EQ(project.Box.Vr, 0.1);
  EXPECT_EQ(Edit("ReVolume")->text(), "0.1000");
  QTest::keyClicks(Edit("ReVolume"), "5");
  EXPECT_EQ(Stack(project).count(), 2);
  EXPECT_EQ(Stack(project).index(), 2);
  Undo();
  Undo();
  EXPECT_EQ(project.Box.Vr, 0.08);
  EXPECT_EQ(project.Box.RearVent.Vb, 0.08);  // the vents follow the chambers again
  EXPECT_FALSE(project.Modified());
}

TEST_F(UndoSteps, TypingBackToTheStartLeavesNoStep) {
  TProject& project = Open(btVented);
  TypeOver(Edit("ReVolume"), "0.09");
  TypeOver(Edit("ReVolume"), "0.08");
  QTest::keyClick(Edit("ReVolume"), Qt::Key_Return);
  EXPECT_EQ(Stack(project).count(), 0);
  EXPECT_FALSE(history_.UndoAction()->isEnabled());
}

TEST_F(UndoSteps, AfterASaveUndoMarksModifiedAndRedoBackToTheSavedStateClearsIt) {
  TProject& project = Open(btVented);
  Find<QCheckBox>("chkTLPorts")->click();
  Find<QRadioButton>("rbIsoBarik")->click();
  SaveProjectToFile(folder_.File("saved.bpr"), project);
  emit notifier_.projectSaved(&project);
  EXPECT_FALSE(project.Modified());
  Undo();
  EXPECT_TRUE(project.Modified());
  Redo();
  EXPECT_FALSE(project.Modified());
  // A typed value after the save is a step of its own, not merged into the saved one.
  TypeOver(Edit("ReVolume"), "0.1");
  EXPECT_EQ(Stack(project).count(), 3);
}

TEST_F(UndoSteps, UndoOfADeleteBringsTheFilterBackAtItsPlaceWithItsState) {
  TProject& project = Open(btVented, [](TProject& p) {
    TwoFilters(p);
    p.Filters.push_back(CreateFilter(ftHighpass));
  });
  const std::string deleted = project.Filters[1]->SaveToString();
  Find<QListWidget>("lstEQS")->setCurrentRow(1);
  Find<QPushButton>("btnDelEq")->click();
  ASSERT_EQ(project.Filters.size(), 2u);
  Undo();
  ASSERT_EQ(project.Filters.size(), 3u);
  EXPECT_EQ(project.Filters[1]->FFilterType, ftParametricEQ);
  EXPECT_FALSE(project.Filters[1]->FEnabled);
  EXPECT_EQ(project.Filters[1]->SaveToString(), deleted);
  EXPECT_EQ(Find<QListWidget>("lstEQS")->count(), 3);
  EXPECT_EQ(Find<QListWidget>("lstEQS")->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(UndoSteps, OpenEditorsCloseBeforeAnUndoReplacesWhatTheyEdit) {
  TProject& project = Open(btVented, TwoFilters);
  Find<QListWidget>("lstEQS")->setCurrentRow(1);
  Find<QPushButton>("btnModifyEq")->click();
  QPointer<TfrmFilterEditor> editor = FilterEditor();
  QLineEdit* gain = editor->findChild<QLineEdit*>(QStringLiteral("edPar3"));
  gain->selectAll();
  QTest::keyClicks(gain, "7");
  ASSERT_EQ(Stack(project).count(), 1);
  Undo();  // the editor would point at a filter that is replaced
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull());
  EXPECT_FALSE(project.Filters[1]->FEnabled);

  Find<QToolButton>("btnRAdv")->click();
  Find<QMenu>("RMenu")->hide();
  Find<QMenu>("RMenu")->findChild<QAction*>(QStringLiteral("miQlr"))->trigger();
  QPointer<QDialog> value_editor = frame_.findChild<QDialog*>(QStringLiteral("frmValueEditor"));
  TypeOver(ValueEditorEdit(), "20");
  Undo();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(value_editor.isNull());
  EXPECT_EQ(project.Box.Qlr, 10.0);
}

TEST_F(UndoSteps, EachProjectKeepsItsOwnHistoryAndClosingFreesIt) {
  TProject& first = Open(btVented);
  TypeOver(Edit("ReVolume"), "0.1");
  QTest::keyClick(Edit("ReVolume"), Qt::Key_Return);
  TProject& second = Open(btClosed);
  EXPECT_FALSE(history_.UndoAction()->isEnabled());  // the active project has no step yet
  Find<QCheckBox>("chkTLPorts")->click();
  Undo();
  EXPECT_FALSE(second.Options.TLPorts);
  EXPECT_EQ(first.Box.Vr, 0.1);
  manager_.SetActiveProject(&first);
  emit notifier_.activeProjectChanged();
  EXPECT_EQ(history_.UndoAction()->text().toStdString(), "Undo rear volume 0.0800 m^3 \u2192 0.1000 m^3");
  Undo();
  EXPECT_EQ(first.Box.Vr, 0.08);
  EXPECT_EQ(Edit("ReVolume")->text(), "0.0800");

  emit notifier_.projectClosing(&first);
  manager_.RemoveProject(&first);
  emit notifier_.projectListChanged();
  EXPECT_EQ(history_.Stack(&first), nullptr);
  EXPECT_EQ(history_.Group().stacks().size(), 1);
  EXPECT_TRUE(history_.RedoAction()->isEnabled());  // the other project's undone step
}

TEST_F(UndoSteps, ANewProjectStaysModifiedWhenAllItsStepsAreUndone) {
  auto design = test::Design(btVented);
  TProject* project = manager_.AdoptProject(std::move(design));
  project->SetModified(true);  // as the wizard and Copy leave it: never saved
  emit notifier_.projectListChanged();
  Find<QCheckBox>("chkTLPorts")->click();
  Undo();
  EXPECT_TRUE(project->Modified());
}

// ---- The main window: its commands, the driver editor, a whole session on an example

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

}  // namespace
}  // namespace bextor
