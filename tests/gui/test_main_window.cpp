// The main window as the user meets it: start-up, the project commands and their
// questions, dropped files, the menus, the project list and the tone controls.

#include "gui/form_main.h"

#include "project/Project.h"
#include "common/Clock.h"
#include "common/NumberFormat.h"
#include "gui/ChangeNotifier.h"
#include "gui/ColourPanel.h"
#include "gui/form_about.h"
#include "gui/DesignPreview.h"
#include "gui/UserDialogs.h"
#include "project/VersionInfo.h"
#include "gui/frame_projectmanager.h"
#include "gui/ProjectList.h"
#include "audio/SignalGenerator.h"
#include "persistence/DBHandler.h"
#include "persistence/DriverFile.h"
#include "common/IniFile.h"
#include "persistence/ProjectFile.h"
#include "gui/frame_plot.h"
#include "gui/frame_project.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/MainWindowGlobals.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QPushButton>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QToolButton>
#include <QTest>
#include <QUrl>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QAbstractButton>
#include <QFileDialog>
#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

using test::Settle;

// Drives the whole main window offscreen through the scripted dialogs. Each MainWindow test writes
// files into the temporary projects, drivers or documents folders, calls Start to build and show a
// TfrmMain over the shared globals, and lets Settle run the queued start-up work. It then checks
// the project manager, the project list, the actions and what the dialogs recorded. Answers and
// Files queued on dialogs_ are consumed as the user's replies to questions and file dialogs, while
// Messages, Questions, ProposedFiles and Urls record what the window asked or showed. ToneControls
// exercises the project-manager frame on its own with a generator that has no audio device, and
// free tests cover the driver-file report and the readme unwrapping. main forces the offscreen
// platform and an unknown audio backend, so no test needs a display or a sound device.
class MainWindow : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  // Each test starts with a readme in the shared folder; the About test removes it to see the text
  // shown for a missing file.
  MainWindow() {
    WriteFile(shared_.File("readme.txt"), "Read me first.\n");
  }

  void Start(const QStringList& files = {}) {
    // Files given here are only queued; the command-line test shows nothing is open until Settle
    // runs after show().
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, files);
    window_->resize(900, 650);
    window_->show();
  }
  // A saved project of the given box type in the projects folder.
  std::string SavedProject(const std::string& name, int box_type = btVented) {
    // Saved in the projects folder under the project extension, so it is also what the
    // project-files menu and the save dialogs find there.
    const std::string path = settings_.FProjectsFolder + name + kProjectExtension;
    SaveProjectToFile(path, *test::Design(box_type));
    return path;
  }
  QAction* Action(const char* name) const { return window_->findChild<QAction*>(QLatin1String(name)); }
  TProjectList* ProjectList() const { return window_->findChild<TProjectList*>(QStringLiteral("lbProjects")); }
  QString LineText(int row) const { return ProjectList()->topLevelItem(row)->text(0); }
  // The highlighted line: the current one, and the only one selected.
  int HighlightedRow() const {
    const TProjectList* list = ProjectList();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // A current item means exactly one selected item and no current item means none, so -1 is
    // returned only when nothing is selected.
    EXPECT_EQ(selected.size(), list->currentItem() ? 1 : 0);
    if (!selected.isEmpty()) EXPECT_EQ(selected[0], list->currentItem());
    return list->indexOfTopLevelItem(list->currentItem());
  }
  QString Caption(const char* label) const {
    return window_->findChild<QLabel*>(QLatin1String(label))->text();
  }
  // A new, modified, unsaved project as the wizard leaves it.
  TProject* NewProject(const std::string& name) {
    TProject* project = manager_.AddProject();
    project->Name = name;
    project->SetModified(true);
    // The project goes straight into the manager rather than through a window command, so the list
    // is refreshed by hand to show its line.
    window_->ProjectManagerFrame()->UpdateProjectList();
    return project;
  }

  std::unique_ptr<TfrmMain> window_;
};

TEST_F(MainWindow, CommandLineProjectsOpenInOrderOnceShownAndTheLastIsActive) {
  const std::string first = SavedProject("first", btClosed);
  SavedProject("second");
  const QString previous_folder = QDir::currentPath();
  // The relative name must be resolved while the window is built: the folder is restored before
  // Settle loads the files, yet the loaded project's FileName is absolute.
  QDir::setCurrent(QString::fromStdString(settings_.FProjectsFolder));
  Start({QString::fromStdString(first), QStringLiteral("second.bpr")});  // the second one relative
  QDir::setCurrent(previous_folder);
  EXPECT_EQ(manager_.Count(), 0);  // not before the window is on screen
  Settle();
  ASSERT_EQ(manager_.Count(), 2);
  EXPECT_EQ(manager_.Projects(0)->FileName, first);
  EXPECT_EQ(manager_.Projects(1)->FileName, settings_.FProjectsFolder + "second.bpr");
  // The last file on the command line becomes the active project.
  EXPECT_EQ(manager_.ActiveProjectIndex(), 1);
  // Opening files doesn't count as a change, so Save and Save All stay disabled below.
  EXPECT_FALSE(manager_.Changed());
  ASSERT_EQ(ProjectList()->topLevelItemCount(), 2);
  EXPECT_EQ(LineText(0), "first");
  EXPECT_EQ(HighlightedRow(), 1);
  EXPECT_EQ(window_->ProjectFrame()->Project(), manager_.Projects(1));
  // Shows the box type of the second, active project, not the first project's closed box.
  EXPECT_EQ(Caption("sBoxType"), "vented");
  EXPECT_FALSE(Action("actSaveProject")->isEnabled());
  EXPECT_FALSE(Action("actSaveAll")->isEnabled());
  EXPECT_TRUE(Action("actCloseProject")->isEnabled());
  EXPECT_TRUE(Action("actSaveAs")->isEnabled());
  EXPECT_TRUE(Action("actExportCurve")->isEnabled());
  EXPECT_TRUE(Action("actAddMeasurement")->isEnabled());
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(MainWindow, AnOpenedProjectGetsWhatTheSimulationDerivesAndStaysUnmodified) {
  const std::string path = SavedProject("sealed", btClosed);
  Start({QString::fromStdString(path)});
  QList<TProject*> announced;
  // Connected before Settle so the announcement made while the file loads is caught.
  QObject::connect(window_->Notifier(), &TChangeNotifier::derivedValuesChanged, window_.get(),
                   [&](TProject* project) { announced << project; });
  Settle();
  // A second round also runs any work the first round queued.
  Settle();
  ASSERT_EQ(manager_.Count(), 1);
  const TBox& box = manager_.ActiveProject()->Box;
  EXPECT_GT(box.CurrQtc, 0.0);
  EXPECT_GT(box.CurrFsc, 0.0);
  // After the load the tuning equals the resonance the simulation derived.
  EXPECT_EQ(box.Fr, box.CurrFsc);
  EXPECT_FALSE(manager_.Changed());
  EXPECT_FALSE(Action("actSaveProject")->isEnabled());
  // Exactly one announcement, for the loaded project.
  EXPECT_EQ(announced, QList<TProject*>{manager_.ActiveProject()});
  // The bottom panel shows the resonance the simulation found, not the one read from the file.
  const auto* tuning = window_->findChild<QLineEdit*>(QStringLiteral("ReTune"));
  ASSERT_TRUE(tuning);
  // FixedText with 2 gives two decimals, the format the tuning field uses.
  EXPECT_EQ(tuning->text(), QString::fromStdString(FixedText(box.CurrFsc, 2)));
}

TEST_F(MainWindow, StartsWithTheVersionInTheCaptionAndOnlyTheCommandsThatWork) {
  // The version file can be read but has no number, so the caption shows "-error-" while start-up
  // still succeeds.
  WriteFile(shared_.File("version.ini"), "[Version]\r\nReleasedBy=Us\r\n");
  Start();
  Settle();
  EXPECT_FALSE(window_->StartupFailed());
  EXPECT_EQ(window_->windowTitle(), "Bextor -error-");
  EXPECT_TRUE(Action("actOpenProject")->isEnabled());
  EXPECT_TRUE(Action("actAbout")->isEnabled());
  EXPECT_TRUE(Action("actNewProject")->isEnabled());
  EXPECT_TRUE(Action("actDatabaseMaintenance")->isEnabled());
  EXPECT_TRUE(Action("actOptions")->isEnabled());
  // The commands that need a project's data wait for one; a picture of the empty plot does not.
  for (const char* off :
       {"actSaveProject", "actSaveAs", "actSaveAll", "actCloseProject", "actExportCurve", "actAddMeasurement"})
    EXPECT_FALSE(Action(off)->isEnabled()) << off;
  EXPECT_TRUE(Action("actExportPicture")->isEnabled());
  EXPECT_TRUE(Action("actCopyPicture")->isEnabled());
  // The shortcut is compared as a QKeySequence, so it is checked independently of platform text.
  EXPECT_EQ(Action("actOpenProject")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(Action("actSaveAll")->toolTip(), "Save All");
  EXPECT_EQ(Caption("lblPlotFrequency"), "-");
  EXPECT_EQ(Caption("lblNoProject"), "No projects open");
  // No audio device in the tests: the generator controls give way to a notice.
  EXPECT_EQ(Caption("pnlSignalGeneratorName"), "Signal generator disabled");
  EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("pnlSignalGeneratorName"))->toolTip(), "Error initializing audio");
  // The generator panel is hidden, not just disabled.
  EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("pnlSignalGenerator"))->isVisible());
}

