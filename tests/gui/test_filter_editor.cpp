// The filter editor as the user meets it from the Filters page: a new filter with its
// defaults, the rows each type offers, Add and Cancel, live edits of a project's filter,
// parameters it refuses with the reason, the project going while it is open, and a filter
// added, saved and read back.

#include "gui/form_filtereditor.h"

#include "enclosure/BoxTypes.h"
#include "filters/filter.h"
#include "filters/filter_crossover.h"
#include "gui/ChangeNotifier.h"
#include "gui/form_main.h"
#include "gui/frame_project.h"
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
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bextor {
namespace {

// Drives the filter editor dialog through a project frame on its Filters page and checks what the
// dialog shows and what it does to the project. TEditorDriver finds the editor as a child of the
// window that holds the frame and reaches its controls by object name. The FilterEditor fixture
// builds the settings, notifier, project manager and frame, then shows vented designs with chosen
// filters. Each test opens the editor with the frame's Add or Modify button or a double-click,
// drives it with typed keys and pop-up choices, and checks the project's filters, the list texts,
// the Modified flag and the projectEdited count. kErrorRed is the colour the tests expect for the
// refusal reason.
const QColor kErrorRed(192, 0, 0);

// What the editor shows and how the user drives it, under whatever window holds the frame.
class TEditorDriver {
public:
  explicit TEditorDriver(QWidget& window) : window_(window) {}

  // The open editor, or none; closed editors are gone first.
  TfrmFilterEditor* Editor() const {
    // An editor closed with deleteLater stays a child until the deferred delete runs, so these
    // events are flushed first. Without that, a closed editor would still be found here instead of
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window_.findChild<TfrmFilterEditor*>();
  }
  template <class T = QWidget>
  T* Find(const char* name) const {
    TfrmFilterEditor* editor = Editor();
    T* found = editor ? editor->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  // Rows are numbered from 1: row 2 is the edit edPar2, its caption is lblPar2 and its unit label
  // is lblPar2Unit.
  QLineEdit* Row(int k) const { return Find<QLineEdit>(("edPar" + std::to_string(k)).c_str()); }
  QString Caption(int k) const { return Find<QLabel>(("lblPar" + std::to_string(k)).c_str())->text(); }
  QString Unit(int k) const { return Find<QLabel>(("lblPar" + std::to_string(k) + "Unit").c_str())->text(); }
  QString Reason() const { return Find<QLabel>("lblReason")->text(); }
  QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
  // Add counts only when it is both shown and enabled. In Modify mode the button is hidden, so
  // this is false there whatever the parameters are.
  bool AddTakes() const { return Button("btnAdd")->isVisible() && Button("btnAdd")->isEnabled(); }

  // An item chosen from the list's pop-up.
  void Choose(const char* list, int index) const {
    auto* combo = Find<QComboBox>(list);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted by
    // hand with the same index.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Typed over the whole text of row k, key by key.
  void TypeOver(int k, const QString& text) const {
    QLineEdit* edit = Row(k);
    // Key events reach the edit only when it has the focus in the active window, so both are set
    // before typing.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    // With all the text selected, the first typed key replaces it. For an empty text a single
    // Backspace deletes the selection instead.
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Backspace);
    else
      QTest::keyClicks(edit, text);
  }

private:
  QWidget& window_;
};

class FilterEditor : public ::testing::Test {
protected:
  // The frame gets the notifier and manager, and every projectEdited announcement is counted in
  // edits_. The window is shown and made active so that focus and key events work in the tests.
  FilterEditor() {
    frame_.SetNotifier(notifier_, manager_);
    QObject::connect(&notifier_, &TChangeNotifier::projectEdited, &frame_, [this](TProject*) { ++edits_; });
    window_.resize(1000, 214);
    frame_.resize(window_.size());
    window_.show();
    QApplication::setActiveWindow(&window_);
  }

  // A vented design with `filters` of their default kinds, shown in the frame, Filters page.
  TProject& Show(std::initializer_list<int> filters = {}) {
    // Each call adds another project and keeps it in projects_ until the fixture ends, so projects
    // shown earlier stay valid while the frame shows a newer one.
    projects_.push_back(test::Design(btVented));
    TProject& project = *projects_.back();
    for (int type : filters) {
      project.Filters.push_back(CreateFilter(type));
      project.Filters.back()->Calculate();
    }
    frame_.ShowProject(&project);
    // The Filters page is opened through its tool button, as the user does, before a test looks
    // for btnAddEq or lstEQS.
    frame_.findChild<QToolButton*>(QStringLiteral("btnFilters"))->click();
    // The count is reset after showing, so announcements caused by showing the project are not
    // counted against a test.
    edits_ = 0;
    return project;
  }
  QListWidget* List() const { return frame_.findChild<QListWidget*>(QStringLiteral("lstEQS")); }
  QString ListText(int row) const { return List()->item(row)->text(); }
  void ClickAdd() const { frame_.findChild<QPushButton*>(QStringLiteral("btnAddEq"))->click(); }
  // Modify acts on the list's current row, so that row is selected first.
  void ClickModify(int row) const {
    List()->setCurrentRow(row);
    frame_.findChild<QPushButton*>(QStringLiteral("btnModifyEq"))->click();
  }

  test::TTempFolder documents_, shared_;
  // Numbers are written and read with '.' as the decimal separator while the fixture lives.
  // Expected texts such as "50.000" rely on this.
  test::TDecimalSeparatorScope separator_{'.'};
  // The settings use two temporary folders, which are removed with the fixture.
  TSettings settings_{documents_.Path(), shared_.Path()};
  test::TScriptedDialogs dialogs_;
  TChangeNotifier notifier_;
  TProjectManager manager_{settings_};
  int edits_ = 0;  // projectEdited announcements since the last Show
  std::vector<std::unique_ptr<TProject>> projects_;  // outlive the frame, which refers to them
  QWidget window_;
  TframeProject frame_{settings_, dialogs_, &window_};
  TEditorDriver ui_{window_};
};

TEST_F(FilterEditor, AddOffersALowpassWithItsDefaultsWindowModal) {
  const TProject& project = Show();
  ClickAdd();
  TfrmFilterEditor* editor = ui_.Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), "Filter Editor");
  EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
  EXPECT_EQ(editor->parentWidget(), &window_);
  // The scripted dialogs record each modal window by its object name. Exactly one is listed, and
  // it is the editor.
  EXPECT_EQ(dialogs_.ModalWindows, QStringList({"frmFilterEditor"}));
  auto* type = ui_.Find<QComboBox>("cbType");
  // The type list has one entry per filter type, and an entry's index is its type constant. This
  // is why Choose("cbType", ftX) selects type ftX in the tests below.
  ASSERT_EQ(type->count(), kFilterTypeCount);
  EXPECT_EQ(type->itemText(5), "Peaking 2nd order highpass");
  EXPECT_EQ(type->currentText(), "Lowpass");
  EXPECT_TRUE(type->isEnabled());
  EXPECT_EQ(ui_.Find<QComboBox>("cbSubType")->currentText(), "Butterworth");
  EXPECT_EQ(ui_.Find<QComboBox>("cbSubType")->count(), 4);
  const char* captions[] = {"Order", "Cutoff", "Q"};
  const char* values[] = {"2.000", "50.000", "0.707"};
  const char* units[] = {"", "Hz", ""};
  // Rows 1 to 3 hold the lowpass order, cutoff and Q with three decimals. Row 4 stays hidden
  // because this type uses three parameters.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(ui_.Row(k)->isVisible());
    EXPECT_EQ(ui_.Caption(k), captions[k - 1]);
    EXPECT_EQ(ui_.Row(k)->text(), values[k - 1]);
    EXPECT_EQ(ui_.Unit(k), units[k - 1]);
  }
  EXPECT_FALSE(ui_.Row(4)->isVisible());
  EXPECT_TRUE(ui_.AddTakes());
  EXPECT_EQ(ui_.Button("btnAdd")->text(), "Add");
  EXPECT_EQ(ui_.Button("btnCancel")->text(), "Cancel");
  EXPECT_EQ(ui_.Reason(), "");
  EXPECT_TRUE(project.Filters.empty());  // nothing reaches the project before Add
}

