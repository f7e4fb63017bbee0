// The driver editor driven as a user drives it: typing into the parameter edits and leaving
// them with Tab or a click, the solver's results in their colours, auto-calculation, the
// voice-coil connection, Clear, Load and Save into a file or a project, a project closed
// while its driver is edited, refused texts and failed saves; and its three hosts in the
// main window (the command, the project frame's "Edit", the wizard's "Add New").

#include "gui/form_drivereditor.h"
#include "gui/form_impedancefit.h"

#include "common/IniFile.h"
#include "common/NumberFormat.h"
#include "drivers/DriverEditing.h"
#include "drivers/DriverParameters.h"
#include "drivers/ImpedanceFit.h"
#include "gui/ChangeNotifier.h"
#include "gui/form_main.h"
#include "gui/form_newproject.h"
#include "gui/frame_plot.h"
#include "gui/PlotPaintBox.h"
#include "persistence/DBHandler.h"
#include "persistence/DriverFile.h"
#include "persistence/ProjectFile.h"
#include "project/Project.h"
#include "project/VersionInfo.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"
#include "settings/Units.h"
#include "support/MainWindowGlobals.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/Tolerance.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace bextor {
namespace {

// The editor paints typed values green and solver-calculated values blue; the legend panels use
// the same two colours.
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);

// Runs a few rounds of pending events, then the deletions that deleteLater queued. Windows closed
// by a click are then really gone, and QPointer guards read null.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the user does with an editor's window, whoever opened it.
class TEditorUser {
public:
  // The editor is looked up through the callback on every use, so one user serves both the
  // standalone fixture and the main window, whose editor comes and goes.
  explicit TEditorUser(std::function<TfrmDriverEditor*()> editor) : editor_(std::move(editor)) {}

  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = editor_()->findChild<T*>(QLatin1String(name));
    // A missing name is recorded as a non-fatal failure and null is returned.
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  QString Text(const char* name) const { return Edit(name)->text(); }
  // Reads the palette's text role, which is where the editor sets its green or blue.
  QColor Colour(const char* name) const { return Edit(name)->palette().color(QPalette::Text); }