TEST_F(MainWindow, EveryInputControlHasAnAccessibleName) {
  Start();
  Settle();
  // Walks every descendant widget, including those of hidden pages and dialogs that already exist.
  for (QWidget* control : window_->findChildren<QWidget*>()) {
    const bool input = qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
                       qobject_cast<QAbstractItemView*>(control) || qobject_cast<QComboBox*>(control);
    // Our controls carry their component names; unnamed ones (a combo box's pop-up list) and
    // the file dialogs are Qt's own, and tool buttons are named by their actions.
    if (!input || control->objectName().isEmpty() || qobject_cast<QToolButton*>(control) ||
        qobject_cast<QFileDialog*>(control->window()))
      continue;
    // What a screen reader reads: the accessible name, a caption label's text (its buddy) or
    // a button's own text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    // Every remaining input control must have an accessible interface as well as a non-empty name.
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
        << control->metaObject()->className() << " " << control->objectName().toStdString();
  }
}

TEST_F(MainWindow, AnUnreadableVersionFileEndsTheProgram) {
  // Without version.ini the window reports start-up failure at once, before any Settle.
  QFile::remove(QString::fromStdString(shared_.File("version.ini")));
  Start();
  EXPECT_TRUE(window_->StartupFailed());
  EXPECT_EQ(dialogs_.Messages, QStringList{"Can't load version.ini, check your program path!"});
}

TEST_F(MainWindow, DriverFilesLeftOutAndCorrectedAreReportedOnceAfterStartUp) {
  const std::string folder = settings_.FDriversFolder;
  // good.bdr and fixed.bdr load, the latter after its VCCon of 3 is corrected to 1, while
  // broken.bdr and notes.bdr are left out. That leaves two drivers in the database.
  WriteFile(folder + "good.bdr", "[Driver]\r\nBrand=B\r\nModel=M\r\nFs=30\r\n");
  WriteFile(folder + "broken.bdr", "[Driver]\r\nDateAdded=2024x101\r\n");
  WriteFile(folder + "notes.bdr", "plain text\r\n");
  WriteFile(folder + "fixed.bdr", "[Driver]\r\nBrand=B\r\nModel=F\r\nVCCon=3\r\n");
  Start();
  Settle();
  // A second round lets the report that follows the load run.
  Settle();
  // Problems with driver files go to the report, not to message boxes.
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  // One report for the whole folder, even with two files left out and one corrected.
  EXPECT_EQ(dialogs_.DriverFileReports, QStringList{QString::fromStdString(folder)});
  EXPECT_EQ(dialogs_.DriversLeftOut,
            (QStringList{QString::fromStdString(folder + "broken.bdr: '2024x101' is not a valid date (yyyymmdd)"),
                         QString::fromStdString(folder + "notes.bdr: not a driver file (no [Driver] section)")}));
  EXPECT_EQ(dialogs_.DriversCorrected,
            QStringList{QString::fromStdString(folder + "fixed.bdr: [Driver] VCCon=3 is out of range; 1 is used")});
  EXPECT_EQ(database_.Drivers().size(), 2u);
}

TEST(DriverFileReport, FitsTheScreenWithAScrollableListOfEachKindAndClosesWithEnterOrEsc) {
  const QString folder = QStringLiteral("/home/u/drivers/");
  QStringList left_out;
  // Three hundred entries are more than fit, so the list must scroll while the dialog stays within
  // the screen.
  for (int i = 0; i < 300; ++i) left_out << folder + QStringLiteral("d%1.bdr: not a regular file").arg(i);
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    // A new dialog for each key, since the first key closes it.
    const auto dialog = DriverFileReport(nullptr, folder, left_out, {folder + "c.bdr: [Driver] numVC=0 is out of range; 1 is used"});
    dialog->show();
    const QSize screen = dialog->screen()->availableGeometry().size();
    EXPECT_LE(dialog->height(), screen.height());
    EXPECT_LE(dialog->width(), screen.width());
    auto* left_out_list = dialog->findChild<QListWidget*>(QStringLiteral("lstLeftOut"));
    auto* corrected_list = dialog->findChild<QListWidget*>(QStringLiteral("lstCorrected"));
    ASSERT_TRUE(left_out_list && corrected_list);
    EXPECT_EQ(left_out_list->accessibleName(), "Files left out of the driver database");
    EXPECT_EQ(corrected_list->accessibleName(), "Files loaded with corrected values");
    ASSERT_EQ(left_out_list->count(), 300);
    EXPECT_EQ(left_out_list->item(7)->text(), "d7.bdr: not a regular file");  // the folder is named once, above
    EXPECT_EQ(corrected_list->item(0)->text(), "c.bdr: [Driver] numVC=0 is out of range; 1 is used");
    EXPECT_TRUE(left_out_list->verticalScrollBar()->isVisible());
    // The key is sent to the focused list, so Return and Escape must close the dialog even from
    // there.
    left_out_list->setFocus();
    QTest::keyClick(left_out_list, static_cast<Qt::Key>(key));
    EXPECT_FALSE(dialog->isVisible()) << key;
  }
}