TEST_F(FilterEditor, StaticGainShowsOneRowWithoutSubTypeAndCancelAddsNothing) {
  const TProject& project = Show({ftHighpass});
  ClickAdd();
  // The size is taken before the type change, so the check below shows that the dialog keeps it
  // even though rows are hidden.
  const QSize size = ui_.Editor()->size();
  ui_.Choose("cbType", ftStaticGain);
  EXPECT_FALSE(ui_.Find("cbSubType")->isVisible());
  EXPECT_FALSE(ui_.Find("lblSubType")->isVisible());
  EXPECT_TRUE(ui_.Row(1)->isVisible());
  EXPECT_EQ(ui_.Caption(1), "Gain");
  EXPECT_EQ(ui_.Unit(1), "dB");
  EXPECT_EQ(ui_.Row(1)->text(), "0.000");
  for (int k = 2; k <= 4; ++k) EXPECT_FALSE(ui_.Row(k)->isVisible()) << k;
  EXPECT_EQ(ui_.Editor()->size(), size);  // fixed size
  // Cancel discards the typed gain, so the project keeps its one highpass filter, stays unmodified
  // and its list still has one row.
  ui_.TypeOver(1, "-3");
  ui_.Button("btnCancel")->click();
  EXPECT_EQ(ui_.Editor(), nullptr);
  ASSERT_EQ(project.Filters.size(), 1u);
  EXPECT_EQ(project.Filters[0]->FFilterType, ftHighpass);
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(List()->count(), 1);
}