  // Clicks into the edit on its page, selects what it shows and types `text` over it.
  void TypeOver(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    // The edit must be on the visible tab page, or the click cannot reach it.
    ShowPageOf(edit);
    // Focus reaches a widget only in the active window, which the hasFocus check relies on.
    QApplication::setActiveWindow(edit->window());
    // The click moves focus, and that focus move is what makes a previously focused edit count as
    // left.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus()) << name;
    edit->selectAll();
    // keyClicks with an empty string types nothing, so Delete is what clears the selected text.
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Leaves the focused control with Tab.
  static void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  void Enter(const char* name, const QString& text) {
    // Typing and then Tab is how an entry is committed; with auto-calculation on, the editor
    // solves when the edit loses focus.
    TypeOver(name, text);
    Tab();
  }
  void Click(const char* button) {
    auto* widget = Find<QAbstractButton>(button);
    ShowPageOf(widget);
    // Uses a real mouse click, so the button's page must be shown first.
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  void ShowPageOf(QWidget* widget) {
    // Switches to the page that holds the widget; a widget outside every page, such as the check
    // box below them, leaves the current page unchanged.
    auto* pages = Find<QTabWidget>("pgDriverData");
    for (int i = 0; i < pages->count(); ++i)
      if (pages->widget(i)->isAncestorOf(widget)) pages->setCurrentIndex(i);
  }
  // Picks a connection from the list with the arrow keys.
  void ChooseConnection(Qt::Key key) {
    auto* list = Find<QComboBox>("edConMode");
    ShowPageOf(list);
    // Focus with a tab reason plus an arrow key moves the combo box selection as a keyboard user
    // would, without opening the list.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, key);
  }
  // The text expected for a value of quantity kind `kind` in unit index 0, built with the editor's
  // own formatter so comparisons hold under any separator.
  static QString Shown(int kind, double value) { return QString::fromStdString(Val2Str(kind, 0, value)); }

private:
  std::function<TfrmDriverEditor*()> editor_;
};

class DriverEditor : public ::testing::Test {
protected:
  // The database reads the drivers folder from settings. The host window is shown so that the
  // editor, a separate window parented to it, can become active.
  DriverEditor() {
    database_.SetPath(settings_.FDriversFolder);
    window_.resize(300, 200);
    window_.show();
  }
  // QPointer reads null once the editor is gone, and deleting null does nothing.
  ~DriverEditor() override { delete editor_.data(); }

  TfrmDriverEditor& Open(TProject* target = nullptr) {
    // The editor is built once and reused, so a second Open retargets the same window.
    if (!editor_) editor_ = new TfrmDriverEditor(settings_, database_, dialogs_, notifier_, &window_);
    // The callback counts each time the editor reports it is done; closing and saving both count.
    editor_->ShowDriverEditor(target, [this] { ++done_; });
    QApplication::setActiveWindow(editor_);
    return *editor_;
  }
  // EditDriver is the editor's working copy; only collected entries reach it, and text still
  // sitting in an edit does not.
  TDriverData Data() const { return editor_->EditDriver().Data; }
  // The state letter of parameter pos; the tests expect 'E' for entered, 'C' for calculated and
  // 'N' for neither.
  char Letter(int pos) const { return Data().ParState[static_cast<std::size_t>(pos)]; }
  // Closed windows are gone once their deletion ran.
  bool IsOpen() {
    Settle();
    return !editor_.isNull() && editor_->isVisible();
  }
  // A project of the manager with a vented design, unmodified.
  TProject* Project() {
    // The manager owns the adopted project. Clearing the modified flag lets a later check see
    // whether a save set it.
    TProject* project = manager_.AdoptProject(test::Design(btVented));
    project->SetModified(false);
    return project;
  }

  // Member order matters: each member is built from ones declared above it, the settings on the
  // two temporary folders and the manager and database on the settings.
  test::TTempFolder documents_, shared_;
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  TProjectManager manager_{settings_};
  TDBHandler database_{settings_.Environment};
  test::TScriptedDialogs dialogs_;
  TChangeNotifier notifier_;
  QWidget window_;
  QPointer<TfrmDriverEditor> editor_;
  // user_ reads editor_ at each call, so it follows the window Open creates.
  TEditorUser user_{[this] { return editor_.data(); }};
  int done_ = 0;
};

TEST_F(DriverEditor, OpensOnTheGeneralPageWithAnEmptyDriverAndTheLegend) {
  // Set before Open, so the new driver is stamped with this user name.
  settings_.UserName = "tester";
  TfrmDriverEditor& editor = Open();
  EXPECT_EQ(editor.windowTitle(), "Driver editor");
  EXPECT_TRUE(editor.isWindow());
  EXPECT_EQ(user_.Find<QTabWidget>("pgDriverData")->currentWidget()->objectName(), "tabGeneral");
  EXPECT_EQ(user_.Text("edUser"), "tester");
  EXPECT_EQ(user_.Text("edDate"), QString::fromStdString(DateText(Today())));
  EXPECT_EQ(user_.Text("edNumVC"), "1");
  EXPECT_EQ(user_.Find<QComboBox>("edConMode")->currentText(), "Parallel");
  // Air density arrives prefilled and shown blue, as a calculated value, before anything is typed.
  EXPECT_EQ(user_.Text("edRoo"), TEditorUser::Shown(qkDensity, Data().roo));
  EXPECT_EQ(user_.Colour("edRoo"), kBlue);
  EXPECT_EQ(user_.Find<QLabel>("lblVas")->text(), "m^3");
  EXPECT_TRUE(user_.Find<QCheckBox>("chkAutoCalc")->isChecked());
  EXPECT_TRUE(user_.Find("btnClear")->isEnabled());
  EXPECT_FALSE(user_.Find("eddia")->isVisibleTo(&editor));
  EXPECT_EQ(user_.Find<QLabel>("pnlEntered")->palette().color(QPalette::Window), kGreen);
  EXPECT_EQ(user_.Find<QLabel>("pnlCalculated")->palette().color(QPalette::Window), kBlue);
}

TEST_F(DriverEditor, LeavingAnEditSolvesTypedValuesGreenCalculatedBlueAndClearingTakesThemAway) {
  Open();
  user_.Enter("edFs", "30");
  user_.Enter("edQes", "0.4");
  user_.Enter("edQms", "4");
  // Qts = Qms·Qes/(Qms + Qes) = 4·0.4/4.4 ≈ 0.364, and EBP = Fs/Qes = 30/0.4 = 75 Hz.
  EXPECT_EQ(user_.Text("edQts"), TEditorUser::Shown(0, 4.0 * 0.4 / 4.4));
  EXPECT_EQ(user_.Text("edEBP"), TEditorUser::Shown(qkFrequency, 75.0));
  for (const char* calculated : {"edQts", "edEBP"}) EXPECT_EQ(user_.Colour(calculated), kBlue) << calculated;
  for (const char* typed : {"edFs", "edQes", "edQms"}) EXPECT_EQ(user_.Colour(typed), kGreen) << typed;
  EXPECT_EQ(Letter(ppQts), 'C');
  EXPECT_EQ(Letter(ppFs), 'E');

  // Emptying an entered value resets its state to 'N' and removes what was solved from it; the
  // edit returns to the default text colour.
  user_.Enter("edQes", "");
  EXPECT_EQ(Letter(ppQes), 'N');
  EXPECT_EQ(Data().Qts, 0.0);
  EXPECT_EQ(Data().EBP, 0.0);
  EXPECT_EQ(user_.Text("edEBP"), TEditorUser::Shown(qkFrequency, 0.0));
  EXPECT_EQ(user_.Colour("edQes"), QApplication::palette().color(QPalette::Text));
  // None of these steps may raise a message.
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(DriverEditor, SwitchingToAnotherWindowIsNoLeavingButAClickElsewhereIs) {
  Open();
  user_.TypeOver("edFs", "30");
  user_.TypeOver("edQes", "0.5");  // the click into Qes left Fs
  EXPECT_EQ(Data().Fs, 30.0);
  QApplication::setActiveWindow(&window_);  // another window: Qes keeps its text, unsolved
  EXPECT_EQ(Data().EBP, 0.0);
  EXPECT_EQ(user_.Text("edQes"), "0.5");
  QApplication::setActiveWindow(editor_);
  // Returning and tabbing out of Qes is the leaving that solves it: EBP = 30/0.5 = 60 Hz.
  user_.Edit("edQes")->setFocus();
  user_.Tab();
  EXPECT_EQ(Data().EBP, 60.0);
}

TEST_F(DriverEditor, WithoutAutoCalculationTypedValuesWaitUntilTheBoxIsCheckedAgain) {
  Open();
  // Auto-calculation starts checked, so this click turns it off.
  user_.Click("chkAutoCalc");
  user_.Enter("edFs", "30");
  user_.Enter("edQes", "0.4");
  EXPECT_EQ(Data().Fs, 0.0);  // only in the edits so far
  EXPECT_EQ(user_.Text("edFs"), "30");
  EXPECT_EQ(user_.Text("edEBP"), TEditorUser::Shown(qkFrequency, 0.0));
  // Checking the box again collects every edit's text and solves at once: EBP = 30/0.4 = 75 Hz,
  // shown blue.
  user_.Click("chkAutoCalc");
  EXPECT_EQ(Data().Fs, 30.0);
  EXPECT_EQ(Data().EBP, 75.0);
  EXPECT_EQ(user_.Colour("edEBP"), kBlue);
}

TEST_F(DriverEditor, SeriesAndParallelRescaleReAndBlOfTwoCoils) {
  Open();
  user_.Enter("edRe", "4");
  user_.Enter("edBL", "8");
  user_.ChooseConnection(Qt::Key_Down);  // one coil: the connection stays parallel
  EXPECT_EQ(user_.Find<QComboBox>("edConMode")->currentText(), "Parallel");
  EXPECT_EQ(Data().VCCon, 1);

  user_.Click("chkAutoCalc");  // the count typed is taken when the connection is chosen
  user_.Enter("edNumVC", "2");
  // With two coils, Down picks the series connection, VCCon 2. Re is rescaled by four (4 → 16 Ω)
  // and BL by two (8 → 16), and Up restores both.
  user_.ChooseConnection(Qt::Key_Down);
  EXPECT_EQ(Data().VCCon, 2);
  EXPECT_EQ(user_.Text("edRe"), TEditorUser::Shown(qkResistance, 16.0));
  EXPECT_EQ(user_.Text("edBL"), TEditorUser::Shown(qkForceFactor, 16.0));
  user_.ChooseConnection(Qt::Key_Up);
  EXPECT_EQ(user_.Find<QComboBox>("edConMode")->currentText(), "Parallel");
  EXPECT_EQ(user_.Text("edRe"), TEditorUser::Shown(qkResistance, 4.0));
  EXPECT_EQ(user_.Text("edBL"), TEditorUser::Shown(qkForceFactor, 8.0));
}

TEST_F(DriverEditor, RefusedTextsAreToldAndTheValueBeforeStays) {
  Open();
  user_.Enter("edFs", "30");
  const struct {
    const char *edit, *text, *message;
  } cases[] = {
      {"edFs", "abc", "Fs: Can't convert floating point number"},
      {"edFs", "1e400", "Fs: Can't convert floating point number"},
      {"edFs", "-30", "Fs: the value must be greater than 0"},
      {"edFs", "1e12", "Fs: the value is too large"},
      {"edNumVC", "0", "Voicecoils: the number must be a whole number of at least 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs_.Messages.clear();
    user_.Enter(c.edit, c.text);
    // Each refusal shows exactly one message and leaves Fs, its 'E' state and the coil count as
    // they were.
    EXPECT_EQ(dialogs_.Messages, QStringList{c.message});
    EXPECT_EQ(Data().Fs, 30.0);
    EXPECT_EQ(Letter(ppFs), 'E');
    EXPECT_EQ(Data().numVC, 1);
  }
  // The refused text is replaced by the stored value, and the edit is no longer marked modified.
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, 30.0));
  EXPECT_FALSE(user_.Edit("edFs")->isModified());

  // Parameters the solver cannot reconcile: it stops, says where, and shows what it set.
  dialogs_.Messages.clear();
  user_.Enter("edQms", "4");
  // Qts = Qms·Qes/(Qms + Qes) stays below Qms for every positive Qes, so Qts equal to Qms has no
  // Qes to solve for; the solver says it failed on Qes and the editor stays open.
  user_.Enter("edQts", "4");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].startsWith("Arithmetic error while calculating Qes"))
      << dialogs_.Messages[0].toStdString();
  EXPECT_EQ(user_.Text("edQms"), TEditorUser::Shown(0, 4.0));
  EXPECT_TRUE(IsOpen());
}