TEST_F(MainWindow, DroppedFilesOpenWhenTheyAreProjects) {
  const std::string path = SavedProject("dropped");
  const std::string capitals = settings_.FProjectsFolder + "CAPITALS.BPR";
  // An upper-case copy of the file checks that the extension is recognised whatever its case.
  QFile::copy(QString::fromStdString(path), QString::fromStdString(capitals));
  WriteFile(documents_.File("notes.txt"), "[Box]\r\nBType=1\r\n");
  WriteFile(documents_.File("letter.bpr"), "Dear reader,\r\nthis is no project.\r\n");
  Start();
  Settle();

  QMimeData mime;
  // The same project twice, a .txt and the upper-case copy, in that order.
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path)), QUrl::fromLocalFile(QString::fromStdString(path)),
                QUrl::fromLocalFile(QString::fromStdString(documents_.File("notes.txt"))),
                QUrl::fromLocalFile(QString::fromStdString(capitals))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window_.get(), &enter);
  // Accepting the drag-enter event is what lets the drop follow.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window_.get(), &drop);
  // The duplicate opens nothing, and the .txt doesn't become a project.
  ASSERT_EQ(manager_.Count(), 2);
  EXPECT_EQ(manager_.Projects(0)->FileName, path);
  EXPECT_EQ(manager_.Projects(1)->FileName, capitals);
  // A .txt is taken as a measurement of the active project, and this one is none.
  EXPECT_EQ(dialogs_.Messages, (QStringList{"Project is already opened!",
                                            QString::fromStdString(documents_.File("notes.txt")) + ": no frequency data"}));
  EXPECT_TRUE(manager_.Projects(1)->Measurements.empty());

  // A file that is no project: a message naming it, nothing half-read left behind.
  dialogs_.Messages.clear();
  // Called directly, taking the same path a drop takes after the event is accepted.
  window_->OpenDroppedFiles({QString::fromStdString(documents_.File("letter.bpr"))});
  EXPECT_EQ(manager_.Count(), 2);
  // A failed file leaves the active project as it was.
  EXPECT_EQ(manager_.ActiveProject(), manager_.Projects(1));
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(documents_.File("letter.bpr")) + ": "));
  EXPECT_EQ(ProjectList()->topLevelItemCount(), 2);
}

TEST_F(MainWindow, BadProjectFilesAreReportedAndNotKept) {
  Start();
  Settle();
  const struct {
    const char* name;
    const char* content;  // nullptr: no file at all
  } cases[] = {{"baddate.bpr", "[ProjectInfo]\r\nCreateDate=20241345\r\n[Box]\r\nBType=0\r\n"},
               {"badfilter.bpr", "[Box]\r\nBType=1\r\n[Filters]\r\nCount=1\r\nfilter0type=77\r\n"},
               {"absent.bpr", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.Messages.clear();
    const std::string path = documents_.File(c.name);
    // A null content writes no file, so the missing-file case goes through the same open call.
    if (c.content) WriteFile(path, c.content);
    window_->OpenDroppedFiles({QString::fromStdString(path)});
    // No failing file leaves a project behind.
    EXPECT_EQ(manager_.Count(), 0);
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(path) + ": ")) << dialogs_.Messages[0].toStdString();
  }
  dialogs_.Messages.clear();
  // The same bad file chosen through the Open command gives the same message form: path, colon,
  // then the reason.
  dialogs_.Files = {QString::fromStdString(documents_.File("badfilter.bpr"))};
  Action("actOpenProject")->trigger();
  EXPECT_EQ(manager_.Count(), 0);
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_EQ(dialogs_.Messages[0], QString::fromStdString(documents_.File("badfilter.bpr")) + ": Filter class not found!");
  // The open dialog was shown once and recorded its proposal.
  EXPECT_EQ(dialogs_.ProposedFiles.size(), 1);
}

// A design edited the three ways the bottom panel offers (typing, the arrow keys, a drag on
// the box picture), saved and read again: the file holds the values shown, and
// Close asks before anything edited could be lost.
TEST_F(MainWindow, AnEditedDesignIsSavedAsShownAndNeverClosedUnasked) {
  const std::string path = settings_.FProjectsFolder + "Vented box W200.bpr";
  ASSERT_TRUE(QFile::copy(QStringLiteral(BEXTOR_DATA_DIR "/projects/Vented box W200.bpr"),
                          QString::fromStdString(path)));
  // Unit index 1 for this field is litres, so typed values are read in litres.
  TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex("ReVolume", 1, qkVolume);  // litres
  Start({QString::fromStdString(path)});
  Settle();
  TProject* project = manager_.ActiveProject();
  ASSERT_NE(project, nullptr);
  TframeProject* frame = window_->ProjectFrame();
  // Opens the box page so its fields are visible and can take key presses.
  QTest::mouseClick(frame->findChild<QAbstractButton*>(QStringLiteral("btnBox")), Qt::LeftButton);
  auto* volume = frame->findChild<QLineEdit*>(QStringLiteral("ReVolume"));
  auto* tuning = frame->findChild<QLineEdit*>(QStringLiteral("ReTune"));
  ASSERT_TRUE(volume->isVisible());

  volume->setFocus();
  volume->selectAll();
  QTest::keyClicks(volume, "61.5");
  QTest::keyClick(volume, Qt::Key_Return);
  // The typed 61.5 litres reach Vr as 0.0615, so Vr is held in cubic metres.
  EXPECT_DOUBLE_EQ(project->Box.Vr, 0.0615);
  tuning->setFocus();
  const double tuned = project->Box.Fr;
  QTest::keyClick(tuning, Qt::Key_Up);
  // One Up press raises the tuning by 5 percent.
  EXPECT_NEAR(project->Box.Fr, tuned * 1.05, 0.01);
  QWidget* picture = frame->findChild<QWidget*>(QStringLiteral("BoxPic"));
  QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(80, 60));
  // The drag is sent as two move events, 10 pixels apiece to the left.
  for (int x : {70, 60}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 60), picture->mapToGlobal(QPointF(x, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
  }
  QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(60, 60));
  // Each move added 10 percent: 0.0615 × 1.1 × 1.1 = 0.074415.
  EXPECT_DOUBLE_EQ(project->Box.Vr, 0.0615 * 1.1 * 1.1);
  EXPECT_TRUE(project->Modified());
  const QString shown_volume = volume->text(), shown_tuning = tuning->text();

  // Cancel keeps the project open, and the question is recorded.
  dialogs_.Answers = {QMessageBox::Cancel};
  Action("actCloseProject")->trigger();
  EXPECT_EQ(dialogs_.Questions, QStringList({"Save changes before closing?"}));
  ASSERT_EQ(manager_.Count(), 1);
  // The project already has a file, so Save writes it without a dialog.
  Action("actSaveProject")->trigger();
  EXPECT_FALSE(project->Modified());

  TEnvironment environment;
  TProject reread(nullptr, environment);
  LoadProjectFromFile(path, reread);
  EXPECT_DOUBLE_EQ(reread.Box.Vr, project->Box.Vr);  // the file keeps 15 significant digits
  EXPECT_DOUBLE_EQ(reread.Box.Fr, project->Box.Fr);
  // The reread values, formatted with the unit indices the fields use (litres for volume, 0 for
  // frequency), must give exactly the texts that were shown.
  EXPECT_EQ(QString::fromStdString(Val2Str(qkVolume, 1, reread.Box.Vr)), shown_volume);
  EXPECT_EQ(QString::fromStdString(Val2Str(qkFrequency, 0, reread.Box.Fr)), shown_tuning);
  Action("actCloseProject")->trigger();  // saved: closes without a question
  EXPECT_EQ(manager_.Count(), 0);
  // Still the one question from the cancelled close.
  EXPECT_EQ(dialogs_.Questions.size(), 1);
}