TEST_F(FilterEditor, AddAppendsTheFilterListsItAndMarksTheProjectModified) {
  const TProject& project = Show({ftLowpass});
  ClickAdd();
  ui_.Choose("cbType", ftParametricEQ);
  EXPECT_EQ(ui_.Caption(1), "Center freq");
  // Row 3 is the equaliser's gain, 6 dB by default. The response check below confirms it at 30 Hz,
  // the default centre frequency shown in the list text.
  EXPECT_EQ(ui_.Row(3)->text(), "6.000");
  ui_.Button("btnAdd")->click();
  EXPECT_EQ(ui_.Editor(), nullptr);
  ASSERT_EQ(project.Filters.size(), 2u);
  EXPECT_EQ(project.Filters[1]->FFilterType, ftParametricEQ);
  EXPECT_EQ(ListText(1), "Parametric EQ (fc=30.00 Hz, Q=2.00, Gain=6.00 dB)");
  EXPECT_EQ(List()->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(project.Modified());
  EXPECT_GT(edits_, 0);  // the plots repaint
  // 20·log10 of the magnitude at the centre frequency is the gain in dB, here 6.0 within 1e-9.
  EXPECT_NEAR(20.0 * std::log10(std::abs(project.Filters[1]->GetResponse(30.0))), 6.0, 1e-9);
}

TEST_F(FilterEditor, EditingAFilterMovesTheCurveAtOnceAndKeepsTheLastGoodOne) {
  TProject& project = Show({ftLowpass});
  const TFilterBase& filter = *project.Filters[0];
  // Modify edits the project's own filter object, so the reference below sees each live change
  // without any Add or reopening.
  ClickModify(0);
  ASSERT_NE(ui_.Editor(), nullptr);
  EXPECT_FALSE(ui_.Find("cbType")->isEnabled());
  EXPECT_FALSE(ui_.Button("btnAdd")->isVisible());
  EXPECT_EQ(ui_.Button("btnCancel")->text(), "Close");
  EXPECT_EQ(ui_.Row(2)->text(), "50.000");
  // For a 2nd-order Butterworth lowpass, |H(f)| = 1/sqrt(1+(f/fc)^4). With fc = 50 Hz, at 100 Hz
  // that is 1/sqrt(1+16) = 1/sqrt(17).
  EXPECT_NEAR(std::abs(filter.GetResponse(100.0)), 1.0 / std::sqrt(1.0 + 16.0), 1e-9);

  ui_.TypeOver(2, "100");
  // The cutoff is now 100 Hz, so the same frequency sits at the cutoff: 1/sqrt(1+1) = sqrt(0.5).
  // The change applies while typing, with no Enter or button.
  EXPECT_NEAR(std::abs(filter.GetResponse(100.0)), std::sqrt(0.5), 1e-9);
  EXPECT_EQ(ListText(0), "Lowpass (Butterworth, n=2, fc=100.00 Hz)");
  EXPECT_TRUE(project.Modified());
  EXPECT_GT(edits_, 0);
  // The response at 70 Hz for fc = 100 Hz is kept to show that every refused text below leaves the
  // filter as it was.
  const TComplex good = filter.GetResponse(70.0);

  const struct {
    const char* text;
    const char* reason;  // none: still being typed
  } refused[] = {
      {"", ""}, {".", ""}, {"-", ""}, {"abc", "Cutoff: Can't convert floating point number"},
      {"0", "Cutoff must be greater than 0"}, {"-5", "Cutoff must be greater than 0"},
  };
  // An empty text, a lone point and a lone minus are starts of a number and show no reason. Still,
  // neither they nor the refused numbers move the filter or its list text from fc = 100 Hz.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    ui_.TypeOver(2, QString::fromLatin1(c.text));
    EXPECT_EQ(ui_.Reason(), c.reason);
    EXPECT_EQ(filter.GetResponse(70.0), good);  // the last good curve stays
    EXPECT_EQ(ListText(0), "Lowpass (Butterworth, n=2, fc=100.00 Hz)");
  }
  // After the loop the label still holds the last reason, "-5" refused, drawn in kErrorRed.
  EXPECT_EQ(ui_.Find("lblReason")->palette().color(QPalette::WindowText), kErrorRed);
  ui_.TypeOver(2, "80");
  EXPECT_EQ(ui_.Reason(), "");
  // The sub-type list also edits the live filter: Bessel replaces Butterworth at once and the list
  // text follows.
  ui_.Choose("cbSubType", caBessel);
  EXPECT_EQ(project.Filters[0]->FSubType, caBessel);
  EXPECT_EQ(ListText(0), "Lowpass (Bessel, n=2, fc=80.00 Hz)");
  ui_.Button("btnCancel")->click();
  EXPECT_EQ(ui_.Editor(), nullptr);
  // Closing the editor keeps the live edits, and the list text stays as it was before Close.
  EXPECT_EQ(ListText(0), "Lowpass (Bessel, n=2, fc=80.00 Hz)");
}