TEST_F(DriverEditor, ANewDriverFileIsOfferedUnderBrandAndModelAndTheDatabaseRescansAfterwards) {
  database_.EnsureLoaded();
  Open();
  // The brand and model contain characters that file names cannot hold; the proposal turns '/' and
  // '?' into '_' and joins them as "brand model.bdr".
  user_.TypeOver("edBrand", "A/B");
  user_.TypeOver("edModel", "X?");
  user_.Enter("edFs", "30");
  dialogs_.Files = {""};  // cancelled: the editor stays
  user_.Click("btnSave");
  ASSERT_EQ(dialogs_.ProposedFiles.size(), 1);
  EXPECT_EQ(dialogs_.ProposedFiles[0], QString::fromStdString(settings_.FDriversFolder + "A_B X_.bdr"));
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(done_, 0);
  // A cancelled save leaves the database loaded.
  EXPECT_TRUE(database_.Loaded());

  const std::string path = settings_.FDriversFolder + "A_B X_.bdr";
  dialogs_.Files = {QString::fromStdString(path)};
  user_.Click("btnSave");
  std::vector<std::string> warnings;
  const auto saved = LoadDriverFile(path, settings_.Environment, warnings);
  EXPECT_EQ(saved->Data.Brand, "A/B");
  EXPECT_EQ(saved->Data.Fs, 30.0);
  EXPECT_EQ(saved->Data.ParState[ppFs], 'E');
  // A written file unloads the database, so its next use rescans the folder; the save also counts
  // as done and closes the editor.
  EXPECT_FALSE(database_.Loaded());
  EXPECT_EQ(done_, 1);
  EXPECT_FALSE(IsOpen());
}

TEST_F(DriverEditor, AFailedSaveChangesNothingAndKeepsTheEditorOpen) {
  database_.EnsureLoaded();
  Open();
  user_.Enter("edFs", "30");
  const std::string folder = settings_.FDriversFolder + "taken.bdr";
  QDir().mkpath(QString::fromStdString(folder));  // a folder where the file should go
  const struct {
    std::string path, reason;
  } cases[] = {
      {settings_.FDriversFolder + "missing/w.bdr", "No such file or directory"},
      {folder, "is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    dialogs_.Messages.clear();
    dialogs_.Files = {QString::fromStdString(c.path)};
    user_.Click("btnSave");
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(c.path + ": ")));
    EXPECT_TRUE(dialogs_.Messages[0].contains(QString::fromStdString(c.reason))) << dialogs_.Messages[0].toStdString();
    EXPECT_TRUE(IsOpen());
    // After a failed save the editor is still bound to no file.
    EXPECT_EQ(editor_->FileDriver().FileName(), "");
    EXPECT_EQ(Data().Fs, 30.0);
    EXPECT_TRUE(database_.Loaded());
    EXPECT_EQ(done_, 0);
  }
}