// New project from a driver file through every page to Create: the list selects the new
// project, the frame shows it, Save proposes its name, and the file holds the design.
TEST_F(MainWindow, ANewProjectFromTheWizardIsShownSelectedAndSavedUnderItsName) {
  TDriverObject driver = test::ConsistentDriver(30.0, 0.4, 4.0, 0.1);
  driver.Data.Brand = "Test";
  driver.Data.Model = "woofer";
  const std::string driver_file = settings_.FDriversFolder + "woofer.bdr";
  // The driver is written out as an ini file so the wizard loads it the way a user would.
  TIniFile ini(driver_file);
  WriteDriverIni(ini, driver);
  ini.UpdateFile();
  Start();
  Settle();
  Action("actNewProject")->trigger();
  // The wizard is recorded as a modal window by its object name.
  ASSERT_EQ(dialogs_.ModalWindows, QStringList{"frmNewProject"});
  QDialog* wizard = window_->findChild<QDialog*>(QStringLiteral("frmNewProject"));
  const auto click = [wizard](const char* button) { wizard->findChild<QPushButton*>(QLatin1String(button))->click(); };
  // Queued before Load, whose file dialog takes it as the chosen file.
  dialogs_.Files = {QString::fromStdString(driver_file)};
  click("SpeedButton1");  // Load, then on to the number of drivers
  click("btnNext");
  wizard->findChild<QComboBox*>(QStringLiteral("sBoxType"))->setCurrentIndex(btVented);
  click("btnNext");
  auto* alignments = wizard->findChild<QListWidget*>(QStringLiteral("sAlignments"));
  // The QB3 line is matched by the start of its text, and there must be exactly one.
  const auto qb3 = alignments->findItems(QStringLiteral("QB3"), Qt::MatchStartsWith);
  ASSERT_EQ(qb3.size(), 1);
  alignments->setCurrentItem(qb3[0]);
  // What the preview draws for QB3, at the frequencies the CLI is asked for below.
  auto* preview = wizard->findChild<TDesignPreviewBox*>(QStringLiteral("pbAlignmentPreview"));
  std::vector<double> previewed;
  // Fifty log-spaced points: k = 0 gives 10 Hz and k = 49 gives 10 × 2000 = 20000 Hz. The last
  // point is set literally so rounding in pow can't shift it from what the CLI samples.
  for (int k = 0; k < 50; ++k)
    previewed.push_back(preview->Value(alignments->currentRow(), k == 49 ? 20000.0 : 10.0 * std::pow(2000.0, k / 49.0)));
  click("btnNext");
  QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edProjectName")), "mybox");
  // On the name page the Next button creates the project.
  click("btnNext");  // Create

  ASSERT_EQ(manager_.Count(), 1);
  TProject* project = manager_.ActiveProject();
  EXPECT_EQ(project->Name, "mybox");
  EXPECT_EQ(project->Box.BType, btVented);
  EXPECT_EQ(window_->ProjectFrame()->Project(), project);
  // The new project's line is the highlighted one, as well as the active project.
  EXPECT_EQ(HighlightedRow(), 0);
  EXPECT_EQ(LineText(0), "mybox");
  EXPECT_FALSE(wizard->isVisible());

  const std::string path = settings_.FProjectsFolder + "mybox.bpr";
  dialogs_.Files = {QString::fromStdString(path)};
  Action("actSaveProject")->trigger();
  ASSERT_EQ(dialogs_.ProposedFiles.size(), 2);  // the driver file's, then the save dialog's
  EXPECT_EQ(dialogs_.ProposedFiles[1], QString::fromStdString(path));
  TEnvironment environment;
  TProject reread(nullptr, environment);
  LoadProjectFromFile(path, reread);
  EXPECT_DOUBLE_EQ(reread.Box.Vr, project->Box.Vr);
  EXPECT_DOUBLE_EQ(reread.Box.Fr, project->Box.Fr);
  EXPECT_EQ(reread.Box.BType, btVented);
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();

  // The saved design's curve from bextor-cli is the one the preview drew (the file keeps 15
  // significant digits, hence the tolerance).
  QProcess cli;
  // Pointing HOME and XDG_CONFIG_HOME at a temporary folder keeps the CLI from reading or writing
  // the user's own configuration.
  QProcessEnvironment cli_environment = QProcessEnvironment::systemEnvironment();
  const test::TTempFolder home;
  cli_environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
  cli_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home.Path() + ".config"));
  cli.setProcessEnvironment(cli_environment);
  // Plot type 1 from 10 to 20000 Hz with 50 points: the same sweep the preview was sampled at.
  cli.start(QStringLiteral(BEXTOR_CLI), {QStringLiteral("curve"), QString::fromStdString(path), QStringLiteral("--type"),
                                         QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("10"),
                                         QStringLiteral("--to"), QStringLiteral("20000"), QStringLiteral("--points"),
                                         QStringLiteral("50")});
  // The wait is limited to 60 seconds.
  ASSERT_TRUE(cli.waitForFinished(60000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  QStringList curve = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  curve.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('#')); });  // the conditions
  curve.removeFirst();  // the column names
  ASSERT_EQ(curve.size(), static_cast<qsizetype>(previewed.size()));
  for (int k = 0; k < curve.size(); ++k)
    EXPECT_NEAR(curve[k].section(',', 1).toDouble(), previewed[static_cast<std::size_t>(k)], 1e-9) << curve[k].toStdString();
}

TEST_F(MainWindow, SavingANewProjectAsksForAFileAndNeverTakesAnotherOpenProjectsFile) {
  const std::string other = SavedProject("other");
  Start({QString::fromStdString(other)});
  Settle();
  TProject* project = NewProject("My design");
  EXPECT_TRUE(Action("actSaveProject")->isEnabled());
  EXPECT_TRUE(Action("actSaveAll")->isEnabled());

  dialogs_.Files = {""};  // cancelled
  Action("actSaveProject")->trigger();
  // The proposal is the projects folder, the project's name and the project extension.
  EXPECT_EQ(dialogs_.ProposedFiles.value(0), QString::fromStdString(settings_.FProjectsFolder + "My design.bpr"));
  EXPECT_TRUE(project->Modified());
  EXPECT_TRUE(project->FileName.empty());

  const std::string before = ReadFile(other);
  dialogs_.Files = {QString::fromStdString(other)};  // the other open project's file
  Action("actSaveProject")->trigger();
  // A file that belongs to another open project is refused and left untouched, and the new project
  // stays modified.
  EXPECT_EQ(dialogs_.Messages, QStringList{"Project with given name is already open!"});
  EXPECT_EQ(ReadFile(other), before);
  EXPECT_TRUE(project->Modified());

  dialogs_.Files = {QString::fromStdString(settings_.FProjectsFolder + "mine.bpr")};
  Action("actSaveProject")->trigger();
  EXPECT_FALSE(project->Modified());
  EXPECT_EQ(project->FileName, settings_.FProjectsFolder + "mine.bpr");
  // The line now shows the file's base name instead of the project name.
  EXPECT_EQ(LineText(1), "mine");
  // Nothing is left modified, so Save All turns off.
  EXPECT_FALSE(Action("actSaveAll")->isEnabled());
}

TEST_F(MainWindow, SaveAsOntoAnOpenProjectOrCancelledWritesNothing) {
  const std::string first = SavedProject("first"), second = SavedProject("second");
  Start({QString::fromStdString(first), QString::fromStdString(second)});
  Settle();
  TProject* active = manager_.ActiveProject();
  active->SetModified(true);
  // An empty choice cancels. The first project's file belongs to another open project, and the
  // second is the active project's own file, which is refused as well: two messages in all.
  for (const std::string& chosen : {std::string(), first, second}) {
    dialogs_.Files = {QString::fromStdString(chosen)};
    Action("actSaveAs")->trigger();
    EXPECT_EQ(active->FileName, second);
    EXPECT_TRUE(active->Modified());
  }
  // Save As proposes the project's current file.
  EXPECT_EQ(dialogs_.ProposedFiles.value(0), QString::fromStdString(second));
  EXPECT_EQ(dialogs_.Messages.count("Project with given name is already open!"), 2);
  dialogs_.Files = {QString::fromStdString(settings_.FProjectsFolder + "third.bpr")};
  Action("actSaveAs")->trigger();
  EXPECT_EQ(active->FileName, settings_.FProjectsFolder + "third.bpr");
  // A successful Save As clears the modified flag.
  EXPECT_FALSE(active->Modified());
  EXPECT_EQ(LineText(1), "third");
  // The project page shows when the file was written.
  EXPECT_EQ(Caption("pnlModified"), QString::fromStdString(DateTimeText(active->ProjectInfo.ModifyDate)));
}

