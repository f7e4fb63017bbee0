// The main window's layout between runs (its place, size and splitter panes in a file of its
// own in the settings folder), the recent projects kept in the same file, and its caption
// naming the active project and marking it modified.

#include "gui/form_main.h"

#include "gui/ChangeNotifier.h"
#include "gui/UserDialogs.h"
#include "gui/WindowState.h"
#include "persistence/DBHandler.h"
#include "persistence/ProjectFile.h"
#include "project/Project.h"
#include "project/VersionInfo.h"
#include "settings/Settings.h"
#include "support/MainWindowGlobals.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

using test::Settle;

// The version given to the globals, "0.1.0", is what the expected captions show. Every window is
// built over the same folders and the same scripted dialogs, so what one run stores the next one
// reads.
class WindowState : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  WindowState() : TMainWindowGlobals("0.1.0") {}

  // A new main window over the same folders, as the next run of the program makes it.
  TfrmMain& Run() {
    // The previous window is destroyed before the next one is constructed, so only one main window
    // exists at a time over the shared globals and dialogs.
    window_.reset();
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList{});
    window_->show();
    // Settle lets pending events run, so the restored geometry and splitter sizes are in place
    // before a test reads them.
    Settle();
    return *window_;
  }
  QSplitter& Splitter() const { return *window_->findChild<QSplitter*>(QStringLiteral("Splitter1")); }
  QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // The window state lives in its own file, derived from the settings folder and separate from the
  // settings file.
  QString StateFile() const { return WindowStateFileName(settings_.FSettingsFolder); }

  std::unique_ptr<TfrmMain> window_;
};