TEST_F(DriverEditor, ADriverWithoutValuesIsSavedOnlyWhenTheUserSaysSo) {
  Open();
  // An empty driver needs a Confirm answer, and No stops before any file dialog is offered.
  dialogs_.Answers = {QMessageBox::No};
  user_.Click("btnSave");
  EXPECT_EQ(dialogs_.Questions, QStringList{"Confirm"});
  EXPECT_TRUE(dialogs_.ProposedFiles.isEmpty());
  EXPECT_TRUE(IsOpen());
  dialogs_.Answers = {QMessageBox::Yes};
  dialogs_.Files = {QString::fromStdString(settings_.FDriversFolder + "empty.bdr")};
  user_.Click("btnSave");
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(QFile::exists(QString::fromStdString(settings_.FDriversFolder + "empty.bdr")));
}

TEST_F(DriverEditor, LoadShowsTheFileAsStoredAndAFileThatCannotBeReadChangesNothing) {
  TDriverObject driver = test::ConsistentDriver();
  driver.Data.Brand = "Acme";
  // A CR-LF comment, expected in the memo with a plain newline.
  driver.Data.Comment = "two\r\nlines";
  // A stored 'C' state is shown blue on load.
  driver.Data.ParState[ppQts] = 'C';
  const std::string path = settings_.FDriversFolder + "acme.bdr";
  SaveDriverFile(path, driver);
  const std::string garbage = settings_.FDriversFolder + "garbage.bdr";
  // The length is passed so that the leading NUL byte is written too.
  test::WriteFile(garbage, std::string("\x00\x01\xff binary", 10));

  Open();
  user_.Enter("edFs", "20");
  dialogs_.Files = {QString::fromStdString(garbage)};
  user_.Click("btnLoad");
  // An unreadable file is reported with its path and changes neither the data nor the edits.
  EXPECT_EQ(dialogs_.Messages, QStringList{QString::fromStdString(garbage + ": not a driver file (no [Driver] section)")});
  EXPECT_EQ(Data().Fs, 20.0);
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, 20.0));

  user_.TypeOver("edFs", "25");  // typed but not left: the loaded file replaces it
  dialogs_.Files = {QString::fromStdString(path)};
  user_.Click("btnLoad");
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, 30.0));
  EXPECT_EQ(user_.Colour("edQts"), kBlue);
  EXPECT_EQ(user_.Text("edBrand"), "Acme");
  EXPECT_EQ(user_.Find<QPlainTextEdit>("memoComment")->toPlainText(), "two\nlines");
  EXPECT_EQ(editor_->FileDriver().FileName(), path);
  user_.Enter("edQes", "0.5");  // the solver runs again on leaving an edit
  // EBP = 30/0.5 = 60 Hz shows that the loaded Fs of 30 is the one solved with.
  EXPECT_EQ(Data().EBP, 60.0);
}

TEST_F(DriverEditor, ClearAsksAndStartsAfresh) {
  Open();
  user_.Enter("edFs", "30");
  dialogs_.Answers = {QMessageBox::No};
  user_.Click("btnClear");
  EXPECT_EQ(Data().Fs, 30.0);
  dialogs_.Answers = {QMessageBox::Yes};
  user_.Click("btnClear");
  EXPECT_EQ(Data().Fs, 0.0);
  EXPECT_EQ(Letter(ppFs), 'N');
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, 0.0));
  // Both Clear clicks asked first, the refused one included.
  EXPECT_EQ(dialogs_.Questions.size(), 2);
}

TEST_F(DriverEditor, SaveIntoAProjectStoresTheEditedCopyAndMarksItModifiedCancelLeavesIt) {
  TProject* project = Project();
  const TDriverData before = project->Driver.Data;
  Open(project);
  // While a project is the target, Clear is disabled.
  EXPECT_FALSE(user_.Find("btnClear")->isEnabled());
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, before.Fs));
  user_.Enter("edFs", "45");
  // Close without Save still reports done, but leaves the project's driver and modified flag
  // untouched.
  user_.Click("btnClose");
  EXPECT_EQ(done_, 1);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(project->Driver.Data.Fs, before.Fs);
  EXPECT_EQ(project->Driver.Data.ParState, before.ParState);
  EXPECT_FALSE(project->Modified());

  QList<TProject*> edited;
  // Collects projectEdited emissions, so that a save into the project can be seen to announce it
  // exactly once.
  QObject::connect(&notifier_, &TChangeNotifier::projectEdited, &window_, [&](TProject* p) { edited << p; });
  Open(project);
  user_.TypeOver("edModel", "W45");
  user_.Enter("edFs", "45");
  const TDriverData copy = Data();
  user_.Click("btnSave");
  EXPECT_EQ(done_, 2);
  EXPECT_FALSE(IsOpen());
  const TDriverData& saved = project->Driver.Data;
  EXPECT_EQ(saved.Fs, 45.0);
  EXPECT_EQ(saved.Model, "W45");
  EXPECT_EQ(saved.ParState, copy.ParState);
  EXPECT_EQ(saved.Qts, copy.Qts);
  EXPECT_EQ(saved.Vas, copy.Vas);
  // Only Fs changed, so EBP = Fs/Qes is solved anew from the project's own Qes.
  EXPECT_EQ(saved.EBP, 45.0 / before.Qes);  // solved from the new Fs
  EXPECT_EQ(saved.ParState[ppEBP], 'C');
  EXPECT_TRUE(project->Modified());
  EXPECT_EQ(edited, QList<TProject*>{project});
}