TEST_F(MainWindow, AFailedSaveKeepsTheProjectModifiedAndTheOldFile) {
  const std::string path = SavedProject("kept");
  Start({QString::fromStdString(path)});
  Settle();
  TProject* project = manager_.ActiveProject();
  // One hundred thousand characters of description make the file larger than the 8192-byte limit
  // set below.
  project->ProjectInfo.Description = std::string(100000, 'x');
  project->SetModified(true);
  const std::string before = ReadFile(path);
  {
    // The limit lasts only for this block, so the checks after it read the file normally.
    test::TFileSizeLimit limit(8192);
    Action("actSaveProject")->trigger();
  }
  // The failed save left the old content in place.
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_TRUE(project->Modified());
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  // The message names the file that could not be written.
  EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(path))) << dialogs_.Messages[0].toStdString();
}

TEST_F(MainWindow, ClosingAModifiedProjectAsksAndOnlyClosesWhenNothingIsLost) {
  Start();
  Settle();
  TProject* first = NewProject("first");
  TProject* second = NewProject("second");

  // Cancel leaves both projects open and the second still active.
  dialogs_.Answers = {QMessageBox::Cancel};
  Action("actCloseProject")->trigger();
  EXPECT_EQ(manager_.Count(), 2);
  EXPECT_EQ(manager_.ActiveProject(), second);

  dialogs_.Answers = {QMessageBox::Yes};  // then the save dialog is cancelled
  dialogs_.Files = {""};
  Action("actCloseProject")->trigger();
  EXPECT_EQ(manager_.Count(), 2);
  EXPECT_EQ(manager_.ActiveProject(), second);

  // No closes without saving, and the remaining project becomes active.
  dialogs_.Answers = {QMessageBox::No};
  Action("actCloseProject")->trigger();
  EXPECT_EQ(manager_.Count(), 1);
  EXPECT_EQ(manager_.ActiveProject(), first);
  EXPECT_EQ(ProjectList()->topLevelItemCount(), 1);
  EXPECT_EQ(dialogs_.Questions,
            QStringList({"Save changes before closing?", "Save changes before closing?", "Save changes before closing?"}));
  // None of the three answers wrote a file.
  EXPECT_EQ(QDir(QString::fromStdString(settings_.FProjectsFolder)).entryList(QDir::Files).size(), 0);

  first->SetModified(false);
  Action("actCloseProject")->trigger();  // unmodified: no question
  EXPECT_EQ(manager_.Count(), 0);
  EXPECT_EQ(dialogs_.Questions.size(), 3);
  EXPECT_EQ(Caption("lblNoProject"), "No projects open");
  EXPECT_FALSE(Action("actCloseProject")->isEnabled());
}

TEST_F(MainWindow, ExitAsksOnlyWhenSomethingIsModifiedAndNeverLosesAnUnsavedProject) {
  Start();
  Settle();
  EXPECT_TRUE(window_->close());  // nothing open: no question
  EXPECT_TRUE(dialogs_.Questions.isEmpty());

  // The successful close hid the window, so it is shown again before the next attempt.
  window_->show();
  TProject* project = NewProject("unsaved");
  dialogs_.Answers = {QMessageBox::Cancel};
  // Cancel stops the exit.
  EXPECT_FALSE(window_->close());
  dialogs_.Answers = {QMessageBox::Yes};  // Save all, whose dialog is cancelled
  dialogs_.Files = {""};
  // The save dialog was cancelled, so the exit is refused and the project stays modified.
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(project->Modified());
  dialogs_.Answers = {QMessageBox::Yes};
  dialogs_.Files = {QString::fromStdString(settings_.FProjectsFolder + "saved.bpr")};
  // Save All writes the file, and only then does the window close.
  EXPECT_TRUE(window_->close());
  EXPECT_FALSE(project->Modified());
  EXPECT_EQ(dialogs_.Questions.size(), 3);
  EXPECT_EQ(dialogs_.Questions[0], "Save changes before exiting?");

  window_->show();
  project->SetModified(true);
  // No exits without saving even though the project is modified.
  dialogs_.Answers = {QMessageBox::No};
  EXPECT_TRUE(window_->close());
}