// The panes are read back after setSizes rather than taken as {260, 400}, since the splitter may
// adjust the requested sizes. The first pane must differ from the default 190, or restoring the
// layout would prove nothing.
TEST_F(WindowState, TheNextRunStartsWhereTheWindowWasClosed) {
  TfrmMain& first = Run();
  const QRect place(Available().left() + 30, Available().top() + 40, 700, 500);
  first.setGeometry(place);
  Settle();
  Splitter().setSizes({260, 400});
  Settle();
  const QList<int> panes = Splitter().sizes();
  ASSERT_NE(panes.first(), 190);  // not the default layout
  ASSERT_TRUE(first.close());
  ASSERT_TRUE(QFile::exists(StateFile()));

  const TfrmMain& second = Run();
  EXPECT_EQ(second.geometry(), place);
  EXPECT_EQ(Splitter().sizes(), panes);
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

// Each case writes the state file by hand in its INI form, with only the MainWindow keys, and then
// starts a new run. The size check is the stored size clipped to the screen. For example, a window
// 800 × 600 larger than the area comes back at the area's size, while 600 × 480 stays as it is.
TEST_F(WindowState, APlaceOnAScreenThatIsGoneIsBroughtOntoThePresentOne) {
  constexpr int kFrame = 10;
  const QRect area = Available();
  const struct {
    const char* what;
    QRect stored;
  } cases[] = {
      {"far right and below", {area.right() + 3000, area.bottom() + 2000, 600, 480}},
      {"left of and above the screen", {area.left() - 5000, area.top() - 900, 600, 480}},
      {"larger than the screen", {area.left(), area.top(), area.width() + 800, area.height() + 600}},
      {"half off the right edge", {area.right() - 100, area.top() + 10, 600, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(StateFile().toStdString(),
              QStringLiteral("[MainWindow]\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                  .arg(c.stored.left()).arg(c.stored.top()).arg(c.stored.width()).arg(c.stored.height())
                  .toStdString());
    const QRect shown = Run().geometry();
    // The platform may shift the window by its frame's few pixels to keep the frame on screen too.
    EXPECT_TRUE(area.adjusted(-kFrame, -kFrame, kFrame, kFrame).contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_EQ(shown.size(), c.stored.size().boundedTo(area.size()));
  }
}

// The default layout is captured from a run with no state file. Each case then writes an unusable
// file: letters in place of numbers, a size of zero or below, a width beyond any screen, negative
// pane sizes, three panes for a two-pane splitter, or bytes that are no text at all. Each must
// give that same default without a message, and a removed file must give it again.
TEST_F(WindowState, AMissingOrBrokenStateFileGivesTheDefaultLayout) {
  const QRect default_place = Run().geometry();
  const QList<int> default_panes = Splitter().sizes();
  window_.reset();
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"no numbers", "[MainWindow]\r\nLeft=a\r\nTop=b\r\nWidth=wide\r\nHeight=\r\n[Splitters]\r\nSplitter1=x,y\r\n"},
      {"no size", "[MainWindow]\r\nLeft=10\r\nTop=10\r\nWidth=0\r\nHeight=-5\r\n[Splitters]\r\nSplitter1=0,0\r\n"},
      {"absurd numbers", "[MainWindow]\r\nLeft=10\r\nTop=10\r\nWidth=99999999999\r\nHeight=400\r\n"
                         "[Splitters]\r\nSplitter1=-20,900\r\n"},
      {"a pane too many", "[Splitters]\r\nSplitter1=100,200,300\r\n"},
      {"binary garbage", std::string("\0\xff\xfe[\x01=\n\x80\x81", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(StateFile().toStdString(), c.content);
    Run();
    EXPECT_EQ(window_->geometry(), default_place);
    EXPECT_EQ(Splitter().sizes(), default_panes);
    EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  }
  QFile::remove(StateFile());
  Run();
  EXPECT_EQ(window_->geometry(), default_place);
}

// The settings are saved first so the file has its current content. Closing the window must leave
// that file byte for byte as it was and put the geometry and panes into the state file instead.
TEST_F(WindowState, TheSettingsFileKeepsExactlyItsKeys) {
  settings_.SaveSettings();
  const std::string settings_before = ReadFile(settings_.SettingsFileName());
  Run();
  window_->setGeometry(Available().left() + 5, Available().top() + 5, 640, 480);
  Splitter().setSizes({300, 340});
  window_->close();
  EXPECT_EQ(ReadFile(settings_.SettingsFileName()), settings_before);
  const std::string state = ReadFile(StateFile().toStdString());
  EXPECT_NE(state.find("Width=640"), std::string::npos) << state;
  EXPECT_NE(state.find("Splitter1="), std::string::npos) << state;
}

// The caption is the program name and version, then an en dash and the project name, then " *"
// while the project is modified. After saving, it shows the file's base name "W200 final" rather
// than the project's Name. Emitting projectListChanged makes the window rebuild its caption after
// the project was added directly through the manager.
TEST_F(WindowState, TheCaptionNamesTheActiveProjectAndMarksItModifiedUntilSaved) {
  Run();
  EXPECT_EQ(window_->windowTitle(), "Bextor 0.1.0");
  TProject* project = manager_.AddProject();
  project->Name = "Vented box W200";
  project->SetModified(true);
  emit window_->Notifier()->projectListChanged();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Bextor 0.1.0 \u2013 Vented box W200 *"));

  dialogs_.Files.push_back(QString::fromStdString(settings_.FProjectsFolder + "W200 final.bpr"));
  window_->SaveProject(*project);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Bextor 0.1.0 \u2013 W200 final"));

  project->SetModified(true);  // an edit: the project manager reports it
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Bextor 0.1.0 \u2013 W200 final *"));

  // The scripted No answers the question CloseProject asks, and the caption goes back to the bare
  // program name.
  dialogs_.Answers.push_back(QMessageBox::No);
  window_->CloseProject();
  EXPECT_EQ(window_->windowTitle(), "Bextor 0.1.0");
}

// File > Recent projects over several runs: the last ten opened or saved, newest first, kept
// in the window-state file; a file that is gone is shown disabled until it is removed.
TEST_F(WindowState, RecentProjectsSurviveARestartAndAMissingOneIsShownDisabled) {
  // Twelve files are written, so the ten-entry list has to drop the oldest. Opening files[4] again
  // shows a message and leaves the order unchanged. Saving the last opened under a new name puts
  // the new name first and keeps files[11] behind it. The result is renamed, then files[11] down
  // to files[3], while files[0] to files[2] fall off.
  std::vector<QString> files;
  for (int i = 0; i < 12; ++i) {
    files.push_back(QString::fromStdString(settings_.FProjectsFolder + "design " + std::to_string(i) + ".bpr"));
    SaveProjectToFile(files.back().toStdString(), *test::Design(btClosed));
  }
  Run();
  for (const QString& file : files) window_->OpenProject(file);
  window_->OpenProject(files[4]);  // already open: not used again
  EXPECT_EQ(dialogs_.Messages, QStringList{"Project is already opened!"});
  dialogs_.Messages.clear();
  const QString renamed = QString::fromStdString(settings_.FProjectsFolder + "renamed.bpr");
  dialogs_.Files = {renamed};
  window_->SaveProjectAs();  // the last one opened, under a new name
  const QStringList expected = {renamed,  files[11], files[10], files[9], files[8],
                                files[7], files[6],  files[5],  files[4], files[3]};
  EXPECT_EQ(window_->RecentProjects(), expected);

  // Closing stores the list with the layout. Removing every project and deleting files[6] then
  // stands in for the program ending and a file disappearing before the next start.
  ASSERT_TRUE(window_->close());  // the window's layout is stored beside the list
  while (manager_.Count() > 0) manager_.RemoveProject(manager_.Projects(0));  // the program has ended
  QFile::remove(files[6]);
  Run();
  EXPECT_EQ(window_->RecentProjects(), expected);
  QMenu* menu = window_->findChild<QMenu*>(QStringLiteral("mnuRecentProjects"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  const QList<QAction*> items = menu->actions();
  // The menu holds the ten projects, then a separator, then the two commands.
  ASSERT_EQ(items.size(), 13);  // ten projects, a separator, the two commands
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i]->toolTip(), QDir::toNativeSeparators(expected[i]));
    EXPECT_EQ(items[i]->isEnabled(), expected[i] != files[6]);
  }
  // The text is the base name without ".bpr", after an accelerator number. The tenth puts the
  // ampersand before its 0, as "1&0".
  EXPECT_EQ(items[0]->text(), "&1 renamed");
  EXPECT_EQ(items[9]->text(), "1&0 design 3");
  EXPECT_TRUE(items[10]->isSeparator());
  // The third entry, files[10], opens as the only project and moves to the top of the list.
  items[2]->trigger();
  ASSERT_EQ(manager_.Count(), 1);
  EXPECT_EQ(QString::fromStdString(manager_.Projects(0)->FileName), files[10]);
  EXPECT_EQ(window_->RecentProjects().first(), files[10]);

  // Only the deleted files[6] is removed, which leaves nine entries, and a new run still has nine.
  window_->findChild<QAction*>(QStringLiteral("actRemoveMissingRecent"))->trigger();
  EXPECT_EQ(window_->RecentProjects().size(), 9);
  EXPECT_FALSE(window_->RecentProjects().contains(files[6]));
  Run();
  EXPECT_EQ(window_->RecentProjects().size(), 9);
  // The menu is filled here as its aboutToShow did above, before the clear command is triggered.
  // After clearing and restarting, four entries remain: a disabled "No recent projects", the
  // separator and the two commands, both disabled.
  window_->FillRecentProjectsMenu();
  window_->findChild<QAction*>(QStringLiteral("actClearRecent"))->trigger();
  Run();
  window_->FillRecentProjectsMenu();
  const QList<QAction*> left = window_->findChild<QMenu*>(QStringLiteral("mnuRecentProjects"))->actions();
  ASSERT_EQ(left.size(), 4);
  EXPECT_EQ(left[0]->text(), "No recent projects");
  EXPECT_FALSE(left[0]->isEnabled());
  EXPECT_FALSE(window_->findChild<QAction*>(QStringLiteral("actClearRecent"))->isEnabled());
  EXPECT_FALSE(window_->findChild<QAction*>(QStringLiteral("actRemoveMissingRecent"))->isEnabled());
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

}  // namespace
}  // namespace bextor