TEST_F(DriverEditor, AProjectClosedWhileItsDriverIsEditedLeavesTheEditorWithTheDataAsAFile) {
  TProject* project = Project();
  Open(project);
  user_.TypeOver("edModel", "Rescued");
  user_.Enter("edFs", "44");
  user_.TypeOver("edQes", "0.5");  // typed, not left
  // The editor hears projectClosing before the manager removes the project. Afterwards its target
  // is null and it acts as a standalone editor with Clear enabled again.
  emit notifier_.projectClosing(project);
  manager_.RemoveProject(project);
  EXPECT_EQ(editor_->Target(), nullptr);
  EXPECT_TRUE(user_.Find("btnClear")->isEnabled());
  EXPECT_EQ(user_.Text("edQes"), "0.5");
  EXPECT_EQ(user_.Text("edModel"), "Rescued");

  const std::string path = settings_.FDriversFolder + "rescued.bdr";
  dialogs_.Files = {QString::fromStdString(path)};
  user_.Click("btnSave");
  // The save now goes to a file, and a file name was proposed.
  EXPECT_EQ(dialogs_.ProposedFiles.size(), 1);
  EXPECT_EQ(done_, 0);  // the callback belonged to the project's view
  std::vector<std::string> warnings;
  const auto saved = LoadDriverFile(path, settings_.Environment, warnings);
  EXPECT_EQ(saved->Data.Model, "Rescued");
  EXPECT_EQ(saved->Data.Fs, 44.0);
  // Qes 0.5 was typed but never left, yet it reaches the file, so saving collects pending texts.
  EXPECT_EQ(saved->Data.Qes, 0.5);
}

TEST_F(DriverEditor, AnotherTargetReplacesEveryTextTheTypedOneToo) {
  TProject* first = Project();
  TProject* second = Project();
  second->Driver.Data.Fs = 50.0;
  Open(first);
  user_.Click("chkAutoCalc");
  user_.Enter("edFs", "44");  // typed, not collected
  user_.TypeOver("edQes", "0.7");
  // Opening another project replaces every edit text, uncollected ones included, so nothing typed
  // for the first leaks into the second.
  Open(second);
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, 50.0));
  EXPECT_EQ(user_.Text("edQes"), TEditorUser::Shown(0, second->Driver.Data.Qes));
  user_.Click("btnSave");
  EXPECT_EQ(second->Driver.Data.Fs, 50.0);
  // The save went to the second project with its own Fs, and the first stays unmodified.
  EXPECT_FALSE(first->Modified());
}

