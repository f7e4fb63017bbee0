// The help: F1 in every window (and on every page of the editing frame) opens that window's
// section, each section it opens exists in the delivered pages, and the pages' links and
// pictures lead somewhere, in the sources and in the delivered data folder.

#include "gui/form_main.h"

#include "drivers/ConsistencyCheck.h"
#include "gui/HelpPages.h"
#include "gui/UserDialogs.h"
#include "gui/form_drivereditor.h"
#include "gui/form_filtereditor.h"
#include "gui/form_newproject.h"
#include "gui/form_parerrors.h"
#include "gui/form_valueeditor.h"
#include "gui/frame_plot.h"
#include "gui/frame_project.h"
#include "persistence/DBHandler.h"
#include "plot/CurveEvaluator.h"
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
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::WriteFile;

// Checks the help from two sides: F1 pressed on each window, editing-frame page or dialog must
// hand the scripted dialogs exactly one URL for the matching page and section, and the delivered
// HTML itself must hold together. The HTML is checked in the source help folder and in the default
// shared data folder: ids must be unique, links must reach existing pages and sections, pictures
// must exist, and there must be a heading for every plot type. Two small text helpers read a file
// and collect regular-expression captures, and every page check is built on them. The HelpKey
// fixture builds and shows a main window over the shared test globals. Each F1 case creates its
// target widget only when its turn comes, so dialogs and editors are built inside the loop,
// parented to that window.
QString SourceHelpFolder() { return QStringLiteral(BEXTOR_DATA_DIR "/help/HTML/"); }

// An unopenable file gives an empty string, so a missing page yields no ids and any section looked
// up in it is reported as absent.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns capture group 1 of each non-overlapping match, in document order; repeats are kept,
// which the id-uniqueness check depends on.
QStringList Captures(const QString& text, const QString& pattern) {
  QStringList found;
  for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(text)) found << match.captured(1);
  return found;
}

