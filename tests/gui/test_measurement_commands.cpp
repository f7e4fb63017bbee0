// Measurements added in the main window: the Add measurement command and files dropped on the
// window become measurements of the active project, drawn in the plot and remembered.

#include "gui/MeasurementCommands.h"

#include "gui/PlotPaintBox.h"
#include "gui/ProjectList.h"
#include "gui/UndoHistory.h"
#include "gui/form_main.h"
#include "gui/frame_plot.h"
#include "plot/MeasurementOverlay.h"
#include "persistence/ProjectFile.h"
#include "support/DriverFixtures.h"
#include "support/MainWindowGlobals.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QUndoView>

#include <functional>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::Settle;

// Each test gets a fresh shown main window over the fixture's globals, so projects, undo steps and
// the dialogs_ records start empty; tests script dialog answers through dialogs_ and read back the
// messages it collected.
class MeasurementCommands : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  MeasurementCommands() {
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList());
    window_->resize(900, 650);
    window_->show();
    Settle();
    // Both files hold the same three frequencies, 20, 200 and 2000 Hz; the response levels of 80
    // to 90 dB fall inside the SPL plot range, and the impedance header's "Ohm" is what later
    // makes that file an impedance measurement.
    test::WriteFile(response_, "* response\n20 80 0\n200 90 -30\n2000 85 -60\n");
    test::WriteFile(impedance_, "Freq Ohm Phase\n20 30 40\n200 7 -10\n2000 12 50\n");
  }
  // Writes a closed-box design into the projects folder and opens it through the window, so the
  // returned project is the one the manager made active, not the saved copy; the reference stays
  // usable only while that project is open.
  TProject& OpenProject(const char* name) {
    const std::string path = settings_.FProjectsFolder + name + ".bpr";
    SaveProjectToFile(path, *test::Design(btClosed));
    window_->OpenProject(QString::fromStdString(path));
    Settle();
    return *manager_.ActiveProject();
  }
  // The bitmap is copied so the returned image keeps this paint even after later repaints; type 2
  // is the plot the tests treat as SPL.
  QImage Plot(int type) {
    window_->PlotFrame()->SetPlotType(type);
    window_->PlotFrame()->RepaintPlot();
    return window_->PlotFrame()->PaintBox()->Bitmap().copy();
  }
  static QString Q(const std::string& text) { return QString::fromStdString(text); }

  std::unique_ptr<TfrmMain> window_;
  test::TTempFolder files_;
  // files_ is declared before these two members, so the temporary folder already exists when
  // File() is called in their initialisers.
  std::string response_ = files_.File("woofer.frd"), impedance_ = files_.File("woofer.txt");
};

TEST_F(MeasurementCommands, TheCommandAddsAMeasurementToTheActiveProjectAndThePlotDrawsIt) {
  TProject& project = OpenProject("box");
  const QImage before = Plot(2);
  // The command asks for files through the scripted dialog, which here answers with the response
  // file only.
  dialogs_.Files = {Q(response_)};
  window_->findChild<QAction*>(QStringLiteral("actAddMeasurement"))->trigger();
  Settle();
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  ASSERT_EQ(project.Measurements.size(), 1u);
  EXPECT_EQ(project.Measurements[0].Path, response_);
  EXPECT_EQ(project.Measurements[0].Kind, TMeasurementKind::Response);
  // The first measurement of a project takes the default colour of index 0.
  EXPECT_EQ(project.Measurements[0].Color, DefaultMeasurementColor(0));
  EXPECT_TRUE(project.Modified());  // the project remembers its measurements when saved
  // The plot type and project are unchanged, so a different image can only come from the drawn
  // measurement curve.
  EXPECT_NE(Plot(2), before);
}