TEST_F(DriverEditor, EveryInputHasACaptionAndTabGoesInReadingOrder) {
  TfrmDriverEditor& editor = Open();
  for (QWidget* control : editor.findChildren<QWidget*>()) {
    const bool input = qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
                       qobject_cast<QComboBox*>(control) || qobject_cast<QPlainTextEdit*>(control);
    // Unnamed widgets and the controls of file dialogs are skipped; every named input of the
    // editor must have an accessible name.
    if (!input || control->objectName().isEmpty() || qobject_cast<QFileDialog*>(control->window())) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
  }
  // Expected tab order per page: each page's first input is focused by hand, and Tab must visit
  // the rest in exactly this sequence.
  const std::vector<std::vector<const char*>> pages = {
      {"edManufacturer", "edBrand", "edModel", "edUser", "edDate", "memoComment"},
      {"edFs", "edQms", "edQes", "edQts", "edVas", "edRe", "edLe", "edfLe", "edKLe", "edBL", "edMms", "edCms",
       "edRms", "edSd", "edDd", "edXmax", "edVd", "edHc", "edHg", "edXlim", "edPe", "edSPL", "edUSPL", "edZ", "edno",
       "edNumVC", "edConMode"},
      {"edAlfaVC", "edRt", "edCt", "edSPLmax", "edSPLmaxLF", "edRme", "edGamma", "edMpow", "edMcost", "edEBP",
       "edGloss", "edC", "edRoo"},
      {"edThick", "edDepth", "edMagDepth", "edMagnet", "edBasket", "edOuter", "edVcd", "edDVol"},
  };
  for (const auto& page : pages) {
    QWidget* first = user_.Find(page.front());
    user_.ShowPageOf(first);
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> visited = {page.front()};
    for (std::size_t i = 1; i < page.size(); ++i) {
      TEditorUser::Tab();
      visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(visited, std::vector<std::string>(page.begin(), page.end()));
    TEditorUser::Tab();  // from the last input of a page on to the check box below the pages
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "chkAutoCalc");
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(DriverEditor, EnterAndEscapeNeitherSaveNorClose) {
  Open();
  user_.TypeOver("edFs", "30");
  // Return and Escape go to the edit; the text stays as typed, uncollected, and no file is
  // offered.
  QTest::keyClick(user_.Edit("edFs"), Qt::Key_Return);
  QTest::keyClick(user_.Edit("edFs"), Qt::Key_Escape);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(user_.Text("edFs"), "30");
  EXPECT_TRUE(dialogs_.ProposedFiles.isEmpty());
}

TEST_F(DriverEditor, AUnitClickKeepsATypedValueTyped) {
  Open();
  user_.TypeOver("edFs", "30");
  // Clicking the unit label switches Fs to its next unit, kHz. The typed 30 Hz is reshown in that
  // unit and stays marked modified, so leaving still collects it as entered.
  QTest::mouseClick(user_.Find("lblFs"), Qt::LeftButton);
  EXPECT_EQ(user_.Find<QLabel>("lblFs")->text(), "kHz");
  EXPECT_EQ(user_.Text("edFs").toStdString(), Val2Str(qkFrequency, 1, 30.0));
  EXPECT_TRUE(user_.Edit("edFs")->isModified());
  user_.Tab();
  EXPECT_EQ(Data().Fs, 30.0);
  EXPECT_EQ(Letter(ppFs), 'E');
}

// ---- Derive from impedance

// A sweep of the fit's own model from 10 Hz to 1 kHz, written as a ZMA file (frequency, ohm,
// degrees) of `points` rows.
std::string WriteSweep(const test::TTempFolder& folder, const std::string& name, const TSweepFit& driver, int points) {
  std::string text = "* Freq(Hz) Z(ohm) Phase(deg)\n";
  for (int i = 0; i < points; ++i) {
    // Log-spaced: 10·100^(i/(points−1)) runs from 10 Hz at i = 0 to 1000 Hz at the last row, which
    // needs points ≥ 2; with 400 points each step is a factor 100^(1/399) ≈ 1.0116.
    const double f = 10.0 * std::pow(100.0, static_cast<double>(i) / (points - 1));
    const TComplex z = FittedImpedance(driver, f);
    // The phase column is converted from radians to degrees, as the header says.
    text += std::to_string(f) + " " + std::to_string(std::abs(z)) + " " +
            std::to_string(std::arg(z) * 180.0 / std::numbers::pi) + "\n";
  }
  const std::string path = folder.File(name);
  test::WriteFile(path, text);
  return path;
}

TSweepFit KnownDriver(double box_factor = 1.0) {
  TSweepFit driver;
  driver.Re = 6.0;
  driver.Le = 0.0008;
  // box_factor scales Fs, Qms and Qes together; the closed-box sweep below uses √(1 + Vas/Vb).
  driver.Fs = 30.0 * box_factor;
  driver.Qms = 4.0 * box_factor;
  driver.Qes = 0.4 * box_factor;
  return driver;
}

class DeriveFromImpedance : public DriverEditor {
protected:
  // Opens the fit from the editor's button; it stays open for the test to drive.
  TfrmImpedanceFit* OpenFit() {
    user_.Click("btnDerive");
    Settle();
    // The fit dialog is a child of the editor and is found by type once Settle has run.
    auto* fit = editor_->findChild<TfrmImpedanceFit*>();
    if (!fit) ADD_FAILURE() << "no fit dialog";
    return fit;
  }
  template <class T = QWidget>
  static T* In(TfrmImpedanceFit* fit, const char* name) {
    T* found = fit->findChild<T*>(QLatin1String(name));
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  // Chooses the free-air sweep through the file dialog and clicks Fit.
  void FitFreeAir(TfrmImpedanceFit* fit, const std::string& path) {
    dialogs_.Files = {QString::fromStdString(path)};
    // The free-air button takes the next path from the scripted file dialog; Fit then runs on it.
    QTest::mouseClick(In<QPushButton>(fit, "btnFreeAir"), Qt::LeftButton);
    QTest::mouseClick(In<QPushButton>(fit, "btnFit"), Qt::LeftButton);
  }
  test::TTempFolder sweeps_;
};

TEST_F(DeriveFromImpedance, AFreeAirAndAClosedBoxSweepGiveTheDriverWhoseValuesUseEntersAndTheSolverCompletes) {
  // In a box of a quarter of Vas the resonance and both Q rise by √(1 + 4).
  const double Vas = 0.08, Vb = 0.02, Sd = 0.0214;
  const std::string free_air = WriteSweep(sweeps_, "free.zma", KnownDriver(), 400);
  // The factor is √(1 + 0.08/0.02) = √5 ≈ 2.236, so the boxed sweep has Fs 67.1 Hz, Qms 8.94 and
  // Qes 0.894.
  const std::string boxed = WriteSweep(sweeps_, "box.zma", KnownDriver(std::sqrt(1.0 + Vas / Vb)), 400);
  Open();
  user_.Enter("edSd", TEditorUser::Shown(qkArea, Sd));
  user_.Enter("edQts", "0.9");  // an earlier entry the fit's Qts replaces
  TfrmImpedanceFit* fit = OpenFit();
  ASSERT_TRUE(fit);
  // The fit opens as a modal window.
  EXPECT_EQ(dialogs_.ModalWindows, QStringList{"frmImpedanceFit"});
  EXPECT_EQ(In<QLineEdit>(fit, "edSd")->text(), TEditorUser::Shown(qkArea, Sd));  // the editor's Sd
  EXPECT_FALSE(In<QPushButton>(fit, "btnUse")->isEnabled());
  // Index 2 takes the amount as a box volume in the editor's Vas unit; index 1, used further down,
  // takes an added mass.
  In<QComboBox>(fit, "cbMethod")->setCurrentIndex(2);
  EXPECT_EQ(In<QLabel>(fit, "lblAmountUnit")->text(), user_.Find<QLabel>("lblVas")->text());
  In<QLineEdit>(fit, "edAmount")->setText(TEditorUser::Shown(qkVolume, Vb));
  dialogs_.Files = {QString::fromStdString(boxed)};
  QTest::mouseClick(In<QPushButton>(fit, "btnLoaded"), Qt::LeftButton);
  FitFreeAir(fit, free_air);
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  // Fit() holds the result and stays null until a fit succeeds.
  ASSERT_TRUE(fit->Fit());
  EXPECT_NEAR_REL(fit->Fit()->FreeAir.Fs, 30.0, 0.001);
  EXPECT_TRUE(In<QLabel>(fit, "lblResidual")->text().startsWith("Residual: 0.0")) << In<QLabel>(fit, "lblResidual")->text().toStdString();
  EXPECT_TRUE(In<QLabel>(fit, "lblValues")->text().contains("Fs = " + TEditorUser::Shown(qkFrequency, fit->Fit()->FreeAir.Fs)));
  EXPECT_FALSE(In<QWidget>(fit, "plotFit")->grab().isNull());
  EXPECT_EQ(Data().Fs, 0.0);  // nothing in the editor before Use

  QTest::mouseClick(In<QPushButton>(fit, "btnUse"), Qt::LeftButton);
  Settle();
  EXPECT_FALSE(editor_->findChild<TfrmImpedanceFit*>());
  // Each fitted value must be within 2 %; Vas comes from the box volume and the two sweeps.
  for (const auto& [pos, expected] : {std::pair{ppFs, 30.0}, {ppQms, 4.0}, {ppQes, 0.4}, {ppRe, 6.0}, {ppVas, Vas}})
    EXPECT_NEAR_REL(GetParameterValue(Data(), DriverParameter(pos)), expected, 0.02) << pos;
  // The fitted values, Le and the Sd typed earlier are all entered, and the solver fills Qts, Mms,
  // Cms and BL.
  for (const int entered : {ppFs, ppQms, ppQes, ppRe, ppLe, ppVas, ppSd}) EXPECT_EQ(Letter(entered), 'E') << entered;
  for (const int solved : {ppQts, ppMms, ppCms, ppBL}) EXPECT_EQ(Letter(solved), 'C') << solved;
  // Qts ≈ 4·0.4/4.4 ≈ 0.364 replaces the 0.9 typed earlier.
  EXPECT_NEAR_REL(Data().Qts, 4.0 * 0.4 / 4.4, 0.02);
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, Data().Fs));
  EXPECT_EQ(user_.Colour("edFs"), kGreen);
  EXPECT_EQ(user_.Colour("edBL"), kBlue);
  // The taken fit counts as unsaved edits.
  EXPECT_TRUE(editor_->HasUnsavedEdits());
}

TEST_F(DeriveFromImpedance, CancelAndAChangedInputLeaveTheEditorAsItWas) {
  const std::string free_air = WriteSweep(sweeps_, "free.zma", KnownDriver(), 200);
  Open();
  user_.Enter("edFs", "50");
  TfrmImpedanceFit* fit = OpenFit();
  ASSERT_TRUE(fit);
  FitFreeAir(fit, free_air);
  ASSERT_TRUE(In<QPushButton>(fit, "btnUse")->isEnabled());
  In<QCheckBox>(fit, "chkSemi")->click();  // the fit shown no longer matches the inputs
  EXPECT_FALSE(In<QPushButton>(fit, "btnUse")->isEnabled());
  EXPECT_TRUE(In<QLabel>(fit, "lblValues")->text().isEmpty());
  QTest::mouseClick(In<QPushButton>(fit, "btnFit"), Qt::LeftButton);
  ASSERT_TRUE(In<QPushButton>(fit, "btnUse")->isEnabled());
  QTest::mouseClick(In<QPushButton>(fit, "btnCancel"), Qt::LeftButton);
  Settle();
  EXPECT_FALSE(editor_->findChild<TfrmImpedanceFit*>());
  EXPECT_EQ(Data().Fs, 50.0);
  // Nothing from the fit reached the data: Re is still 'N'.
  EXPECT_EQ(Letter(ppRe), 'N');
}

TEST_F(DeriveFromImpedance, SweepsNoDriverCanBeTakenFromAreToldAndTakeNothing) {
  TSweepFit resistor = KnownDriver();
  resistor.Qms = 1e-9;  // no resonance left: a flat 6 Ω
  const std::string garbage = sweeps_.File("garbage.zma");
  // The length is passed so that the leading NUL byte is written too.
  test::WriteFile(garbage, std::string("\x00\x01\xff binary", 10));
  const struct {
    std::string Path;
    std::string Message;
  } kCases[] = {
      {WriteSweep(sweeps_, "resistor.zma", resistor, 200), "no resonance peak between 5 Hz and 1 kHz"},
      {WriteSweep(sweeps_, "coarse.zma", KnownDriver(), 10), "too coarse"},
      {garbage, garbage + ": no frequency data"},
      {sweeps_.File("gone.zma"), sweeps_.File("gone.zma")},
  };
  Open();
  TfrmImpedanceFit* fit = OpenFit();
  ASSERT_TRUE(fit);
  // Each bad sweep gives one message containing its reason, no fit, and a disabled Use; for the
  // missing file only the path is expected in the message.
  for (const auto& [path, message] : kCases) {
    dialogs_.Messages.clear();
    FitFreeAir(fit, path);
    ASSERT_EQ(dialogs_.Messages.size(), 1) << path;
    EXPECT_TRUE(dialogs_.Messages[0].contains(QString::fromStdString(message))) << dialogs_.Messages[0].toStdString();
    EXPECT_FALSE(fit->Fit()) << path;
    EXPECT_FALSE(In<QPushButton>(fit, "btnUse")->isEnabled()) << path;
  }
  dialogs_.Messages.clear();
  // The added-mass method with a non-numeric amount reports a message that starts with the field's
  // name.
  In<QComboBox>(fit, "cbMethod")->setCurrentIndex(1);
  In<QLineEdit>(fit, "edAmount")->setText("x");
  QTest::mouseClick(In<QPushButton>(fit, "btnFit"), Qt::LeftButton);
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].startsWith("Added mass")) << dialogs_.Messages[0].toStdString();
  fit->reject();
  Settle();
  // A rejected fit leaves no parameter values in the editor's driver.
  EXPECT_FALSE(HasParameterValues(Data()));
}