TEST_F(FilterEditor, ModifyNeedsASelectedFilterAndADoubleClickEditsOne) {
  TProject& project = Show({ftLowpass, ftParametricEQ});
  auto* modify = frame_.findChild<QPushButton*>(QStringLiteral("btnModifyEq"));
  // With no row selected, Modify is disabled while Add is enabled.
  EXPECT_FALSE(modify->isEnabled());
  EXPECT_TRUE(frame_.findChild<QPushButton*>(QStringLiteral("btnAddEq"))->isEnabled());
  List()->setCurrentRow(1);
  EXPECT_TRUE(modify->isEnabled());
  const QRect item = List()->visualItemRect(List()->item(1));
  // The point sits 4 pixels inside the right edge of row 1, at its vertical centre, on the row's
  // text.
  const QPoint on_text(item.right() - 4, item.center().y());
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, on_text);
  EXPECT_EQ(ui_.Editor(), nullptr);  // a click only selects
  QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, on_text);
  ASSERT_NE(ui_.Editor(), nullptr);
  EXPECT_EQ(ui_.Find<QComboBox>("cbType")->currentText(), "Parametric EQ");
  // The gain row edits the equaliser in place: the list shows -6 dB and no filter is added.
  ui_.TypeOver(3, "-6");
  EXPECT_EQ(ListText(1), "Parametric EQ (fc=30.00 Hz, Q=2.00, Gain=-6.00 dB)");
  EXPECT_EQ(project.Filters.size(), 2u);
}