// Each gesture on the project list, in turn, as a user makes it: afterwards the highlighted
// line is the active project, the editing frame shows it, and the right project was acted on.
TEST_F(MainWindow, TheProjectListActsOnTheLineTheUserPointsAt) {
  const std::string alpha = SavedProject("alpha"), beta = SavedProject("beta", btClosed), gamma = SavedProject("gamma");
  Start({QString::fromStdString(alpha), QString::fromStdString(beta), QString::fromStdString(gamma)});
  Settle();
  TProjectList* list = ProjectList();
  QWidget* viewport = list->viewport();
  QMenu* menu = window_->findChild<QMenu*>(QStringLiteral("popProject"));
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (const QAction* item : menu->actions()) captions << item->text();
  EXPECT_EQ(captions, QStringList({"Close project", "Copy project", "Save project", "Save as", "Save all"}));

  const auto line = [&](int row) { return list->visualItemRect(list->topLevelItem(row)).center(); };
  // Aims at the centre of the check box: the item's left edge, plus the focus-frame margin and one
  // pixel, plus half the indicator width, at the line's height.
  const auto check_box = [&](int row) {
    const QStyle* style = list->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
    return QPoint(list->visualItemRect(list->topLevelItem(row)).left() + margin + side / 2, line(row).y());
  };
  // Two row heights below the last line, which is space inside the viewport that no line covers.
  const auto empty_space = [&] {
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    return QPoint(last.center().x(), last.bottom() + 2 * last.height());
  };
  const auto click = [&](QPoint at) { QTest::mouseClick(viewport, Qt::LeftButton, {}, at); };
  // A right click: the button, then the context-menu request the window system sends.
  const auto right_click = [&](QPoint at) {
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
  };
  // An ASSERT failure here returns only from this lambda; the case's own checks still run.
  const auto choose = [&](const char* command) {
    ASSERT_TRUE(menu->isVisible());
    for (QAction* item : menu->actions())
      if (item->text() == QLatin1String(command)) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  };
  const struct {
    const char* gesture;
    std::function<void()> make;
    QStringList projects;  // the open projects afterwards, in order
    int active;
    QList<bool> visible;
  } cases[] = {
      {"click on a line", [&] { click(line(0)); }, {"alpha", "beta", "gamma"}, 0, {true, true, true}},
      {"click on another line's check box", [&] { click(check_box(2)); }, {"alpha", "beta", "gamma"}, 0, {true, true, false}},
      {"click on the active line's check box", [&] { click(check_box(0)); }, {"alpha", "beta", "gamma"}, 0, {false, true, false}},
      {"arrow down", [&] { QTest::keyClick(list, Qt::Key_Down); }, {"alpha", "beta", "gamma"}, 1, {false, true, false}},
      {"arrow down again", [&] { QTest::keyClick(list, Qt::Key_Down); }, {"alpha", "beta", "gamma"}, 2, {false, true, false}},
      {"arrow up", [&] { QTest::keyClick(list, Qt::Key_Up); }, {"alpha", "beta", "gamma"}, 1, {false, true, false}},
      {"click on empty space", [&] { click(empty_space()); }, {"alpha", "beta", "gamma"}, 1, {false, true, false}},
      {"drag from a line onto another (the highlight follows)", [&] {
         QTest::mousePress(viewport, Qt::LeftButton, {}, line(0));
         QMouseEvent move(QEvent::MouseMove, QPointF(line(2)), viewport->mapToGlobal(QPointF(line(2))), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(viewport, &move);
         QTest::mouseRelease(viewport, Qt::LeftButton, {}, line(2));
       }, {"alpha", "beta", "gamma"}, 2, {false, true, false}},
      {"right click on the first line, Save as (cancelled)", [&] {
         dialogs_.Files = {""};
         right_click(line(0));
         choose("Save as");
         EXPECT_EQ(dialogs_.ProposedFiles.value(0), QString::fromStdString(alpha));
       }, {"alpha", "beta", "gamma"}, 0, {false, true, false}},
      {"right click on the last line, Close project", [&] {
         right_click(line(2));
         choose("Close project");
       }, {"alpha", "beta"}, 1, {false, true}},
      {"right click on the first line, Copy project", [&] {
         right_click(line(0));
         choose("Copy project");
       }, {"alpha", "beta", "Copy of alpha"}, 2, {false, true, false}},
      {"right click on empty space", [&] {
         right_click(empty_space());
         EXPECT_FALSE(menu->isVisible());
       }, {"alpha", "beta", "Copy of alpha"}, 2, {false, true, false}},
  };
  // Cases run in order on the same window, each starting from the state the one before left;
  // projects, active and visible give that state afterwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gesture);
    c.make();
    Settle();
    // Every gesture leaves the context menu closed, including the ones that chose from it.
    EXPECT_FALSE(menu->isVisible());
    QStringList projects, lines;
    QList<bool> visible;
    for (int i = 0; i < manager_.Count(); ++i) {
      projects << QString::fromStdString(manager_.Projects(i)->GetName());
      visible << manager_.Projects(i)->Visible;
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i) lines << LineText(i);
    EXPECT_EQ(projects, c.projects);
    // The list lines must follow the manager's order exactly.
    EXPECT_EQ(lines, c.projects);
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(manager_.ActiveProjectIndex(), c.active);
    EXPECT_EQ(HighlightedRow(), c.active);
    // The editing frame follows the active project after every gesture.
    EXPECT_EQ(window_->ProjectFrame()->Project(), manager_.ActiveProject());
  }
  EXPECT_TRUE(Action("actSaveProject")->isEnabled());  // the copy is not saved yet
  EXPECT_TRUE(manager_.Projects(1)->Visible && !manager_.Projects(0)->Modified());  // visibility is not stored
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(MainWindow, EachLineShowsItsCurveColourAndFileAndElidesALongName) {
  const std::string path = SavedProject("sealed", btClosed);
  Start({QString::fromStdString(path)});
  Settle();
  TProject* unsaved = NewProject(std::string(200, 'w') + " end");
  TProjectList* list = ProjectList();
  // Samples the centre pixel of the line's icon at the list's icon size.
  const auto swatch = [&](int row) {
    const QImage image = list->topLevelItem(row)->icon(0).pixmap(list->iconSize()).toImage();
    return image.pixelColor(image.rect().center());
  };
  // The project colour is stored in BGR order, so it is converted before comparing.
  EXPECT_EQ(swatch(0), ColourFromBgr(manager_.Projects(0)->Color));
  // The tooltip gives the name and then the path with native separators.
  EXPECT_EQ(list->topLevelItem(0)->toolTip(0), "sealed\n" + QDir::toNativeSeparators(QString::fromStdString(path)));
  EXPECT_EQ(list->topLevelItem(1)->toolTip(0), QString::fromStdString(unsaved->Name) + "\nNot saved yet");
  // The name is cut to the column, which never grows beyond the list.
  EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
  EXPECT_LE(list->columnWidth(0), list->viewport()->width());
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());

  // A colour chosen in the editing frame reaches the swatch.
  unsaved->Color = 0x00FF00;
  // Sends the same signal the editing frame sends after an edit, which makes the list repaint the
  // swatch.
  emit window_->Notifier()->projectEdited(unsaved);
  EXPECT_EQ(swatch(1), QColor(0, 255, 0));

  // A copy: a name of its own and a colour no other curve has.
  QMenu* menu = window_->findChild<QMenu*>(QStringLiteral("popProject"));
  // The first copy becomes active, so the second copies the copy; that gives the doubled prefix on
  // the fourth line.
  for (int copies = 0; copies < 2; ++copies) menu->findChild<QAction*>(QStringLiteral("MenuItem1"))->trigger();
  ASSERT_EQ(manager_.Count(), 4);
  EXPECT_EQ(LineText(3), "Copy of Copy of " + QString::fromStdString(unsaved->Name));
  QSet<QRgb> colours;
  for (int row = 0; row < 4; ++row) colours << swatch(row).rgb();
  // Four lines and four different colours, so the copies take colours no other line uses.
  EXPECT_EQ(colours.size(), 4);
}

// Every menu of the menu bar, with the menus inside them.
QList<QAction*> MenuBarActions(const QMenuBar& bar) {
  // Walks breadth-first: first the menu-bar titles, then each menu's actions, queueing every
  // submenu it meets.
  QList<QAction*> actions;
  QList<QMenu*> menus;
  for (QAction* title : bar.actions()) {
    actions << title;
    if (title->menu()) menus << title->menu();
  }
  while (!menus.isEmpty()) {
    const QMenu* menu = menus.takeFirst();
    for (QAction* action : menu->actions()) {
      actions << action;
      if (action->menu()) menus << action->menu();
    }
  }
  return actions;
}

TEST_F(MainWindow, TheMenuBarHoldsEveryToolBarCommandWithItsShortcut) {
  Start();
  Settle();
  const QMenuBar* bar = window_->menuBar();
  QStringList titles;
  // Only visible titles are counted, since Edit is hidden while it is empty.
  for (const QAction* title : bar->actions())
    if (title->isVisible()) titles << title->text();
  EXPECT_EQ(titles.first(), "&File");
  for (const char* title : {"&View", "&Plot", "&Tools", "&Help"}) EXPECT_TRUE(titles.contains(QLatin1String(title))) << title;
  EXPECT_EQ(titles.last(), "&Help");

  const QList<QAction*> commands = MenuBarActions(*bar);
  for (const QToolButton* button : window_->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->findChildren<QToolButton*>()) {
    if (button->objectName().startsWith(QLatin1String("qt_"))) continue;  // the tool bar's own overflow button
    // A tool button's own command must also be reachable from the menu bar.
    if (button->defaultAction()) EXPECT_TRUE(commands.contains(button->defaultAction())) << button->text().toStdString();
    // A tool button that opens a menu must have that menu somewhere in the menu bar.
    if (button->menu()) EXPECT_TRUE(commands.contains(button->menu()->menuAction())) << button->objectName().toStdString();
  }
  const struct {
    const char* action;
    const char* shortcut;
    const char* hint;  // on the tool bar; none for commands only in menus
  } expected[] = {
      {"actOpenProject", "Ctrl+O", "Open Project (Ctrl+O)"},
      {"actNewProject", "Ctrl+N", "Create New Project (Ctrl+N)"},
      {"actSaveProject", "Ctrl+S", "Save Project (Ctrl+S)"},
      {"actSaveAs", "Ctrl+Shift+S", "Save Project as... (Ctrl+Shift+S)"},
      {"actSaveAll", "", "Save All"},
      {"actDatabaseMaintenance", "Alt+D", "Driver Database (Alt+D)"},
      {"actOptions", "", "Options"},
      {"actCloseProject", "Ctrl+W", nullptr},
      {"actExit", "Ctrl+Q", nullptr},
      {"actHelp", "F1", nullptr},
      {"actHelpContents", "", nullptr},
      {"actAbout", "", nullptr},
      {"actResetView", "Home", nullptr},
      {"actShowLegend", "", nullptr},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.action);
    QAction* action = Action(e.action);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(commands.contains(action));
    // An empty text gives an empty QKeySequence, so those commands must have no shortcut at all.
    EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(e.shortcut)));
    // Commands that are only in menus have no tooltip to check.
    if (e.hint) EXPECT_EQ(action->toolTip(), e.hint);
  }
  // No shortcut is given twice.
  QList<QKeySequence> shortcuts;
  for (const QAction* action : commands)
    if (!action->shortcut().isEmpty()) {
      EXPECT_FALSE(shortcuts.contains(action->shortcut())) << action->shortcut().toString().toStdString();
      shortcuts << action->shortcut();
    }
  // Edit is in the menu bar exactly while it holds a command.
  QMenu* edit = window_->EditMenu();
  const bool had_commands = !edit->actions().isEmpty();
  QAction* command = edit->addAction(QStringLiteral("Something to edit"));
  EXPECT_TRUE(edit->menuAction()->isVisible());
  // Hiding and removing can only be checked when Edit started empty; otherwise its other commands
  // keep it visible.
  if (!had_commands) {
    command->setVisible(false);
    EXPECT_FALSE(edit->menuAction()->isVisible());
    command->setVisible(true);
    edit->removeAction(command);
    EXPECT_FALSE(edit->menuAction()->isVisible());
  }
}