TEST_F(MeasurementCommands, DroppedFilesOpenProjectsFirstThenAddTheirMeasurementsAndRefuseBadOnes) {
  OpenProject("first");
  const std::string dropped = settings_.FProjectsFolder + "dropped.bpr";
  SaveProjectToFile(dropped, *test::Design(btVented));
  const std::string garbage = files_.File("garbage.zma");
  // The explicit length keeps the leading zero bytes, which the pointer-only string constructor
  // would stop at.
  test::WriteFile(garbage, std::string("\x00\x01\xff binary", 10));
  // The measurement comes first in the drop, yet the test expects it in the dropped project,
  // because projects among the dropped files are opened before any measurement is added.
  window_->OpenDroppedFiles({Q(impedance_), Q(garbage), Q(dropped), Q(files_.File("notes.doc"))});
  Settle();
  ASSERT_EQ(manager_.Count(), 2);
  const TProject& active = *manager_.ActiveProject();
  EXPECT_EQ(active.FileName, dropped);
  ASSERT_EQ(active.Measurements.size(), 1u);
  EXPECT_EQ(active.Measurements[0].Kind, TMeasurementKind::Impedance);  // its header names ohm
  EXPECT_TRUE(manager_.Projects(0)->Measurements.empty());
  // Only the unreadable file is reported: the .doc file is passed over without a message.
  EXPECT_EQ(dialogs_.Messages, QStringList{Q(garbage + ": no frequency data")});
}

TEST_F(MeasurementCommands, WithoutAProjectTheCommandIsOffAndADroppedFileIsRefusedUnasked) {
  QAction* add = window_->findChild<QAction*>(QStringLiteral("actAddMeasurement"));
  // A disabled QAction ignores trigger(), so the one expected message comes from the drop alone.
  EXPECT_FALSE(add->isEnabled());
  add->trigger();
  window_->OpenDroppedFiles({Q(response_)});
  EXPECT_EQ(dialogs_.Messages, QStringList{QStringLiteral("Add measurement: open or create a project first")});
  // The drop is refused outright, without proposing to open or create a project.
  EXPECT_TRUE(dialogs_.ProposedFiles.isEmpty());
}

TEST_F(MeasurementCommands, EachMeasurementIsALineUnderItsProjectToShowOffsetOrRemove) {
  TProject& project = OpenProject("box");
  window_->OpenDroppedFiles({Q(response_), Q(impedance_)});
  Settle();
  auto* list = window_->findChild<TProjectList*>(QStringLiteral("lbProjects"));
  ASSERT_TRUE(list);
  QTreeWidgetItem* line = list->LineOf(&project);
  // Children follow the drop order; the label shows only the file name while the tooltip keeps the
  // full path.
  ASSERT_EQ(line->childCount(), 2);
  EXPECT_TRUE(line->isExpanded());
  EXPECT_EQ(line->child(0)->text(0), "woofer.frd");
  EXPECT_EQ(line->child(1)->text(0), "woofer.txt");
  EXPECT_EQ(line->child(1)->toolTip(0), Q(impedance_));
  EXPECT_EQ(line->child(0)->checkState(0), Qt::Checked);

  // The check box shows and hides the measurement in the plot.
  const QImage shown = Plot(2);  // SPL: the measured 80 to 90 dB lie in its range
  // Clearing the flag first proves that the check box change alone marks the project modified.
  project.SetModified(false);
  line->child(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(project.Measurements[0].Shown);
  EXPECT_TRUE(project.Modified());
  EXPECT_NE(Plot(2), shown);
  line->child(0)->setCheckState(0, Qt::Checked);
  // Checking again gives the first image pixel for pixel, so hiding leaves no trace in the plot.
  EXPECT_EQ(Plot(2), shown);

  // Its menu: a level offset for the response (none for the impedance), and Remove.
  const auto menu_of = [&](int row) {
    const QPoint at = list->visualItemRect(line->child(row)).center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);
    Settle();
    return window_->findChild<QMenu*>(QStringLiteral("popMeasurement"));
  };
  QMenu* menu = menu_of(1);
  ASSERT_TRUE(menu);
  // Row 1 is the impedance, which takes no level offset.
  EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("actLevelOffset"))->isEnabled());
  menu->close();
  Settle();
  menu = menu_of(0);
  ASSERT_TRUE(menu);
  // The queued answer is used by the next modal dialog: it sets a 3 dB offset and accepts.
  dialogs_.ModalAnswers.push_back([](QDialog& dialog) {
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("spnLevelOffset"))->setValue(3.0);
    return static_cast<int>(QDialog::Accepted);
  });
  menu->findChild<QAction*>(QStringLiteral("actLevelOffset"))->trigger();
  Settle();
  EXPECT_EQ(project.Measurements[0].LevelOffset, 3.0);
  EXPECT_EQ(line->child(0)->text(0), "woofer.frd (+3 dB)");
  EXPECT_NE(Plot(2), shown);
  // The menu is looked up again before Remove so that a menu rebuilt for the new request is the
  // one used.
  menu = menu_of(0);
  ASSERT_TRUE(menu);
  menu->findChild<QAction*>(QStringLiteral("actRemoveMeasurement"))->trigger();
  Settle();
  ASSERT_EQ(project.Measurements.size(), 1u);
  EXPECT_EQ(line->childCount(), 1);
  EXPECT_EQ(line->child(0)->text(0), "woofer.txt");
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();

  // The project remembers its measurements, so each change is an undo step: the removal, the
  // offset, showing and hiding come back one by one.
  QAction* undo = window_->UndoHistory()->UndoAction();
  EXPECT_EQ(undo->text(), "Undo remove measurement");
  undo->trigger();
  Settle();
  ASSERT_EQ(project.Measurements.size(), 2u);
  // The line is fetched again because restoring the measurement may have rebuilt the items.
  line = list->LineOf(&project);
  ASSERT_EQ(line->childCount(), 2);
  EXPECT_EQ(line->child(0)->text(0), "woofer.frd (+3 dB)");
  undo->trigger();
  Settle();
  EXPECT_EQ(project.Measurements[0].LevelOffset, 0.0);
  undo->trigger();
  Settle();
  EXPECT_FALSE(project.Measurements[0].Shown);
  EXPECT_EQ(list->LineOf(&project)->child(0)->checkState(0), Qt::Unchecked);
  undo->trigger();
  Settle();
  EXPECT_TRUE(project.Measurements[0].Shown);
  EXPECT_EQ(undo->text(), "Undo add measurements");
}