// The \b rejects attribute names that end in "id" after a letter, such as valid=, though a
// hyphenated name such as data-id= still matches.
QStringList Ids(const QString& page) { return Captures(page, QStringLiteral(R"re(\bid="([^"]+)")re")); }

// The window is shown and pending events are processed before any test body runs, so key presses
// reach a window that is already on screen.
class HelpKey : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  HelpKey() : TMainWindowGlobals("0.1.0") {
    window_.show();
    QCoreApplication::processEvents();
  }
  // Records a non-fatal failure naming the missing object but still returns nullptr, which the F1
  // loop then stops on with ASSERT_TRUE.
  template <typename T = QWidget>
  T* Child(const QObject& parent, const char* name) const {
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(child) << name;
    return child;
  }
  // Searches only below the project frame, so names used on its pages don't clash with widgets
  // elsewhere in the window.
  QWidget* InFrame(const char* name) const { return Child(*window_.ProjectFrame(), name); }
  // Qts typed beside Qms and Qes that give another one: the error list has a line.
  TDriverObject DisagreeingDriver() const {
    TDriverObject driver{settings_.Environment};
    // With Qms 4.0 and Qes 0.4, the usual combination gives 1/Qts = 0.25 + 2.5 = 2.75, so Qts
    // comes to about 0.364 against the 0.38 typed here.
    driver.Data.Qts = 0.38;
    driver.Data.Qms = 4.0;
    driver.Data.Qes = 0.4;
    // The check runs here so the driver handed to ShowParErrors already carries its findings.
    CheckConsistency(driver);
    return driver;
  }

  // Built with an empty file list, so no project is open and the "no project open" case finds its
  // label.
  TfrmMain window_{Globals(), dialogs_, {}};
  std::unique_ptr<TProject> design_ = test::Design(btVented);
  // Supplies the value the value-editor case opens with.
  double loss_ = 7.0;
};

TEST_F(HelpKey, F1OpensTheSectionOfTheWindowOrPageInUse) {
  const struct {
    const char* what;
    std::function<QWidget*()> target;  // what has the focus when F1 is pressed
    const char* topic;
  } cases[] = {
      {"main window", [&] { return &window_; }, "main-window.html#main-window"},
      {"tool bar", [&] { return Child(window_, "ToolBar1"); }, "main-window.html#main-window"},
      {"project list", [&] { return Child(window_, "lbProjects"); }, "main-window.html#project-list"},
      {"test tone", [&] { return Child(window_, "edFrequency"); }, "main-window.html#project-list"},
      {"plot window", [&] { return window_.PlotFrame(); }, "plots.html#plot-window"},
      {"no project open", [&] { return InFrame("lblNoProject"); }, "project.html#project-frame"},
      {"page selector", [&] { return InFrame("btnBox"); }, "project.html#project-frame"},
      {"driver page", [&] { return InFrame("edBrand"); }, "project.html#driver-page"},
      {"passive radiator page", [&] { return InFrame("edPRVas"); }, "project.html#passive-radiator-page"},
      {"box page", [&] { return InFrame("ReVolume"); }, "project.html#box-page"},
      {"vents page", [&] { return InFrame("RSDia"); }, "project.html#vents-page"},
      {"filters page", [&] { return InFrame("lstEQS"); }, "project.html#filters-page"},
      {"signal page", [&] { return InFrame("edPower"); }, "project.html#signal-page"},
      {"advanced page", [&] { return InFrame("edTemperature"); }, "project.html#advanced-page"},
      {"project page", [&] { return InFrame("memoDescription"); }, "project.html#project-page"},
      {"value editor", [&] { return new TfrmValueEditor(loss_, 0.1, {}, QStringLiteral("Ql [rear]"), dialogs_, &window_); },
       "project.html#value-editor"},
      {"filter editor", [&] { return Child(*new TfrmFilterEditor(*design_, nullptr, {}, &window_), "edPar1"); },
       "filters.html#filter-editor"},
      {"new-project wizard", [&] { return new TfrmNewProject(settings_, manager_, database_, dialogs_, &window_); },
       "wizard.html#new-project"},
      {"driver editor", [&] {
         window_.ShowDriverEditor(nullptr, nullptr);
         return Child(*window_.DriverEditor(), "edFs");
       }, "drivers.html#driver-editor"},
      {"parameter error list", [&] {
         ShowParErrors(DisagreeingDriver(), settings_, dialogs_, &window_);
         return Child(window_, "frmParErrors");
       }, "drivers.html#parameter-errors"},
  };
  // Cases run in order on the same window, so editors opened by earlier cases are still present
  // while later ones run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the equality below proves this one F1 press opened exactly one
    // URL.
    dialogs_.Urls.clear();
    QWidget* target = c.target();
    ASSERT_TRUE(target);
    QTest::keyClick(target, Qt::Key_F1);
    const QString topic = QString::fromLatin1(c.topic);
    // For "project.html#box-page", page becomes "project.html" and section becomes "box-page". The
    // expected URL is the local-file URL of that page in the shared help folder, with the section
    // appended as a fragment.
    const QString page = topic.section(QLatin1Char('#'), 0, 0);
    const QString section = topic.section(QLatin1Char('#'), 1);
    EXPECT_EQ(dialogs_.Urls, QStringList{QUrl::fromLocalFile(QString::fromStdString(shared_.File("help/HTML/")) + page)
                                             .toString() + QLatin1Char('#') + section});
    // The section must also exist as an id in the source page, so a topic the code opens but the
    // page lacks fails here too.
    EXPECT_TRUE(Ids(ReadText(SourceHelpFolder() + page)).contains(section)) << c.topic;
  }
  // Messages collects any message box raised while the editors and dialogs were built.
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(HelpKey, OtherKeysOpenNothing) {
  // F2, Escape and a letter key go to the project list, the same widget that opens a section on F1
  // in the previous test.
  for (int key : {Qt::Key_F2, Qt::Key_Escape, Qt::Key_A}) QTest::keyClick(Child(window_, "lbProjects"), Qt::Key(key));
  EXPECT_TRUE(dialogs_.Urls.isEmpty());
}

TEST_F(HelpKey, TheHelpMenuOpensTheTableOfContents) {
  Child<QAction>(window_, "actHelpContents")->trigger();
  EXPECT_EQ(dialogs_.Urls, QStringList{QUrl::fromLocalFile(QString::fromStdString(shared_.File("help/HTML/index.html"))).toString()});
  // HelpPageUrl must give the very URL the menu command opened.
  EXPECT_EQ(HelpPageUrl(settings_).toString(), dialogs_.Urls.value(0));
}

// Every link between the pages leads to a page and section that exist, every picture to a
// file, and no id is given twice on a page: in the sources and in the delivered data folder,
// where the pictures lie beside the help as in an installation.
TEST(HelpPages, LinksAndPicturesLeadSomewhereAndIdsAreUnique) {
  // The shared data folder is the one the program uses by default, so pages or pictures missing
  // from the installed layout fail here even when the sources are complete.
  for (const QString& folder : {SourceHelpFolder(), QString::fromStdString(DefaultSharedDataFolder()) + "help/HTML/"}) {
    SCOPED_TRACE(folder.toStdString());
    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    // At least eight pages are required, so a wrong or empty folder can't pass by having nothing
    // to check.
    ASSERT_GE(pages.size(), 8);
    for (const QString& page : pages) {
      SCOPED_TRACE(page.toStdString());
      const QString text = ReadText(folder + page);
      const QStringList ids = Ids(text);
      // A repeated id shrinks the set, so the two sizes differ.
      EXPECT_EQ(ids.size(), QSet<QString>(ids.cbegin(), ids.cend()).size());
      for (const QString& link : Captures(text, QStringLiteral(R"re(href="([^"]+)")re"))) {
        // External links are skipped; the prefix covers both http and https.
        if (link.startsWith(QLatin1String("http"))) continue;
        const QString target = link.section(QLatin1Char('#'), 0, 0);
        // For href="#x" the part before '#' is empty, so the section is looked up on the current
        // page.
        const QString target_page = target.isEmpty() ? page : target;
        EXPECT_TRUE(QFileInfo::exists(folder + target_page)) << link.toStdString();
        if (link.contains(QLatin1Char('#'))) {
          EXPECT_TRUE(Ids(ReadText(folder + target_page)).contains(link.section(QLatin1Char('#'), 1))) << link.toStdString();
        }
      }
      // Picture paths are resolved against the page's folder, so the pictures must sit under that
      // folder in both places checked.
      for (const QString& picture : Captures(text, QStringLiteral(R"re(src="([^"]+)")re")))
        EXPECT_TRUE(QFileInfo(folder + picture).isFile()) << picture.toStdString();
    }
  }
}

// Each of the 21 plot types has its section, headed by its caption in the plot-type menu.
TEST(HelpPages, ThePlotPageDescribesEveryPlotType) {
  const QString text = ReadText(SourceHelpFolder() + "plots.html");
  for (int tag = 1; tag <= 21; ++tag) {
    // The caption must follow the id attribute's closing '>' directly and end at the next '<'. A
    // plot type renamed in PlotTypeInfo but not on the page therefore fails.
    const QString heading = QStringLiteral(R"(id="plot-type-%1">%2<)").arg(tag).arg(QString::fromUtf8(PlotTypeInfo(tag).Caption));
    EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
  }
}

}  // namespace
}  // namespace bextor