// ---- The hosts in the main window

class DriverEditorHosts : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  DriverEditorHosts() {
    // The main window is built on the shared globals with the scripted dialogs and an empty
    // argument list.
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList());
    window_->resize(900, 650);
    window_->show();
    Settle();
  }
  TProject& OpenProject() {
    // Writes a vented design to a project file and opens it through the window; the manager's
    // active project is then that one.
    const std::string path = settings_.FProjectsFolder + "vented.bpr";
    SaveProjectToFile(path, *test::Design(btVented));
    window_->OpenProject(QString::fromStdString(path));
    Settle();
    return *manager_.ActiveProject();
  }
  TfrmDriverEditor* Editor() {
    // Settle first, so an editor closed by the last click is already deleted and DriverEditor no
    // longer returns it.
    Settle();
    return window_->DriverEditor();
  }
  QImage Plot() {
    // Repaints and copies the bitmap, so that two calls can be compared after a change.
    window_->PlotFrame()->RepaintPlot();
    return window_->PlotFrame()->PaintBox()->Bitmap().copy();
  }

  std::unique_ptr<TfrmMain> window_;
  TEditorUser user_{[this] { return window_->DriverEditor(); }};
};

TEST_F(DriverEditorHosts, TheCommandOpensOneStandaloneEditor) {
  QAction* command = window_->findChild<QAction*>(QStringLiteral("actDatabaseMaintenance"));
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  TfrmDriverEditor* editor = Editor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Target(), nullptr);
  // A second trigger reuses the open editor; there is only ever one.
  command->trigger();
  EXPECT_EQ(Editor(), editor);
  EXPECT_EQ(window_->findChildren<TfrmDriverEditor*>().size(), 1);
}