TEST_F(FilterEditor, ParametersTheFilterCannotTakeTurnAddOffAndSayWhy) {
  // No filters are needed, since each case starts a new filter through Add with the chosen type's
  // defaults.
  Show();
  // 1e400 overflows a double and reads as no number. 1e40 parses but is refused as too large. An
  // order of 0.4 fails the 1..10 range before the whole-number check, while 2.5 is only not whole.
  // A static gain of 10000 dB is a factor of 10^500, beyond a double. Texts like "1e" or "-" give
  // no reason yet still turn Add off.
  const struct {
    int type, sub_type;  // sub-type -1: none chosen
    int row;
    const char* text;
    const char* reason;
  } cases[] = {
      {ftLowpass, -1, 1, "11", "Order 11 is outside 1..10"},
      {ftLowpass, -1, 1, "0", "Order must be greater than 0"},
      {ftLowpass, -1, 1, "-1", "Order must be greater than 0"},
      {ftLowpass, -1, 1, "0.4", "Order 0.4 is outside 1..10"},
      {ftLowpass, -1, 1, "2.5", "Order 2.5 is not a whole number"},
      {ftHighpass, caBessel, 1, "12", "Order 12 is outside 1..10"},
      {ftHighpass, caUserSOS, 3, "0", "Q must be greater than 0"},
      {ftHighpass, caButterworth, 2, "-20", "Cutoff must be greater than 0"},
      {ftAllpass, -1, 1, "3", "Order 3 is outside 1..2"},
      {ftAllpass, -1, 1, "1.5", "Order 1.5 is not a whole number"},
      {ftAllpass, -1, 2, "0", "Delay time must be greater than 0"},
      {ftLinkwitzTransform, -1, 4, "-0.5", "Qp must be greater than 0"},
      {ftParametricEQ, -1, 1, "0", "Center frequency must be greater than 0"},
      {ftPeakHighpass, -1, 1, "-6", "Peak gain must be greater than 0"},
      {ftRaisedCosine, -1, 2, "0", "Bandwidth must be greater than 0"},
      {ftStaticGain, -1, 1, "10000", "Its coefficients are not finite"},
      {ftLowpass, -1, 2, "x", "Cutoff: Can't convert floating point number"},
      {ftLowpass, -1, 2, "1e400", "Cutoff: Can't convert floating point number"},
      {ftLowpass, -1, 2, "1e40", "Cutoff: the value is too large"},
      {ftLowpass, -1, 2, "1e", ""},
      {ftLowpass, -1, 2, "-", ""},  // still being typed: Add waits without a reason
      {ftLowpass, -1, 2, "", ""},
  };
  // Each case opens a fresh Add, picks the type and any sub-type, and remembers the row's default.
  // It types the bad text and checks the reason and that Add is off. Typing the default back must
  // clear the reason and turn Add on before Cancel.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FilterTypeNames[static_cast<std::size_t>(c.type)]) + " row " + std::to_string(c.row) +
                 " '" + c.text + "'");
    ClickAdd();
    ui_.Choose("cbType", c.type);
    if (c.sub_type >= 0) ui_.Choose("cbSubType", c.sub_type);
    // The restore step needs a valid start, so the case stops here if the defaults are already
    // refused.
    ASSERT_TRUE(ui_.AddTakes());
    const QString valid = ui_.Row(c.row)->text();
    ui_.TypeOver(c.row, QString::fromLatin1(c.text));
    EXPECT_EQ(ui_.Reason(), c.reason);
    EXPECT_FALSE(ui_.AddTakes());
    ui_.TypeOver(c.row, valid);
    EXPECT_EQ(ui_.Reason(), "");
    EXPECT_TRUE(ui_.AddTakes());
    ui_.Button("btnCancel")->click();
  }
}