// Gestures on measurement lines and steps through the history, in turn: afterwards the
// highlighted line is the active project's own line, the only one selected.
TEST_F(MeasurementCommands, TheHighlightStaysOnTheActiveProjectsLineWhileItsMeasurementLinesChange) {
  OpenProject("other");
  TProject& project = OpenProject("box");
  window_->OpenDroppedFiles({Q(response_), Q(impedance_)});
  Settle();
  auto* list = window_->findChild<TProjectList*>(QStringLiteral("lbProjects"));
  ASSERT_TRUE(list);
  // The window is made active so the key sequences sent to the focused list reach its shortcuts.
  QApplication::setActiveWindow(window_.get());
  const auto right_click_measurement = [&](int row) {
    const QPoint at = list->visualItemRect(list->LineOf(&project)->child(row)).center();
    // The right-button click gives the list the selection change a real click makes; the separate
    // event then opens the menu.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);
    Settle();
    return window_->findChild<QMenu*>(QStringLiteral("popMeasurement"));
  };
  const auto remove_measurement = [&](int row) {
    QMenu* menu = right_click_measurement(row);
    ASSERT_TRUE(menu);
    QAction* remove = menu->findChild<QAction*>(QStringLiteral("actRemoveMeasurement"));
    // The Remove entry is clicked at its own place in the menu, the way a user picks it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
  };
  const auto keys = [&](const QKeySequence& key) {
    list->setFocus();
    QTest::keySequence(list, key);
  };
  const struct {
    const char* gesture;
    std::function<void()> make;
    int measurements;
  } cases[] = {
      {"right click on the first measurement, Remove measurement", [&] { remove_measurement(0); }, 1},
      {"Ctrl+Z", [&] { keys(QKeySequence(Qt::CTRL | Qt::Key_Z)); }, 2},
      {"Ctrl+Y", [&] { keys(QKeySequence(Qt::CTRL | Qt::Key_Y)); }, 1},
      {"Ctrl+Shift+Z after Ctrl+Z", [&] {
         keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
         keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
       }, 1},
      {"right click on a measurement, then back in History to the project as opened", [&] {
         // Any menu that opened is closed first so the History view can take input.
         if (QMenu* menu = right_click_measurement(0)) menu->close();
         window_->UndoHistory()->HistoryAction()->trigger();
         QUndoView* view = window_->UndoHistory()->HistoryView();
         ASSERT_TRUE(view);
         // Row 0 of a QUndoView is the state before any command, here the project as opened.
         view->setCurrentIndex(view->model()->index(0, 0));
       }, 0},
      {"forward in History to the measurements added", [&] {
         QUndoView* view = window_->UndoHistory()->HistoryView();
         // Row 1 is the first command, the single step that added both dropped measurements.
         view->setCurrentIndex(view->model()->index(1, 0));
       }, 2},
  };
  for (const auto& c : cases) {
    // Every failure inside the loop is labelled with the gesture that led to it.
    SCOPED_TRACE(c.gesture);
    c.make();
    Settle();
    EXPECT_EQ(manager_.ActiveProject(), &project);
    EXPECT_EQ(project.Measurements.size(), static_cast<std::size_t>(c.measurements));
    QTreeWidgetItem* line = list->LineOf(&project);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->childCount(), c.measurements);
    EXPECT_EQ(list->currentItem(), line);
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{line});
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(MeasurementCommands, AMeasurementWhoseFileIsGoneIsListedAsMissing) {
  TProject& project = OpenProject("box");
  window_->OpenDroppedFiles({Q(response_)});
  Settle();
  const std::string path = project.FileName;
  // The project is saved to its own file so reopening it reads the measurement back.
  SaveProjectToFile(path, project);
  // Clearing the flag lets the close go through without a save question.
  project.SetModified(false);
  window_->findChild<QAction*>(QStringLiteral("actCloseProject"))->trigger();
  ASSERT_EQ(manager_.Count(), 0);
  ASSERT_TRUE(QFile::remove(Q(response_)));
  window_->OpenProject(Q(path));
  Settle();
  auto* list = window_->findChild<TProjectList*>(QStringLiteral("lbProjects"));
  QTreeWidgetItem* line = list->LineOf(manager_.ActiveProject());
  ASSERT_EQ(line->childCount(), 1);
  // The label joins the file name and "missing" with an en dash, not a hyphen.
  EXPECT_EQ(line->child(0)->text(0), "woofer.frd – missing");
  EXPECT_TRUE(line->child(0)->toolTip(0).startsWith(Q(response_))) << line->child(0)->toolTip(0).toStdString();
  EXPECT_EQ(dialogs_.Messages.size(), 1);  // the project opens and says which file is gone
}