TEST_F(MainWindow, CtrlWClosesTheActiveProjectAndCtrlQQuitsThroughTheExitCheck) {
  const std::string first = SavedProject("first"), second = SavedProject("second");
  Start({QString::fromStdString(first), QString::fromStdString(second)});
  Settle();
  // Window shortcuts fire only in the active window, so the window is made active before the keys
  // are sent.
  QApplication::setActiveWindow(window_.get());
  // Makes the first project active, so Ctrl+W must close that one and leave the second.
  QTest::mouseClick(ProjectList()->viewport(), Qt::LeftButton, {},
                    ProjectList()->visualItemRect(ProjectList()->topLevelItem(0)).center());
  QTest::keyClick(ProjectList(), Qt::Key_W, Qt::ControlModifier);
  ASSERT_EQ(manager_.Count(), 1);
  EXPECT_EQ(manager_.Projects(0)->FileName, second);
  NewProject("unsaved");
  dialogs_.Answers = {QMessageBox::Cancel};
  // Cancel keeps the window open, and the question is the exit question.
  QTest::keyClick(ProjectList(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(dialogs_.Questions, QStringList{"Save changes before exiting?"});
  dialogs_.Answers = {QMessageBox::No};
  QTest::keyClick(ProjectList(), Qt::Key_Q, Qt::ControlModifier);
  // No lets the window close.
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(manager_.Count(), 2);  // nothing closed on the way out
}

TEST_F(MainWindow, SaveAsStartsInTheProjectsFolderWhenTheFoldersGoneAndAsksBeforeReplacingAFile) {
  const test::TTempFolder elsewhere;
  const QString folder = QString::fromStdString(elsewhere.Path()) + "gone/";
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::string path = (folder + "Sub.bpr").toStdString();
  SaveProjectToFile(path, *test::Design(btVented));
  Start({QString::fromStdString(path)});
  Settle();
  // The folder is removed after the project has loaded, so the save dialog can't start in it.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  TProject* project = manager_.ActiveProject();

  dialogs_.Files = {""};
  Action("actSaveAs")->trigger();
  const QFileDialog* dialog = window_->SaveDialog();
  // The dialog falls back to the projects folder.
  EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(QString::fromStdString(settings_.FProjectsFolder)).absolutePath());
  // The proposed name keeps the project's file name.
  EXPECT_EQ(QFileInfo(dialogs_.ProposedFiles.value(0)).fileName(), "Sub.bpr");

  // A file no open project has: asked first; No writes nothing, Yes replaces it.
  const std::string existing = SavedProject("existing", btClosed);
  const std::string before = ReadFile(existing);
  dialogs_.Files = {QString::fromStdString(existing)};
  dialogs_.Answers = {QMessageBox::No};
  Action("actSaveAs")->trigger();
  // A file that no open project holds gets the replace question, which an open project's file
  // doesn't.
  EXPECT_EQ(dialogs_.Questions, QStringList{"Replace file?"});
  EXPECT_EQ(ReadFile(existing), before);
  EXPECT_EQ(project->FileName, path);
  dialogs_.Files = {QString::fromStdString(existing)};
  dialogs_.Answers = {QMessageBox::Yes};
  Action("actSaveAs")->trigger();
  EXPECT_EQ(project->FileName, existing);
  // Yes overwrote the file with the active project.
  EXPECT_NE(ReadFile(existing), before);
  // The new name everywhere it is shown.
  EXPECT_EQ(LineText(0), "existing");
  // The panel caption carries the new name too.
  EXPECT_EQ(Caption("Panel3"), "Project: existing");
  EXPECT_TRUE(window_->windowTitle().endsWith("existing"));
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(MainWindow, TheOpenProjectListShowsTheProjectsFolder) {
  Start();
  Settle();
  window_->FillProjectFilesMenu();
  QMenu* menu = window_->findChild<QMenu*>(QStringLiteral("popProjectFiles"));
  // The projects folder is empty, so the menu has no entries.
  EXPECT_TRUE(menu->actions().isEmpty());
  SavedProject("alpha");
  const std::string upper = settings_.FProjectsFolder + "BETA.BPR";
  SaveProjectToFile(upper, *test::Design(btClosed));
  // A .txt in the same folder must not be listed.
  WriteFile(settings_.FProjectsFolder + "gamma.txt", "not listed");
  window_->FillProjectFilesMenu();
  QStringList captions;
  for (const QAction* item : menu->actions()) captions << item->text();
  // Sorted before comparing because the listing order isn't fixed, and the upper-case extension
  // must still be listed.
  captions.sort();
  EXPECT_EQ(captions, QStringList({"BETA", "alpha"}));
  for (QAction* item : menu->actions())
    if (item->text() == "BETA") item->trigger();
  ASSERT_EQ(manager_.Count(), 1);
  // Choosing an entry opens that file.
  EXPECT_EQ(manager_.Projects(0)->FileName, upper);
}

TEST_F(MainWindow, ThePlotTypeMenuIsOneRadioGroupInMenuOrder) {
  Start();
  Settle();
  QMenu* menu = window_->findChild<QMenu*>(QStringLiteral("popPlotType"));
  QList<int> tags;
  // Separators are mapped to 0 so their positions are part of the comparison.
  for (const QAction* item : menu->actions()) tags << (item->isSeparator() ? 0 : item->data().toInt());
  EXPECT_EQ(tags, QList<int>({1, 4, 3, 7, 16, 20, 2, 0, 5, 6, 8, 0, 13, 14, 15, 0, 9, 11, 10, 12, 21, 0, 17, 18, 19}));
  auto* button = window_->findChild<QToolButton*>(QStringLiteral("btnPlotType"));
  EXPECT_EQ(button->text(), "Transfer function magnitude");
  EXPECT_EQ(button->toolTip(), "Click to select plot type");
  // The first entry is checked at start, matching the button text.
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  // Index 9 holds tag 6 in the order above.
  QAction* impedance = menu->actions()[9];
  impedance->trigger();
  EXPECT_EQ(button->text(), "Impedance");
  // The plot frame switches to the chosen tag, and the radio group unchecks the former entry.
  EXPECT_EQ(window_->PlotFrame()->PlotHelper().PlotType(), 6);
  EXPECT_FALSE(menu->actions()[0]->isChecked());
  EXPECT_TRUE(impedance->isChecked());
}

TEST_F(MainWindow, HelpOpensTheLocalPagesAndOnlyTheWebPagesThatAreNamed) {
  WriteFile(shared_.File("version.ini"),
            "[Version]\r\nNumber=1\r\n[Internet]\r\nHomePage=https://example.org/\r\nDonation=https://example.org/give\r\n");
  Start();
  Settle();
  QMenu* menu = window_->findChild<QMenu*>(QStringLiteral("popHelpMenu"));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> top = menu->actions();
  ASSERT_EQ(top.size(), 5);  // help on the focus, contents, Internet, a separator, About
  EXPECT_EQ(top[0], Action("actHelp"));
  // The contents entry opens index.html in the shared help folder.
  top[1]->trigger();
  EXPECT_EQ(dialogs_.Urls.value(0), QUrl::fromLocalFile(QString::fromStdString(shared_.File("help/HTML/index.html"))).toString());
  QStringList shown;
  for (QAction* item : top[2]->menu()->actions())
    if (item->isVisible()) shown << item->text();
  EXPECT_EQ(shown, QStringList({"Home page", "Make a donation"}));
  EXPECT_TRUE(top[3]->isSeparator());
  EXPECT_EQ(top[4], Action("actAbout"));
  // Chosen from the menu, help opens the topic of what has the focus.
  ProjectList()->setFocus();
  top[0]->trigger();
  // The focus is on the project list, so the first entry opens the project-list section, the same
  // topic F1 gives there.
  EXPECT_EQ(dialogs_.Urls.value(1),
            QUrl::fromLocalFile(QString::fromStdString(shared_.File("help/HTML/main-window.html"))).toString() + "#project-list");
}

TEST_F(MainWindow, AboutShowsTheReadmeOrSaysItIsMissing) {
  Start();
  Settle();
  // First with the readme present, then after removing it.
  for (bool present : {true, false}) {
    if (!present) QFile::remove(QString::fromStdString(shared_.File("readme.txt")));
    Action("actAbout")->trigger();
    auto* memo = window_->findChild<QPlainTextEdit*>(QStringLiteral("memoReadme"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), present ? "Read me first.\n" : "File not found : readme.txt");
    EXPECT_TRUE(memo->isReadOnly());
    QPointer<QDialog> dialog = window_->findChild<QDialog*>(QStringLiteral("TfrmAbout"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);  // closes and discards the window
    // Runs the deferred deletions so that closing is seen as the dialog being destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer goes null only once the dialog has been deleted.
    EXPECT_TRUE(dialog.isNull());
  }
}

// The tone controls on their own, with a generator that has no audio device.
class ToneControls : public ::testing::Test {
protected:
  test::TTempFolder documents_, shared_;
  TSettings settings_{documents_.Path(), shared_.Path()};
  TProjectManager manager_{settings_};
  test::TScriptedDialogs dialogs_;
  // Passed by reference to the frame, which sets it once the warning is accepted; the tests read
  // it back here.
  bool sound_confirmed_ = false;
  // Declared before frame_, so it is constructed before the frame and destroyed after it.
  TSignalGenerator generator_;
  TframeProjectManager frame_{manager_, dialogs_, sound_confirmed_};
  // Declared after frame_, so these lookups run only once the frame and its controls exist.
  QCheckBox* check_ = frame_.findChild<QCheckBox*>(QStringLiteral("chkSignalActive"));
  QLineEdit* frequency_ = frame_.findChild<QLineEdit*>(QStringLiteral("edFrequency"));
  ToneControls() { frame_.SetGenerator(&generator_); }
};

TEST_F(ToneControls, TheVolumeWarningComesUntilItIsAcceptedOnce) {
  dialogs_.Answers = {QMessageBox::Cancel};
  check_->setChecked(true);
  // Cancel leaves the box unchecked and the flag unset.
  EXPECT_FALSE(check_->isChecked());
  EXPECT_FALSE(sound_confirmed_);
  dialogs_.Answers = {QMessageBox::Ok};
  check_->setChecked(true);
  EXPECT_TRUE(check_->isChecked());
  EXPECT_TRUE(sound_confirmed_);
  check_->setChecked(false);
  // Once accepted, checking again asks nothing, so only two questions are recorded.
  check_->setChecked(true);  // no question any more
  EXPECT_EQ(dialogs_.Questions, QStringList({"Start sound?", "Start sound?"}));
}

TEST_F(ToneControls, TheFrequencyEditTakesEitherDecimalMark) {
  const struct {
    const char* text;
    double frequency;
  } cases[] = {{"440", 440.0}, {"62.5", 62.5}, {"62,5", 62.5}, {"abc", 1000.0}, {"", 1000.0}, {"1e400", 1000.0}};
  for (const auto& c : cases) {
    // Resetting to "7" first makes each case's text a change, so its handling runs every time.
    frequency_->setText(QStringLiteral("7"));
    frequency_->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(generator_.Frequency(), c.frequency) << c.text;
  }
  // The value is rounded to two decimals: 123.456 becomes "123.46", and the generator receives
  // 123.46 as well.
  frame_.SetToneFrequency(123.456);
  EXPECT_EQ(frequency_->text(), "123.46");
  EXPECT_EQ(generator_.Frequency(), 123.46);
}

TEST_F(ToneControls, ATypedFrequencyAboveTheHighestToneIsClampedWithAMessage) {
  frequency_->selectAll();
  // Typed character by character, so every intermediate text passes through the handler.
  QTest::keyClicks(frequency_, "1e9");
  EXPECT_EQ(generator_.Frequency(), TSignalGenerator::kHighestFrequency);  // never aliased while typing
  QTest::keyClick(frequency_, Qt::Key_Return);
  // Return rewrites the field with the highest tone, 20000, to two decimals.
  EXPECT_EQ(frequency_->text(), "20000.00");
  EXPECT_EQ(generator_.Frequency(), 20000.0);
  EXPECT_EQ(dialogs_.Messages,
            QStringList{"1e9 Hz is above the highest test tone, 20000 Hz: the tone plays 20000 Hz."});
  // In range, or tuned from the plot's cursor: no message.
  dialogs_.Messages.clear();
  frequency_->selectAll();
  QTest::keyClicks(frequency_, "19999");
  QTest::keyClick(frequency_, Qt::Key_Return);
  // A value set from code is clamped to 20000 in the same way but shows no message.
  frame_.SetToneFrequency(30000.0);
  EXPECT_EQ(frequency_->text(), "20000.00");
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST(AboutText, TheReadmesParagraphsAreJoinedSoTheyWrapOnce) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Title\n\nOne paragraph\nwrapped in\nthree lines.\n", "Title\n\nOne paragraph wrapped in three lines.\n"},
      {"Files:\r\n  projects/   designs\r\n  drivers/    drivers\r\nEnd\r\n", "Files:\n  projects/   designs\n  drivers/    drivers\nEnd\n"},
      {"List:\n- one\n- two\n* three\nmore of three", "List:\n- one\n- two\n* three more of three"},
      {"", ""},
  };
  // Lines within a paragraph are joined with spaces, while blank lines, indented lines and lines
  // starting with a list mark keep their breaks. A plain line following a list item joins that
  // item, and CRLF line ends become LF.
  for (const auto& c : cases) EXPECT_EQ(UnwrapParagraphs(QString::fromLatin1(c.text)), c.shown) << c.text;
}

}  // namespace
}  // namespace bextor

int main(int argc, char** argv) {
  // Set before QApplication is created, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Names an audio backend that doesn't exist, so the generator starts without a device, as the
  // start-up test expects.
  qputenv("ALSOFT_DRIVERS", "no-such-backend");
  // QApplication comes first, so every test can create widgets.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