TEST_F(FilterEditor, ChoosingLinkwitzRileyWritesItsFixedOrder) {
  const TProject& project = Show();
  ClickAdd();
  // The order 3 is typed first to show that choosing Linkwitz-Riley overwrites a typed order with
  // its fixed 4.
  ui_.TypeOver(1, "3");
  ui_.Choose("cbSubType", caLinkwitzRiley);
  EXPECT_EQ(ui_.Row(1)->text(), "4.000");
  EXPECT_TRUE(ui_.Row(1)->isReadOnly());
  // Back on Butterworth the order can be typed again. Choosing Linkwitz-Riley again before Add
  // sets it back to 4, which the list text confirms.
  ui_.Choose("cbSubType", caButterworth);
  EXPECT_FALSE(ui_.Row(1)->isReadOnly());
  ui_.Choose("cbSubType", caLinkwitzRiley);
  ui_.Button("btnAdd")->click();
  ASSERT_EQ(project.Filters.size(), 1u);
  EXPECT_EQ(ListText(0), "Lowpass (Linkwitz-Riley, n=4, fc=50.00 Hz)");
}

TEST_F(FilterEditor, AFilterWhoseParametersCannotBeTakenOpensWithTheReason) {
  TProject& project = Show({ftAllpass});
  project.Filters[0]->LoadFromString("0;1;5;1.0E-003;7.07E-001");  // order 5, as a file may hold
  // The editor checks the loaded parameters as it opens, so the reason shows before any typing.
  ClickModify(0);
  EXPECT_EQ(ui_.Reason(), "Order 5 is outside 1..2");
  ui_.TypeOver(1, "2");
  EXPECT_EQ(ui_.Reason(), "");
  // The filter's own Rejection() is empty once the order is 2. The list text shows the repaired
  // filter with its loaded 1 ms delay and its Q rounded to 0.71.
  EXPECT_EQ(project.Filters[0]->Rejection(), "");
  EXPECT_EQ(ListText(0), "Allpass (n=2, t=0.001 s, Q=0.71)");
}

TEST_F(FilterEditor, TheProjectGoingClosesTheEditorFirst) {
  TProject& project = Show({ftLowpass, ftHighpass});
  ClickModify(1);
  QPointer<TfrmFilterEditor> editor = ui_.Editor();
  ASSERT_FALSE(editor.isNull());
  // The signal is emitted directly, and the QPointer is null right afterwards with no event
  // processing. So the editor is destroyed while the signal is handled, not later through
  // deleteLater.
  emit notifier_.projectClosing(&project);
  EXPECT_TRUE(editor.isNull());
  projects_.clear();  // freed: nothing may refer to it any more
  // Pending events now run with the project freed. None may touch it, and no editor may appear
  // again.
  QCoreApplication::processEvents();
  EXPECT_EQ(ui_.Editor(), nullptr);

  Show({ftLowpass});  // another project shown closes an editor too
  ClickAdd();
  editor = ui_.Editor();
  // Clearing the shown project also destroys an open Add editor at once.
  frame_.ShowProject(nullptr);
  EXPECT_TRUE(editor.isNull());
}