TEST_F(DriverEditorHosts, EditingTheProjectsDriverMovesThePlotAndCloseAsks) {
  TProject& project = OpenProject();
  const QImage before = Plot();
  auto* edit = window_->findChild<QPushButton*>(QStringLiteral("btnEditDriver"));
  ASSERT_TRUE(edit);
  edit->click();
  ASSERT_TRUE(Editor());
  EXPECT_EQ(Editor()->Target(), &project);
  user_.Enter("edRe", "3");  // the voltage for the stored power follows Re
  user_.Enter("edFs", "45");
  user_.Click("btnSave");
  EXPECT_FALSE(Editor());
  EXPECT_EQ(project.Driver.Data.Fs, 45.0);
  // U = √(Re·P/Nd) with Re now 3 Ω: the stored power is kept and the voltage is recomputed.
  EXPECT_NEAR(project.Signal.U, std::sqrt(3.0 * project.Signal.P / project.Box.Nd), 1e-9);
  EXPECT_NE(Plot(), before);
  auto* volts = window_->findChild<QLineEdit*>(QStringLiteral("edInputVolts"));
  EXPECT_EQ(volts->text().toStdString(), Val2Str(qkVoltage, 0, project.Signal.U));
  EXPECT_TRUE(window_->findChild<QAction*>(QStringLiteral("actSaveProject"))->isEnabled());

  // The save marked the project modified, so closing asks, and Cancel keeps it open.
  dialogs_.Answers = {QMessageBox::Cancel};
  window_->CloseProject();
  EXPECT_EQ(dialogs_.Questions, QStringList{"Save changes before closing?"});
  EXPECT_EQ(manager_.Count(), 1);
}

TEST_F(DriverEditorHosts, ClosingTheProjectWhileItsDriverIsEditedKeepsTheTypedData) {
  OpenProject();
  window_->findChild<QPushButton*>(QStringLiteral("btnEditDriver"))->click();
  user_.Enter("edFs", "44");
  window_->CloseProject();  // unmodified: closed without a question
  EXPECT_EQ(manager_.Count(), 0);
  ASSERT_TRUE(Editor());
  // The editor outlives the project's close, detached from it.
  EXPECT_EQ(Editor()->Target(), nullptr);
  EXPECT_EQ(user_.Text("edFs"), TEditorUser::Shown(qkFrequency, 44.0));
  user_.Click("btnClose");
  EXPECT_FALSE(Editor());
}

// Typed driver data lives only in the editor: exiting asks before it is lost, and after a
// save (or with nothing typed) the program closes without a question.
TEST_F(DriverEditorHosts, ExitingAsksBeforeTheEditorsUnsavedDataIsLost) {
  window_->findChild<QAction*>(QStringLiteral("actDatabaseMaintenance"))->trigger();
  ASSERT_TRUE(Editor());
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(dialogs_.Questions.isEmpty());

  // The window is shown again after closing, and the command opens a fresh editor.
  window_->show();
  window_->findChild<QAction*>(QStringLiteral("actDatabaseMaintenance"))->trigger();
  user_.TypeOver("edBrand", "Mine");
  dialogs_.Answers = {QMessageBox::No};
  // No to Confirm stops the exit, and the typed brand is kept.
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(dialogs_.Questions, QStringList{"Confirm"});
  ASSERT_TRUE(Editor());
  EXPECT_EQ(user_.Text("edBrand"), "Mine");
  dialogs_.Answers = {QMessageBox::Yes};
  EXPECT_TRUE(window_->close());
}

TEST_F(DriverEditorHosts, TheWizardsAddNewClosesTheWizardAndOpensTheEditor) {
  window_->findChild<QAction*>(QStringLiteral("actNewProject"))->trigger();
  auto* wizard = window_->findChild<TfrmNewProject*>();
  ASSERT_TRUE(wizard);
  // TBXButton1 is the wizard's Add New button.
  auto* add_new = wizard->findChild<QPushButton*>(QStringLiteral("TBXButton1"));
  ASSERT_TRUE(add_new->isEnabled());
  add_new->click();
  EXPECT_FALSE(wizard->isVisible());
  ASSERT_TRUE(Editor());
  EXPECT_TRUE(Editor()->isVisible());
  EXPECT_EQ(Editor()->Target(), nullptr);
}

// The fit plot's axis shows its end frequencies in plain digits, never "1e+03".
TEST(ImpedanceFitPlot, TheAxisFrequenciesAreThreeSignificantDigitsInPlainDecimals) {
  // The expected decimal mark is the current separator, since the axis text uses local decimals.
  const QString mark = QString(QLatin1Char(DecimalSeparator()));
  // Three significant digits: 999.7 rounds to 1000, 19953 to 20000 and 12.46 to 12.5, while 5 and
  // 10 get no decimals.
  const std::pair<double, QString> cases[] = {{1000.0, "1000"}, {999.7, "1000"},       {19953.0, "20000"},
                                              {10.0, "10"},     {12.46, "12" + mark + "5"}, {5.0, "5"}};
  for (const auto& [hz, shown] : cases) EXPECT_EQ(AxisFrequencyText(hz), shown) << hz;
}

}  // namespace
}  // namespace bextor