TEST_F(MeasurementCommands, TheReadOutShowsTheMeasuredValueBesideTheCurves) {
  TProject& project = OpenProject("box");
  window_->OpenDroppedFiles({Q(response_), Q(impedance_)});
  Settle();
  Plot(2);
  TframePlotWindow& plot = *window_->PlotFrame();
  TPlotPaintBox* box = plot.PaintBox();
  // The click at mid-width picks the frequency of that column for the read-out.
  const int x = box->width() / 2;
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
  const double f = plot.PlotHelper().FreqAtColumn(x);
  const auto& rows = plot.ReadoutRows();
  ASSERT_EQ(rows.size(), 2u);  // the impedance has no value on SPL
  EXPECT_EQ(rows[0].Name, "box");
  EXPECT_EQ(rows[1].Name, "woofer.frd");
  EXPECT_EQ(rows[1].Color, QColor::fromRgb(QtRgbOf(project.Measurements[0].Color)));
  // The expected value comes from the same MeasuredValue the read-out uses, for plot type 2 at the
  // clicked frequency; the dereference relies on the response having a value there.
  EXPECT_DOUBLE_EQ(rows[1].Value, *MeasuredValue(project.Measurements[0], 2, f));
}

TEST(MeasurementFiles, FrdZmaAndTxtInAnyLetterCaseAreMeasurements) {
  // The extension check ignores letter case.
  for (const char* path : {"a.frd", "b.ZMA", "c.Txt"}) EXPECT_TRUE(IsMeasurementFile(QLatin1String(path))) << path;
  // A bare "frd" has no extension, and "c.txt.bak" ends in .bak, so only the last extension of a
  // name counts.
  for (const char* path : {"a.bpr", "b.csv", "frd", "c.txt.bak"}) EXPECT_FALSE(IsMeasurementFile(QLatin1String(path))) << path;
}

}  // namespace
}  // namespace bextor