TEST_F(FilterEditor, EveryInputIsNamedByItsCaptionInReadingOrder) {
  Show();
  ClickAdd();
  // The Linkwitz transform uses all four rows, so every row is visible for the naming and
  // tab-order checks.
  ui_.Choose("cbType", ftLinkwitzTransform);
  TfrmFilterEditor* editor = ui_.Editor();
  const auto labels = editor->findChildren<QLabel*>();
  for (QWidget* control : editor->findChildren<QWidget*>()) {
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control)) continue;
    // Each line edit or combo box needs a label whose buddy it is, and its accessible name must
    // equal that label's text.
    const auto buddy = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == control; });
    ASSERT_NE(buddy, labels.end()) << control->objectName().toStdString();
    EXPECT_EQ(control->accessibleName(), (*buddy)->text()) << control->objectName().toStdString();
  }
  EXPECT_EQ(ui_.Row(3)->accessibleName(), "fp");
  // Tab goes down the window: type, each row, then the buttons.
  QStringList order;
  QWidget* widget = ui_.Find("cbType");
  // Walks the focus chain once round from cbType and keeps only widgets that Tab can reach now:
  // visible, enabled and accepting tab focus.
  do {
    if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
      order << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != ui_.Find("cbType"));
  EXPECT_EQ(order, QStringList({"cbType", "edPar1", "edPar2", "edPar3", "edPar4", "btnAdd", "btnCancel"}));
}

// Through the main window: an equaliser added on the Filters page is saved with the project
// and read back as the same filter.
TEST(FilterEditorEndToEnd, AnAddedEqualiserIsSavedAndReadBackTheSame) {
  test::TMainWindowGlobals globals;
  const std::string path = globals.settings_.FProjectsFolder + "eq" + kProjectExtension;
  // A closed-box design with no filters is saved first, so the main window opens it from the path
  // given at construction.
  SaveProjectToFile(path, *test::Design(btClosed));
  TfrmMain window(globals.Globals(), globals.dialogs_,
                  {QString::fromStdString(path)});
  window.resize(900, 650);
  window.show();
  // Pending events are processed a few times, so that the file given to the window is open before
  // the active project is read.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  TProject* project = globals.manager_.ActiveProject();
  ASSERT_NE(project, nullptr);

  TframeProject* frame = window.ProjectFrame();
  frame->findChild<QToolButton*>(QStringLiteral("btnFilters"))->click();
  frame->findChild<QPushButton*>(QStringLiteral("btnAddEq"))->click();
  TEditorDriver ui(window);
  ui.Choose("cbType", ftParametricEQ);
  ui.TypeOver(1, "42.5");
  ui.TypeOver(2, "1.25");
  ui.TypeOver(3, "-4.5");
  ui.Button("btnAdd")->click();
  ASSERT_EQ(project->Filters.size(), 1u);
  // The filter's saved text is taken right after Add, to compare with the filter read back from
  // the file.
  const std::string saved = project->Filters[0]->SaveToString();
  EXPECT_EQ(frame->findChild<QListWidget*>(QStringLiteral("lstEQS"))->item(0)->text(),
            "Parametric EQ (fc=42.50 Hz, Q=1.25, Gain=-4.50 dB)");
  EXPECT_TRUE(project->Modified());
  // Saving through the window's own action writes the file at path and clears the Modified flag.
  window.findChild<QAction*>(QStringLiteral("actSaveProject"))->trigger();
  EXPECT_FALSE(project->Modified());

  TEnvironment environment;
  // A fresh project with its own environment reads the file, apart from the window's project.
  TProject reread(nullptr, environment);
  LoadProjectFromFile(path, reread);
  ASSERT_EQ(reread.Filters.size(), 1u);
  EXPECT_EQ(reread.Filters[0]->FFilterType, ftParametricEQ);
  // Equal saved texts and equal responses at 42.5 Hz show that the equaliser came back with the
  // same parameters. No message box may have been raised on the way.
  EXPECT_EQ(reread.Filters[0]->SaveToString(), saved);
  EXPECT_EQ(reread.Filters[0]->GetResponse(42.5), project->Filters[0]->GetResponse(42.5));
  EXPECT_TRUE(globals.dialogs_.Messages.isEmpty());
}

}  // namespace
}  // namespace bextor
