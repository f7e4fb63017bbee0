// The main window's layout between runs (its place, size and splitter panes in a file of its
// own in the settings folder) and its caption naming the active project and marking it modified.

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

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

using test::Settle;

class WindowState : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  WindowState() : TMainWindowGlobals("0.1.0") {}

  // A new main window over the same folders, as the next run of the program makes it.
  TfrmMain& Run() {
    window_.reset();
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList{});
    window_->show();
    Settle();
    return *window_;
  }
  QSplitter& Splitter() const { return *window_->findChild<QSplitter*>(QStringLiteral("Splitter1")); }
  QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  QString StateFile() const { return WindowStateFileName(settings_.FSettingsFolder); }

  std::unique_ptr<TfrmMain> window_;
};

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

TEST_F(WindowState, APlaceOnAScreenThatIsGoneIsBroughtOntoThePresentOne) {
  constexpr int kFrame = 10;
  const QRect area = Available();
  const struct {
    const char* what;
    QRect stored;
  } cases[] = {
      {"far right and below", {area.right() + 3000, area.bottom() + 2000, 600, 400}},
      {"left of and above the screen", {area.left() - 5000, area.top() - 900, 600, 400}},
      {"larger than the screen", {area.left(), area.top(), area.width() + 800, area.height() + 600}},
      {"half off the right edge", {area.right() - 100, area.top() + 10, 600, 400}},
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

  dialogs_.Answers.push_back(QMessageBox::No);
  window_->CloseProject();
  EXPECT_EQ(window_->windowTitle(), "Bextor 0.1.0");
}

}  // namespace
}  // namespace bextor
