// The project editing frame as the user meets it: the pages and controls each box type
// offers, showing a project without touching it, typing, the arrow keys, dragging on the box
// picture, the drag-target captions, vent shapes, end corrections and diameter presets, the
// loss pop-ups with their value editor, and every change that marks the project modified.

#include "gui/frame_project.h"

#include "enclosure/BoxTypes.h"
#include "filters/filter.h"
#include "gui/ChangeNotifier.h"
#include "gui/ClickableLabel.h"
#include "gui/UndoHistory.h"
#include "gui/form_filtereditor.h"
#include "persistence/ProjectFile.h"
#include "project/DesignSnapshot.h"
#include "project/Project.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace bextor {
namespace {

// Exercises the project frame, the panel that edits one project's design, through its real widgets
// found by object name. The ProjectFrame fixture wires the frame to a notifier and a project
// manager and shows test designs kept alive in projects_. Its helpers type, paste, press keys,
// click, choose list items and send raw mouse events to the box picture. Tests compare the shown
// texts, colours and visibility with the model, and check that the model changes only as intended
// and that the Modified flag and the projectEdited count follow. UndoSteps adds an undo history
// and checks that each kind of change is one step that undo and redo reverse exactly.
const QColor kTeal(0, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kErrorRed(192, 0, 0);

using TSetUp = std::function<void(TProject&)>;

class ProjectFrame : public ::testing::Test {
protected:
  // The frame gets the notifier and manager, and each projectEdited announcement is counted. The
  // window is shown and made active, so focus, Tab and key events behave as in the application.
  ProjectFrame() {
    frame_.SetNotifier(notifier_, manager_);
    QObject::connect(&notifier_, &TChangeNotifier::projectEdited, &frame_, [this](TProject*) { ++edits_; });
    window_.resize(1000, 214);
    frame_.resize(window_.size());
    window_.show();
    QApplication::setActiveWindow(&window_);
  }

  // A design of the box type, changed by `set_up`, shown in the frame; it lives as long as
  // the test.
  TProject& Show(int box_type, const TSetUp& set_up = {}) {
    // set_up changes the design before the frame first sees it. The count is reset after showing,
    // so a test counts only the announcements its own actions cause.
    projects_.push_back(test::Design(box_type));
    TProject& project = *projects_.back();
    if (set_up) set_up(project);
    frame_.ShowProject(&project);
    edits_ = 0;
    return project;
  }

  template <class T = QWidget>
  T* Find(const char* name) const {
    // A missing widget records a non-fatal failure naming it before the null result reaches the
    // caller.
    T* found = frame_.findChild<T*>(QLatin1String(name));
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  QComboBox* Combo(const char* name) const { return Find<QComboBox>(name); }
  // What an edit, a list or a label shows.
  std::string Text(const char* name) const {
    // Looks for a line edit first, then a combo box's current text, and only then a label. A name
    // matching none fails through Find.
    if (auto* edit = frame_.findChild<QLineEdit*>(QLatin1String(name))) return edit->text().toStdString();
    if (auto* list = frame_.findChild<QComboBox*>(QLatin1String(name))) return list->currentText().toStdString();
    return Find<QLabel>(name)->text().toStdString();
  }
  std::string Page() const { return Find<QStackedWidget>("pgTabs")->currentWidget()->objectName().toStdString(); }
  // Whether the widget shows once its page is the current one.
  bool VisibleOn(const char* page, const char* name) {
    // isVisibleTo(&frame_) ignores whether the window is shown, but still depends on the stacked
    // page. So the page is made current first, and it stays current afterwards.
    Find<QStackedWidget>("pgTabs")->setCurrentWidget(Find(page));
    return Find(name)->isVisibleTo(&frame_);
  }
  QColor TextColour(const char* name, QPalette::ColorRole role = QPalette::Text) const {
    return Find(name)->palette().color(role);
  }

  // A left click released over the widget (labels, shapes, the colour panel).
  void Click(const char* name) {
    QWidget* widget = Find(name);
    const QPointF centre = QRectF(widget->rect()).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &event);
    }
  }
  void Focus(QWidget* widget) {
    QApplication::setActiveWindow(widget->window());
    widget->setFocus();
    // setFocus does nothing on a hidden or disabled widget, so the check names the widget that did
    // not take the focus.
    EXPECT_TRUE(widget->hasFocus()) << widget->objectName().toStdString();
  }
  // Typed over the whole text of the focused edit, key by key.
  void TypeOver(QLineEdit* edit, const QString& text) {
    Focus(edit);
    edit->selectAll();
    // keyClicks sends one key at a time, so every start of the text, such as "1e4" on the way to
    // "1e400", passes through the frame's handlers as it does for a user.
    QTest::keyClicks(edit, text);
  }
  void TypeOver(const char* name, const QString& text) { TypeOver(Edit(name), text); }
  void Commit(const char* name) { QTest::keyClick(Edit(name), Qt::Key_Return); }
  // Pasted over the whole text in one go.
  void Paste(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    Focus(edit);
    edit->selectAll();
    // insert replaces the selection with the whole text in one change, so only the final text
    // reaches the frame and no shorter start of it does.
    edit->insert(text);
  }
  // An item chosen from the list's pop-up.
  static void Choose(QComboBox* list, int index) {
    // setCurrentIndex emits neither activated nor textActivated, the signals for a user's choice,
    // so both are emitted after it with the chosen item.
    list->setCurrentIndex(index);
    emit list->activated(index);
    emit list->textActivated(list->itemText(index));
  }
  void OpenPage(const char* button) { Find<QToolButton>(button)->click(); }

  // Mouse events on the box picture, with the buttons held and the modifier keys explicit.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* picture = Find("BoxPic");
    // The changed button and the set still held are passed separately, as Qt mouse events carry
    // them. A move has NoButton and only the held set, and the modifiers are explicit so the frame
    // sees exactly those keys.
    QMouseEvent event(type, QPointF(at), picture->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(picture, &event);
  }
  void Press(Qt::MouseButton button, QPoint at) { Mouse(QEvent::MouseButtonPress, at, button, button); }
  void MoveTo(QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseMove, at, Qt::NoButton, held, modifiers);
  }
  void Release(Qt::MouseButton button, QPoint at) { Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton); }
  // A whole drag: press at `from`, one mouse event per point, release at the last one.
  void Drag(Qt::MouseButton button, QPoint from, std::initializer_list<QPoint> moves) {
    Press(button, from);
    for (QPoint at : moves) MoveTo(at, button);
    // The release falls on the last move, or on the press point when there are no moves.
    Release(button, moves.size() ? *(moves.end() - 1) : from);
  }

  QAction* MenuItem(const char* menu, const char* item) const {
    return Find<QMenu>(menu)->findChild<QAction*>(QLatin1String(item));
  }
  // Opens the loss menu with its button and picks the item, as the user does.
  void PickLoss(const char* button, const char* menu, const char* item) {
    // Clicking the tool button shows its menu, which is hidden again before the item is triggered,
    // as it closes when a user picks an item.
    Find<QToolButton>(button)->click();
    Find<QMenu>(menu)->hide();
    MenuItem(menu, item)->trigger();
  }
  // The open value editor, or none; closed editors are gone first.
  QDialog* ValueEditor() const {
    // A value editor closed with deleteLater stays a child until the deferred delete runs, so the
    // flush makes a closed editor read as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return frame_.findChild<QDialog*>(QStringLiteral("frmValueEditor"));
  }
  QLineEdit* ValueEditorEdit() const { return ValueEditor()->findChild<QLineEdit*>(QStringLiteral("edValue")); }

  // No field shows a number that is none.
  void ExpectOnlyFiniteNumbers() const {
    for (const QLineEdit* edit : frame_.findChildren<QLineEdit*>()) {
      // Lowercasing lets "NaN", "nan", "inf" and "-inf" all match.
      const QString text = edit->text().toLower();
      EXPECT_FALSE(text.contains(QLatin1String("nan")) || text.contains(QLatin1String("inf")))
          << edit->objectName().toStdString() << ": " << text.toStdString();
    }
  }

  test::TTempFolder documents_, shared_;
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  // Unit choices are kept in the settings' unit choice file. Tests set an index before Show, so
  // the frame starts in that unit.
  TUnitChoices choices_{settings_.UnitChoiceFileName()};
  test::TScriptedDialogs dialogs_;
  TChangeNotifier notifier_;
  TProjectManager manager_{settings_};
  int edits_ = 0;  // projectEdited announcements since the last Show
  std::vector<std::unique_ptr<TProject>> projects_;  // outlive the frame, which refers to them
  QWidget window_;  // the frame sits in a window, as in the main window
  TframeProject frame_{settings_, dialogs_, &window_};
};

// ---- Pages and controls per box type

TEST_F(ProjectFrame, EachBoxTypeShowsItsButtonsCaptionsChambersVentsLossesAndPicture) {
  // Per box type: its name and picture, the tuning caption, whether the rear tuning can be typed,
  // which page buttons show, which loss items the rear menu offers, and which chamber, vent and
  // Qtc panels show.
  const struct {
    int type;
    const char* name;
    const char* picture;
    const char* tuning_caption;
    bool tuning_input, radiator_button, vents_button, front_chamber, rear_vent, front_vent, intra_vent;
    bool port_loss, chamber_leak, qtc;
  } cases[] = {
      {btClosed, "closed", "BMP1", "Fsc:", false, false, false, false, false, false, false, false, false, true},
      {btVented, "vented", "BMP2", "Tuning freq.:", true, false, true, false, true, false, false, true, false, false},
      {btBandpass4, "4th order bandpass", "BMP3", "Frc:", false, false, true, true, false, true, false, false, true,
       false},
      {btBandpass6, "6th order bandpass", "BMP4", "Tuning freq.:", true, false, true, true, true, true, false, true,
       true, false},
      {btPassiveRadiator, "passive radiator", "BMP5", "Fh:", false, true, false, false, false, false, false, false,
       false, false},
      {btABC, "ABC", "BMP6", "Tuning freq.:", true, false, true, true, true, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.type);
    EXPECT_EQ(Text("sBoxType"), c.name);
    EXPECT_EQ(Find("BoxPic")->property("picture").toString(), c.picture);
    EXPECT_EQ(Text("lbFr"), c.tuning_caption);
    EXPECT_EQ(Find("ReTune")->isEnabled(), c.tuning_input);
    EXPECT_EQ(Find("FeTune")->isEnabled(), c.type != btClosed);
    EXPECT_EQ(Find("btnPassiveRadiator")->isVisibleTo(&frame_), c.radiator_button);
    EXPECT_EQ(Find("btnVents")->isVisibleTo(&frame_), c.vents_button);
    // The port-loss items follow the table's port_loss column and the chamber-leak items its
    // chamber_leak column. The two other loss items show for every type.
    for (const char* item : {"mcQpr", "miQpr"}) EXPECT_EQ(MenuItem("RMenu", item)->isVisible(), c.port_loss) << item;
    for (const char* item : {"mcQiclfr", "miQiclfr"})
      EXPECT_EQ(MenuItem("RMenu", item)->isVisible(), c.chamber_leak) << item;
    for (const char* item : {"miQlr", "miQar"}) EXPECT_TRUE(MenuItem("RMenu", item)->isVisible()) << item;
    EXPECT_EQ(VisibleOn("tabBox", "pnlFrontChamber"), c.front_chamber);
    EXPECT_EQ(VisibleOn("tabBox", "lblQtc"), c.qtc);
    EXPECT_EQ(VisibleOn("tabBox", "pnlQtc"), c.qtc);
    EXPECT_EQ(VisibleOn("tabVents", "pnlRearVent"), c.rear_vent);
    EXPECT_EQ(VisibleOn("tabVents", "pnlFrontVent"), c.front_vent);
    EXPECT_EQ(VisibleOn("tabVents", "pnlIntraVent"), c.intra_vent);
    // The closed box shows 0 in its front volume and front tuning fields, which are disabled.
    if (c.type == btClosed) {
      EXPECT_EQ(Text("FeVolume"), "0");
      EXPECT_EQ(Text("FeTune"), "0");
    }
  }
}

TEST_F(ProjectFrame, APageTheNextProjectDoesNotOfferFallsBackToTheDriverPage) {
  // Before any project, the frame shows its placeholder page and hides the page selector.
  EXPECT_EQ(Page(), "tabNoProject");
  EXPECT_EQ(Text("lblNoProject"), "No projects open");
  EXPECT_FALSE(Find("pnlSelector")->isVisibleTo(&frame_));

  const struct {
    int first;
    const char* button;
    const char* page_opened;
    int second;
    const char* page_then;
    const char* button_then;
  } cases[] = {
      {btVented, "btnVents", "tabVents", btClosed, "tabDriver", "btnDriver"},
      {btVented, "btnVents", "tabVents", btPassiveRadiator, "tabDriver", "btnDriver"},
      {btPassiveRadiator, "btnPassiveRadiator", "tabPassiveRadiator", btVented, "tabDriver", "btnDriver"},
      {btVented, "btnVents", "tabVents", btABC, "tabVents", "btnVents"},
      {btVented, "btnBox", "tabBox", btClosed, "tabBox", "btnBox"},
      {btClosed, "btnFilters", "tabFilter", btABC, "tabFilter", "btnFilters"},
      {btClosed, "btnSignal", "tabSignal", btPassiveRadiator, "tabSignal", "btnSignal"},
  };
  // Each case opens a page on the first type and then shows the second type. A page the second
  // type offers stays current with its button checked. Any other page gives way to the driver
  // page.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " then type " + std::to_string(c.second));
    Show(c.first);
    OpenPage(c.button);
    EXPECT_EQ(Page(), c.page_opened);
    Show(c.second);
    EXPECT_EQ(Page(), c.page_then);
    EXPECT_TRUE(Find<QToolButton>(c.button_then)->isChecked());
  }

  // Clearing the shown project goes back to the placeholder page, and the next project starts on
  // the driver page.
  frame_.ShowProject(nullptr);
  EXPECT_EQ(Page(), "tabNoProject");
  EXPECT_FALSE(Find("pnlSelector")->isVisibleTo(&frame_));
  EXPECT_EQ(frame_.Project(), nullptr);
  Show(btVented);
  EXPECT_EQ(Page(), "tabDriver");
  EXPECT_TRUE(Find("pnlSelector")->isVisibleTo(&frame_));
}

TEST_F(ProjectFrame, ShowsTheDesignInTheUnitsChosenForEachControl) {
  choices_.SetUnitIndex("ReVolume", 1, qkVolume);  // litres
  choices_.SetUnitIndex("FeVolume", 4, qkVolume);  // cm³
  TProject& project = Show(btBandpass6, [](TProject& p) {
    p.Driver.Data.Brand = "Acme";
    p.Driver.Data.Model = "W8";
    p.Signal.P = 2.5;
  });
  EXPECT_EQ(Text("edBrand"), "Acme");
  EXPECT_EQ(Text("edModel"), "W8");
  // The rear volume, 0.08 m³, shows as 80.00 l.
  EXPECT_EQ(Text("ReVolume"), "80.00");
  EXPECT_EQ(Text("lblReVolume"), "l");
  EXPECT_EQ(Text("ReTune"), "30.00");
  EXPECT_EQ(Text("lblReTune"), "Hz");
  // The front volume, 0.04 m³, shows as 40000 cm³, with its unit label written "cm^3".
  EXPECT_EQ(Text("FeVolume"), "40000");
  EXPECT_EQ(Text("lblFeVolume"), "cm^3");
  EXPECT_EQ(Text("edPower"), "2.5");
  EXPECT_EQ(Text("lblPower"), "W");
  EXPECT_FALSE(project.Modified());
  // What is shown is the model's: the frame keeps no copy.
  project.Box.Vr = 0.1;
  frame_.ShowProject(&project);
  // 0.1 m³ shows as 100.00 l, read from the model again on showing.
  EXPECT_EQ(Text("ReVolume"), "100.00");
}

// ---- Showing a project

TEST_F(ProjectFrame, ShowingAProjectNeverChangesItNorMarksItModified) {
  // Sets every simulator option to the same state, so the two projects below differ in all of
  // them.
  const auto all_options = [](TProject& p, bool on) {
    p.Options.VCInd = p.Options.FlatResponse = p.Options.TLPorts = on;
    p.Options.RgIsAtDriver = p.Options.SPLisXmaxLimited = on;
  };
  // A second coil with the parallel connection, then the connection under test set through the
  // driver.
  const auto two_coils = [](TProject& p, int connection) {
    p.Driver.Data.numVC = 2;
    p.Driver.Data.VCCon = 1;
    p.Driver.SetVCConnection(connection);
  };
  // What Save would write and a re-read display could change (values the fields round).
  const auto saved = [](const TProject& p) {
    const TBox& b = p.Box;
    const TSimulatorOptions& o = p.Options;
    return std::make_tuple(b.Vr, b.Fr, b.Vf, b.Ff, b.Nd, b.Npr, b.Isobarik, b.Med, b.d, b.T, b.Qlr, b.Qiclfr,
                           b.RearVent.dia1, b.RearVent.dia2, b.RearVent.k, b.RearVent.Shape, b.RearVent.Num,
                           b.IntraVent.len, b.PassiveRadiator.Me, o.VCInd, o.FlatResponse, o.TLPorts,
                           o.RgIsAtDriver, o.SPLisXmaxLimited, p.Driver.Data.VCCon, p.Driver.Data.Re,
                           p.Driver.Data.BL, p.Signal.P, p.Signal.Rg, p.Color, p.ProjectInfo.Description);
  };
  TProject& a = Show(btABC, [&](TProject& p) {
    all_options(p, true);
    p.Box.Isobarik = true;
    two_coils(p, 2);
    p.Box.Nd = 2;
    p.Box.IntraVent.Shape = 2;
  });
  EXPECT_EQ(Text("cbVCConnection"), "Series");
  EXPECT_TRUE(Find<QRadioButton>("rbIsoBarik")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("chkTLPorts")->isChecked());
  const auto a_saved = saved(a);
  TProject& b = Show(btVented, [&](TProject& p) {
    all_options(p, false);
    two_coils(p, 1);
    // These values have more digits than the fields show. Showing them must not write the rounded
    // text back.
    p.Box.Vr = 0.0812345678901;
    p.Box.Fr = 31.23456789;
    p.Box.RearVent.dia1 = 0.0987654321;
    p.Box.RearVent.k = 0.7;
    p.Signal.P = 2.345678;
    p.Color = 0x00123456;
    p.ProjectInfo.Description = "two\r\nlines";
  });
  const auto b_saved = saved(b);
  EXPECT_EQ(Text("cbVCConnection"), "Parallel");
  EXPECT_TRUE(Find<QRadioButton>("rbStandard")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("chkTLPorts")->isChecked());
  // Each project is shown twice more, alternating, so a write-back on showing would change one of
  // them.
  for (TProject* again : {&a, &b, &a, &b}) frame_.ShowProject(again);
  EXPECT_FALSE(a.Modified());
  EXPECT_FALSE(b.Modified());
  EXPECT_TRUE(saved(a) == a_saved);
  EXPECT_TRUE(saved(b) == b_saved);
  // Exact equality: a value rounded on the way would differ in its last digits.
  EXPECT_EQ(b.Box.Vr, 0.0812345678901);
  EXPECT_EQ(b.Box.RearVent.dia1, 0.0987654321);
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ProjectFrame, DerivedValuesAreShownWithoutMarkingTheProjectModified) {
  TProject& project = Show(btClosed);
  // The derived Qtc of 0.7071 shows as "0.707". It marks nothing modified and counts no edit.
  project.Box.CurrQtc = 0.7071;
  emit notifier_.derivedValuesChanged(&project);
  EXPECT_EQ(Text("pnlQtc"), "0.707");
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(edits_, 0);
  // Another project's values are not this one's.
  auto other = test::Design(btClosed);
  // A derivedValuesChanged for a project that is not shown must leave the shown Qtc alone.
  other->Box.CurrQtc = 2.0;
  emit notifier_.derivedValuesChanged(other.get());
  EXPECT_EQ(Text("pnlQtc"), "0.707");
}

// ---- Typing and the arrow keys

TEST_F(ProjectFrame, UpAndDownSlideTheShownValueByFivePercentAndEditTheModel) {
  choices_.SetUnitIndex("ReVolume", 1, qkVolume);  // litres
  using TGet = std::function<double(const TProject&)>;
  const TGet rear_volume = [](const TProject& p) { return p.Box.Vr; };
  const TGet power = [](const TProject& p) { return p.Signal.P; };
  // Up multiplies the shown value by 1.05 and Down divides by it, and the model takes the rounded
  // text. 50 l gives 52.50 l, so 0.0525 m³. 50/1.05 = 47.619 shows 47.62, so 0.04762 m³. Power 100
  // becomes 105.0, then 110.25 shown as 110.3, then 110.3 × 1.05 = 115.815 shown as 115.8. The
  // model holds exactly 115.8, so each step starts from the rounded text.
  const struct {
    const char* edit;
    TSetUp set_up;
    const char* shown;
    std::vector<std::pair<Qt::Key, const char*>> keys;
    TGet value;
    double expected;
  } cases[] = {
      {"ReVolume", [](TProject& p) { p.Box.Vr = 0.05; }, "50.00", {{Qt::Key_Up, "52.50"}}, rear_volume, 0.0525},
      {"ReVolume", [](TProject& p) { p.Box.Vr = 0.05; }, "50.00", {{Qt::Key_Down, "47.62"}}, rear_volume, 0.04762},
      {"edPower",
       [](TProject& p) { p.Signal.P = 100.0; },
       "100.0",
       {{Qt::Key_Up, "105.0"}, {Qt::Key_Up, "110.3"}, {Qt::Key_Up, "115.8"}},
       power,
       115.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    TProject& project = Show(btVented, c.set_up);
    EXPECT_EQ(Text(c.edit), c.shown);
    for (const auto& [key, shown] : c.keys) {
      QTest::keyClick(Edit(c.edit), key);
      EXPECT_EQ(Text(c.edit), shown);
    }
    EXPECT_NEAR(c.value(project), c.expected, c.expected * 1e-12);
    // Each key is one step and one projectEdited announcement.
    EXPECT_EQ(edits_, static_cast<int>(c.keys.size()));
    EXPECT_TRUE(project.Modified());
  }
  // The voltage follows the slid power.
  EXPECT_NEAR(projects_.back()->Signal.U, std::sqrt(6.0 * 115.8), 1e-9);
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ProjectFrame, AnyKeyPressedInASlidingEditMarksTheProjectModified) {
  TProject& project = Show(btVented);
  const double volume = project.Box.Vr;
  // Left only moves the cursor, yet any key in these edits marks the project modified while Vr
  // stays as it was.
  QTest::keyClick(Edit("ReVolume"), Qt::Key_Left);
  EXPECT_TRUE(project.Modified());
  EXPECT_EQ(project.Box.Vr, volume);
}

TEST_F(ProjectFrame, TwoVoltsIntoEightOhmsShowHalfAWatt) {
  TProject& project = Show(btVented, [](TProject& p) {
    p.Driver.Data.Re = 8.0;
    p.Box.Nd = 1;
  });
  // 2 V squared over 8 Ω is 0.5 W for the one driver set up above, shown as "0.5" while the typed
  // voltage is kept as 2.0.
  TypeOver("edInputVolts", "2");
  EXPECT_EQ(Text("edPower"), "0.5");
  EXPECT_NEAR(project.Signal.P, 0.5, 1e-12);
  EXPECT_EQ(project.Signal.U, 2.0);
  EXPECT_TRUE(project.Modified());
  EXPECT_GE(edits_, 1);
}

TEST_F(ProjectFrame, BadTextInAFieldIsToldOnceWhenCommittedAndLosesNothing) {
  TProject& project = Show(btVented);
  const double volume = project.Box.Vr;
  // Letters: nothing while typing; Enter tells and shows the model's value again.
  TypeOver("ReVolume", "abc");
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
  EXPECT_EQ(project.Box.Vr, volume);
  Commit("ReVolume");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].contains("Can't convert floating point number")) << dialogs_.Messages[0].toStdString();
  // "0.0800" is the model's 0.08 m³ shown again in cubic metres after the refusal.
  EXPECT_EQ(Text("ReVolume"), "0.0800");
  EXPECT_EQ(project.Box.Vr, volume);
  // The start of a number, as it stands while being typed: nothing changes, nothing is told.
  for (const char* start : {"-", "1e", ".", "2.5E-"}) {
    SCOPED_TRACE(start);
    // Pasted, so each start arrives whole, as it stands partway through typing.
    Paste("ReVolume", start);
    EXPECT_EQ(project.Box.Vr, volume);
    EXPECT_EQ(dialogs_.Messages.size(), 1);
  }
  // A number the field cannot take: told on Enter, the model kept.
  dialogs_.Messages.clear();
  TypeOver("ReVolume", "0");
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
  Commit("ReVolume");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].contains("greater than 0")) << dialogs_.Messages[0].toStdString();
  EXPECT_EQ(project.Box.Vr, volume);
  EXPECT_EQ(Text("ReVolume"), "0.0800");
  // An overflowing number is no number.
  dialogs_.Messages.clear();
  Paste("ReVolume", "1e400");
  Commit("ReVolume");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].contains("Can't convert floating point number")) << dialogs_.Messages[0].toStdString();
  EXPECT_EQ(project.Box.Vr, volume);
  // Leaving the field for the next one tells too; the focus going to another window or a
  // menu leaves the text for the user to finish.
  dialogs_.Messages.clear();
  TypeOver("ReVolume", "x1");
  // Losing the focus to another window, to a pop-up or for another reason leaves the text as typed
  // and tells nothing. Only Tab below commits it.
  for (auto reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent away(QEvent::FocusOut, reason);
    QApplication::sendEvent(Edit("ReVolume"), &away);
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
  EXPECT_EQ(Text("ReVolume"), "x1");
  QTest::keyClick(Edit("ReVolume"), Qt::Key_Tab);
  QCoreApplication::processEvents();  // told once the next field has the focus
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_EQ(Text("ReVolume"), "0.0800");
  EXPECT_EQ(project.Box.Vr, volume);
  ExpectOnlyFiniteNumbers();
}

// Typed key by key, "1e400" passes through "1e4" and "1e40", and "1e-320" is a number too
// small to compute with: none of them may stay in the design, which goes back to the value
// it had before the typing when the text is refused.
TEST_F(ProjectFrame, ARefusedTextLeavesTheDesignAsItWasBeforeTheTyping) {
  TProject& project = Show(btVented);
  const double volume = project.Box.Vr;
  const double length = project.Box.RearVent.len;
  // Each text is typed key by key and committed. Each gives exactly one message and leaves Vr and
  // the rear vent length as they were before typing, even though some starts of a text were
  // numbers.
  for (const char* text : {"1e400", "1e40", "1e-320", "0"}) {
    SCOPED_TRACE(text);
    dialogs_.Messages.clear();
    TypeOver("ReVolume", text);
    Commit("ReVolume");
    EXPECT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(project.Box.Vr, volume);
    EXPECT_EQ(project.Box.RearVent.len, length);
    EXPECT_EQ(Text("ReVolume"), "0.0800");
    ExpectOnlyFiniteNumbers();
  }
  // A list's own edit: leaving the diameter list with letters tells too.
  dialogs_.Messages.clear();
  OpenPage("btnVents");
  const double diameter = project.Box.RearVent.dia1;
  const std::string shown = Text("RSDia");
  // "0.2" is taken while typing, then "abc" replaces it. Leaving with Tab tells once and restores
  // the diameter from before "0.2" and its shown text, not 0.2.
  TypeOver(Combo("RSDia")->lineEdit(), "0.2");
  TypeOver(Combo("RSDia")->lineEdit(), "abc");
  QTest::keyClick(Combo("RSDia"), Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_EQ(project.Box.RearVent.dia1, diameter);
  EXPECT_EQ(Text("RSDia"), shown);
}

TEST_F(ProjectFrame, ACountThatIsNoWholeNumberOfAtLeastOneMeansOne) {
  const struct {
    const char* control;
    const char* text;
  } cases[] = {{"sDrivers", "0"}, {"sDrivers", "x"}, {"sDrivers", "2.5"}, {"edNumOfPR", "0"}, {"edNumOfPR", "-3"}};
  // Each case starts from 3 drivers and 3 radiators. The count becomes 1 while typing and marks
  // the project modified. After Return the field itself shows "1".
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.text);
    TProject& project = Show(btPassiveRadiator, [](TProject& p) {
      p.Box.Nd = 3;
      p.Box.Npr = 3;
    });
    // sDrivers is an editable combo box reached through its own line edit, while edNumOfPR is a
    // plain line edit.
    QComboBox* list = frame_.findChild<QComboBox*>(QLatin1String(c.control));
    TypeOver(list ? list->lineEdit() : Edit(c.control), c.text);
    const int count = list ? project.Box.Nd : project.Box.Npr;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(project.Modified());
    // The two branches have different widget types, so the list is cast to QWidget for the
    // ternary.
    QTest::keyClick(list ? static_cast<QWidget*>(list) : Edit(c.control), Qt::Key_Return);
    EXPECT_EQ(Text(c.control), "1");  // once entered, the field shows what the design took
    ExpectOnlyFiniteNumbers();
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ProjectFrame, TheConnectionShownIsTheDriversEvenWhenItCannotChange) {
  TProject& project = Show(btVented, [](TProject& p) {
    p.Driver.Data.numVC = 2;
    p.Driver.Data.VCCon = 1;
    p.Driver.Data.Re = 0.0;
  });
  ASSERT_TRUE(Combo("cbVCConnection")->isEnabled());
  // Item 1 is the other connection, series. With Re at 0.0 the driver keeps VCCon 1, and the list
  // shows Parallel again instead of the item chosen.
  Choose(Combo("cbVCConnection"), 1);
  EXPECT_EQ(Text("cbVCConnection"), "Parallel");
  EXPECT_EQ(project.Driver.Data.VCCon, 1);
}

// ---- Dragging on the box picture

TEST_F(ProjectFrame, ALeftDragStepsTheRearChamberOncePerMouseEventAndMarksModifiedOnRelease) {
  TProject& project = Show(btVented);
  OpenPage("btnBox");
  const double volume = project.Box.Vr, tuning = project.Box.Fr;
  // The edit being typed in loses the focus to the picture, so it shows the drag too.
  Focus(Edit("ReVolume"));
  QWidget* picture = Find("BoxPic");
  // A real press through QTest, so the picture takes the focus from the edit as it would under the
  // mouse.
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_TRUE(picture->hasFocus());
  // While the left button is held, the rear volume and tuning fields show teal as drag targets,
  // and the front volume does not.
  EXPECT_EQ(TextColour("ReVolume"), kTeal);
  EXPECT_EQ(TextColour("ReTune"), kTeal);
  EXPECT_NE(TextColour("FeVolume"), kTeal);

  // Three moves of 10 px to the left are three steps, so Vr becomes Vr × 1.1³ exactly, with the
  // tuning left alone.
  for (int x : {90, 80, 70}) MoveTo({x, 100}, Qt::LeftButton);
  EXPECT_EQ(project.Box.Vr, volume * 1.1 * 1.1 * 1.1);
  EXPECT_EQ(project.Box.Fr, tuning);
  EXPECT_EQ(edits_, 3);  // the plots follow each step
  EXPECT_EQ(project.Box.RearVent.Vb, project.Box.Vr);  // and so do the vents
  EXPECT_EQ(Text("ReVolume"), Val2Str(qkVolume, 0, project.Box.Vr));
  // The plots and fields follow each step, but the project is marked modified only on release.
  EXPECT_FALSE(project.Modified());

  // Two moves of 10 px up multiply Fr by 1.05 each and leave Vr.
  for (int y : {90, 80}) MoveTo({70, y}, Qt::LeftButton);
  EXPECT_EQ(project.Box.Fr, tuning * 1.05 * 1.05);
  EXPECT_EQ(project.Box.Vr, volume * 1.1 * 1.1 * 1.1);
  EXPECT_EQ(Text("ReTune"), Val2Str(qkFrequency, 0, project.Box.Fr));

  // Release marks the project modified, and both fields go back to the frame palette's text
  // colour.
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(70, 80));
  EXPECT_TRUE(project.Modified());
  EXPECT_NE(TextColour("ReVolume"), kTeal);
  EXPECT_NE(TextColour("ReTune"), kTeal);
  EXPECT_EQ(TextColour("ReVolume"), frame_.palette().color(QPalette::Text));
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ProjectFrame, AMoveWithAModifierKeyOrWithoutAButtonChangesNothing) {
  TProject& project = Show(btVented);
  const double volume = project.Box.Vr, tuning = project.Box.Fr;
  // Shift, Control, both buttons held or no button held: none of these moves is taken as a drag
  // step, so nothing changes and nothing is announced.
  Press(Qt::LeftButton, {100, 100});
  MoveTo({90, 90}, Qt::LeftButton, Qt::ShiftModifier);
  MoveTo({80, 80}, Qt::LeftButton, Qt::ControlModifier);
  MoveTo({70, 70}, Qt::LeftButton | Qt::RightButton);
  MoveTo({60, 60}, Qt::NoButton);
  Release(Qt::LeftButton, {60, 60});
  EXPECT_EQ(project.Box.Vr, volume);
  EXPECT_EQ(project.Box.Fr, tuning);
  EXPECT_EQ(edits_, 0);
  EXPECT_FALSE(project.Modified());
}

TEST_F(ProjectFrame, TheRightButtonDragsTheFrontChamberOfTheBandpassAndABCBoxesOnly) {
  // Loops over every box type constant from btClosed to btABC.
  for (int type = btClosed; type <= btABC; ++type) {
    SCOPED_TRACE(type);
    TProject& project = Show(type);
    const TBox before = project.Box;
    const bool front = type == btBandpass4 || type == btBandpass6 || type == btABC;
    // A right press marks the front fields as targets only for the three types with a front
    // chamber.
    Press(Qt::RightButton, {100, 100});
    EXPECT_EQ(TextColour("FeVolume") == kTeal, front);
    EXPECT_EQ(TextColour("FeTune") == kTeal, front);
    EXPECT_NE(TextColour("ReVolume"), kTeal);
    // One diagonal move of 10 px each way gives Vf × 1.1 and Ff × 1.05 for those types. For every
    // type the rear values and the radiator mass stay, and only those three types end up modified.
    MoveTo({90, 90}, Qt::RightButton);
    Release(Qt::RightButton, {90, 90});
    EXPECT_EQ(project.Box.Vf, front ? before.Vf * 1.1 : before.Vf);
    EXPECT_EQ(project.Box.Ff, front ? before.Ff * 1.05 : before.Ff);
    EXPECT_EQ(project.Box.Vr, before.Vr);
    EXPECT_EQ(project.Box.Fr, before.Fr);
    EXPECT_EQ(project.Box.PassiveRadiator.Me, before.PassiveRadiator.Me);
    EXPECT_EQ(project.Modified(), front);
    EXPECT_EQ(edits_ > 0, front);
    EXPECT_NE(TextColour("FeVolume"), kTeal);
  }
}

TEST_F(ProjectFrame, TheLastRearDragTargetCannotBeTurnedOff) {
  TProject& project = Show(btVented);
  // Both rear captions start blue, so a left drag moves both volume and tuning.
  EXPECT_EQ(TextColour("lbVr", QPalette::WindowText), kBlue);
  EXPECT_EQ(TextColour("lbFr", QPalette::WindowText), kBlue);

  Click("lbFr");  // only the volume is dragged now
  EXPECT_EQ(TextColour("lbVr", QPalette::WindowText), kBlue);
  EXPECT_EQ(TextColour("lbFr", QPalette::WindowText), kBlack);
  double volume = project.Box.Vr, tuning = project.Box.Fr;
  Drag(Qt::LeftButton, {100, 100}, {{90, 90}});
  EXPECT_EQ(project.Box.Vr, volume * 1.1);
  EXPECT_EQ(project.Box.Fr, tuning);

  Click("lbVr");  // turns the tuning on again instead of leaving nothing to drag
  EXPECT_EQ(TextColour("lbVr", QPalette::WindowText), kBlue);
  EXPECT_EQ(TextColour("lbFr", QPalette::WindowText), kBlue);
  volume = project.Box.Vr;
  tuning = project.Box.Fr;
  Drag(Qt::LeftButton, {100, 100}, {{90, 90}});
  EXPECT_EQ(project.Box.Vr, volume * 1.1);
  EXPECT_EQ(project.Box.Fr, tuning * 1.05);
}

// ---- Vents

TEST_F(ProjectFrame, ARectangularIntraVentStartsAsASquareOfItsOwnDiameter) {
  TProject& project = Show(btABC, [](TProject& p) {
    p.Box.IntraVent.dia1 = 0.0812345678;  // shown rounded: the model's value is copied
    p.Box.RearVent.dia1 = 0.12;
    p.Box.FrontVent.dia1 = 0.09;
  });
  TVent& vent = project.Box.IntraVent;
  EXPECT_FALSE(VisibleOn("tabVents", "ISDia2"));
  // The click makes the vent rectangular (Shape 2) with dia2 copied from the unrounded dia1, not
  // from its rounded text, and shows the second dimension. The rear vent keeps Shape 1.
  Click("IShape");
  EXPECT_EQ(vent.Shape, 2);
  EXPECT_EQ(vent.dia2, vent.dia1);
  EXPECT_EQ(vent.dia1, 0.0812345678);
  EXPECT_EQ(Text("ISDia2"), Text("ISDia"));
  EXPECT_TRUE(VisibleOn("tabVents", "ISDia2"));
  EXPECT_TRUE(VisibleOn("tabVents", "lblIMul"));
  EXPECT_EQ(project.Box.RearVent.Shape, 1);
  EXPECT_TRUE(project.Modified());
  EXPECT_GE(edits_, 1);

  // A second click goes back to round and hides the second dimension and lblIMul again.
  Click("IShape");
  EXPECT_EQ(vent.Shape, 1);
  EXPECT_FALSE(VisibleOn("tabVents", "ISDia2"));
  EXPECT_FALSE(VisibleOn("tabVents", "lblIMul"));
}

TEST_F(ProjectFrame, TheDiameterPresetsAreWrittenInTheUnitShownAfterAUnitClick) {
  TProject& project = Show(btVented);
  EXPECT_EQ(Combo("RSDia")->itemText(0), "0.047");
  Click("lblRsDia");  // metres → millimetres
  EXPECT_EQ(Text("lblRsDia"), "mm");
  // After the switch to millimetres, both diameter lists hold 47.0 to 140.0 and the shown 0.1 m
  // reads 100.0. The model is unchanged and not modified.
  for (const char* name : {"RSDia", "RSDia2"}) {
    SCOPED_TRACE(name);
    QStringList items;
    for (int i = 0; i < Combo(name)->count(); ++i) items << Combo(name)->itemText(i);
    EXPECT_EQ(items, QStringList({"47.0", "68.0", "82.0", "102.0", "140.0"}));
  }
  EXPECT_EQ(Text("RSDia"), "100.0");
  EXPECT_EQ(project.Box.RearVent.dia1, 0.1);
  EXPECT_FALSE(project.Modified());
  // A preset chosen now is read in the unit it is written in.
  Choose(Combo("RSDia"), 3);
  // Item 3, "102.0" in millimetres, is read as 0.102 m.
  EXPECT_NEAR(project.Box.RearVent.dia1, 0.102, 1e-12);
  EXPECT_TRUE(project.Modified());
}

TEST_F(ProjectFrame, TheEndCorrectionListShowsTheEndsOrTheFilesOwnValue) {
  // The three standard values are shown by the ends they stand for in three items. 0.8505 is taken
  // as two flanged ends, though that item writes 0.850 when chosen. Any other k adds a fourth
  // item, "k = 0.700", and showing never changes k.
  const struct {
    double k;
    const char* shown;
    int items;
  } cases[] = {
      {0.732, "One flanged end", 3}, {0.613, "Two free ends", 3}, {0.8505, "Two flanged ends", 3},
      {0.7, "k = 0.700", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    TProject& project = Show(btVented, [&c](TProject& p) { p.Box.RearVent.k = c.k; });
    EXPECT_EQ(Text("RSEndCorrection"), c.shown);
    EXPECT_EQ(Combo("RSEndCorrection")->count(), c.items);
    EXPECT_EQ(project.Box.RearVent.k, c.k);
  }
  // Choosing the file's own value again keeps it as it is.
  TProject& own = *projects_.back();
  // Choosing the fourth item writes the same 0.7 and leaves the project unmodified.
  Choose(Combo("RSEndCorrection"), 3);
  EXPECT_EQ(own.Box.RearVent.k, 0.7);
  EXPECT_FALSE(own.Modified());
}

TEST_F(ProjectFrame, ChoosingTheEndsSetsTheEndCorrectionAndRetunesThePort) {
  TProject& project = Show(btVented);
  const double length = project.Box.RearVent.len;
  // Item 0 is two free ends, k = 0.613. The port is retuned at once and its length field shows the
  // new length in unit index 0.
  Choose(Combo("RSEndCorrection"), 0);
  EXPECT_EQ(Text("RSEndCorrection"), "Two free ends");
  EXPECT_EQ(project.Box.RearVent.k, 0.613);
  EXPECT_GT(project.Box.RearVent.len, length);  // a smaller end correction needs a longer port
  EXPECT_EQ(Text("eRVentLen"), Val2Str(qkLength, 0, project.Box.RearVent.len));
  EXPECT_TRUE(project.Modified());
  EXPECT_GE(edits_, 1);

  // A file's own end correction stays a choice: choosing it again takes it back.
  TProject& own = Show(btVented, [](TProject& p) { p.Box.RearVent.k = 0.7; });
  QComboBox* ends = Combo("RSEndCorrection");
  // Item 2 writes 0.850. The fourth item stays in the list, so choosing "k = 0.700" goes back to
  // exactly 0.7.
  Choose(ends, 2);
  EXPECT_EQ(own.Box.RearVent.k, 0.850);
  Choose(ends, ends->findText("k = 0.700"));
  EXPECT_EQ(own.Box.RearVent.k, 0.7);
}

TEST_F(ProjectFrame, APortThatWouldNeedANegativeLengthIsShownInTheErrorColour) {
  TProject& fine = Show(btVented);
  ASSERT_GT(fine.Box.RearVent.len, 0.0);
  EXPECT_NE(TextColour("eRVentLen"), kErrorRed);
  EXPECT_TRUE(Find("eRVentLen")->toolTip().isEmpty());

  // The end corrections grow with the radius, the port's air mass with its area: a narrow
  // port in a large chamber would need less than no length for its tuning.
  TProject& impossible = Show(btVented, [](TProject& p) {
    // 0.5 m³ with a 3 cm port: the model holds a negative length for this tuning instead of
    // clamping it.
    p.Box.Vr = 0.5;
    p.Box.RearVent.dia1 = 0.03;
  });
  ASSERT_LT(impossible.Box.RearVent.len, 0.0);
  EXPECT_EQ(TextColour("eRVentLen"), kErrorRed);
  const QString hint = Find("eRVentLen")->toolTip();
  EXPECT_FALSE(hint.isEmpty());
  // A wider port or a smaller chamber would need a longer port: the hint says which way to go.
  EXPECT_TRUE(hint.contains(QLatin1String("too narrow"))) << hint.toStdString();
  ExpectOnlyFiniteNumbers();

  // A wider port in the same chamber can be built again.
  TypeOver(Combo("RSDia")->lineEdit(), "0.2");
  // Typing 0.2 m into the diameter retunes while typing. The length turns positive, the colour
  // goes back to normal and the hint is cleared.
  EXPECT_GT(impossible.Box.RearVent.len, 0.0);
  EXPECT_NE(TextColour("eRVentLen"), kErrorRed);
  EXPECT_TRUE(Find("eRVentLen")->toolTip().isEmpty());
}

// A window closed while an edit has the focus: the edit reports "editing finished" as it is
// destroyed, and the frame must not act on it any more (it once ran the handler on its own
// freed members). Bad text in the edit would otherwise be told.
TEST_F(ProjectFrame, ClosingTheWindowWhileAnEditIsTypedInDoesNothingMore) {
  TProject& project = Show(btVented);
  const double volume = project.Box.Vr;
  auto window = std::make_unique<QWidget>();
  // A second frame owned by its own window. Destroying the window destroys the frame while its
  // focused edit still holds bad text.
  auto* frame = new TframeProject(settings_, dialogs_, window.get());
  window->show();
  frame->ShowProject(&project);
  frame->findChild<QToolButton*>(QStringLiteral("btnBox"))->click();
  auto* edit = frame->findChild<QLineEdit*>(QStringLiteral("ReVolume"));
  TypeOver(edit, "abc");
  // The window goes while "abc" is uncommitted in the focused edit. No message may appear, and Vr
  // stays as it was.
  window.reset();
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  EXPECT_EQ(project.Box.Vr, volume);
}

// ---- Loss pop-ups and the value editor

TEST_F(ProjectFrame, BothInterchamberItemsEditTheSameLeakInOneEditorAtATime) {
  TProject& project = Show(btABC);
  Find<QToolButton>("btnRAdv")->click();
  EXPECT_TRUE(Find<QMenu>("RMenu")->isVisible());
  // The items show the current values with three decimals: Qiclfr 100 and Qlr 10.
  EXPECT_EQ(MenuItem("RMenu", "miQiclfr")->text(), "100.000");
  EXPECT_EQ(MenuItem("RMenu", "miQlr")->text(), "10.000");
  Find<QMenu>("RMenu")->hide();
  // Triggering the item opens a value editor titled for the interchamber leak.
  MenuItem("RMenu", "miQiclfr")->trigger();
  QPointer<QDialog> rear = ValueEditor();
  ASSERT_TRUE(rear);
  EXPECT_EQ(rear->windowTitle(), "Qicl [interchamber]");
  // Typing 55 writes Qiclfr at once and marks the project modified.
  TypeOver(ValueEditorEdit(), "55");
  EXPECT_EQ(project.Box.Qiclfr, 55.0);
  EXPECT_GE(edits_, 1);
  EXPECT_TRUE(project.Modified());

  // The front menu's interchamber item edits the same Qiclfr and reads 55.000. Opening it closes
  // the rear value editor, so only one value editor exists.
  PickLoss("btnFAdv", "FMenu", "miQiclff");
  EXPECT_EQ(MenuItem("FMenu", "miQiclff")->text(), "55.000");
  EXPECT_TRUE(rear.isNull());
  EXPECT_EQ(frame_.findChildren<QDialog*>(QStringLiteral("frmValueEditor")).size(), 1);
  QPointer<QDialog> front = ValueEditor();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->windowTitle(), "Qicl [interchamber]");
  EXPECT_EQ(ValueEditorEdit()->text(), "55.000");
  TypeOver(ValueEditorEdit(), "7");
  EXPECT_EQ(project.Box.Qiclfr, 7.0);

  // The editor refers into the project shown: showing another one closes it.
  TProject& other = Show(btABC);
  // Called only to flush deferred deletes before the pointer is checked.
  ValueEditor();
  EXPECT_TRUE(front.isNull());
  // So does closing the project shown.
  PickLoss("btnRAdv", "RMenu", "miQlr");
  QPointer<QDialog> closing = ValueEditor();
  ASSERT_TRUE(closing);
  // Closing the shown project closes its value editor, and the frame then shows no project.
  emit notifier_.projectClosing(&other);
  ValueEditor();
  EXPECT_TRUE(closing.isNull());
  EXPECT_EQ(frame_.Project(), nullptr);
}

// ---- Every change Save would write marks the project modified

TEST_F(ProjectFrame, EveryChangeThatSaveWritesMarksTheProjectModified) {
  // Each case shows an unmodified project, applies one change the user can make, and checks both
  // the changed model value and the Modified flag.
  const struct {
    const char* name;
    int type;
    TSetUp set_up;
    std::function<void()> change;
    std::function<bool(const TProject&)> changed;
  } cases[] = {
      {"option check box", btVented, {}, [this] { Find<QCheckBox>("chkTLPorts")->click(); },
       [](const TProject& p) { return p.Options.TLPorts; }},
      {"voice-coil connection", btVented,
       [](TProject& p) {
         // Two coils in parallel. Choosing item 1 switches to series, and the check expects VCCon
         // 2 and Re 24.0.
         p.Driver.Data.numVC = 2;
         p.Driver.Data.VCCon = 1;
       },
       [this] { Choose(Combo("cbVCConnection"), 1); },
       [](const TProject& p) { return p.Driver.Data.VCCon == 2 && p.Driver.Data.Re == 24.0; }},
      {"placement", btVented, {}, [this] { Find<QRadioButton>("rbIsoBarik")->click(); },
       [](const TProject& p) { return p.Box.Isobarik; }},
      {"filter unchecked", btVented,
       [](TProject& p) {
         p.Filters.push_back(CreateFilter(ftLowpass));
         p.Filters.push_back(CreateFilter(ftHighpass));
       },
       [this] { Find<QListWidget>("lstEQS")->item(1)->setCheckState(Qt::Unchecked); },
       [](const TProject& p) { return p.Filters[0]->FEnabled && !p.Filters[1]->FEnabled; }},
      {"filter deleted", btVented,
       [](TProject& p) {
         p.Filters.push_back(CreateFilter(ftLowpass));
         p.Filters.push_back(CreateFilter(ftHighpass));
       },
       [this] {
         // Deleting row 1 removes the highpass and leaves the lowpass.
         Find<QListWidget>("lstEQS")->setCurrentRow(1);
         Find<QAbstractButton>("btnDelEq")->click();
       },
       [](const TProject& p) { return p.Filters.size() == 1 && p.Filters[0]->FFilterType == ftLowpass; }},
      {"vent shape", btVented, {}, [this] { Click("RShape"); },
       [](const TProject& p) { return p.Box.RearVent.Shape == 2; }},
      {"drag", btVented, {}, [this] { Drag(Qt::LeftButton, {100, 100}, {{90, 100}}); },
       [](const TProject& p) { return p.Box.Vr == 0.08 * 1.1; }},
      {"loss pop-up", btVented, {},
       [this] {
         PickLoss("btnRAdv", "RMenu", "miQlr");
         TypeOver(ValueEditorEdit(), "12");
       },
       [](const TProject& p) { return p.Box.Qlr == 12.0; }},
      {"end correction", btVented, {}, [this] { Choose(Combo("RSEndCorrection"), 2); },
       [](const TProject& p) { return p.Box.RearVent.k == 0.850; }},
      {"description", btVented, {},
       [this] {
         auto* memo = Find<QPlainTextEdit>("memoDescription");
         memo->setFocus();
         // Return in the description is stored as "\r\n" between the lines, giving "a\r\nb".
         QTest::keyClicks(memo, "a");
         QTest::keyClick(memo, Qt::Key_Return);
         QTest::keyClicks(memo, "b");
       },
       [](const TProject& p) { return p.ProjectInfo.Description == "a\r\nb"; }},
      {"colour", btVented, {},
       [this] {
         // The scripted colour dialog answers the next request with this colour. The stored value
         // 0x00563412 holds red 0x12 in the low byte and blue 0x56 above green, the reverse of the
         // order given to QColor.
         dialogs_.Colors.push_back(QColor(0x12, 0x34, 0x56));
         Click("colorPanel");
       },
       [](const TProject& p) { return p.Color == 0x00563412; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProject& project = Show(c.type, c.set_up);
    ASSERT_FALSE(project.Modified());
    c.change();
    EXPECT_TRUE(c.changed(project));
    EXPECT_TRUE(project.Modified());
  }
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
  // The queued colour must have been used, and no case may raise a message.
  EXPECT_TRUE(dialogs_.Colors.empty());
}

// ---- Unit labels

TEST_F(ProjectFrame, AUnitLabelClickShowsTheNextUnitAndKeepsTheModel) {
  TProject& project = Show(btVented);
  EXPECT_EQ(Text("ReVolume"), "0.0800");
  // The click moves to the next unit, litres: 80.00 shows, index 1 is stored, and Vr and the
  // Modified flag stay as they were.
  Click("lblReVolume");
  EXPECT_EQ(Text("lblReVolume"), "l");
  EXPECT_EQ(Text("ReVolume"), "80.00");
  EXPECT_EQ(choices_.GetUnitIndex("ReVolume"), 1);
  EXPECT_EQ(project.Box.Vr, 0.08);
  EXPECT_FALSE(project.Modified());
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
  // Round the units and back: the field shows the model's value, not one rounded on the way.
  project.Box.Vr = 0.0123456;
  frame_.UpdateVents();
  // UnitCount clicks go round every volume unit back to litres. 0.0123456 m³ shows as 12.35 l,
  // worked from the model and not from a text rounded in another unit.
  for (int unit = 1; unit < UnitCount(qkVolume) + 1; ++unit) Click("lblReVolume");
  EXPECT_EQ(Text("lblReVolume"), "l");
  EXPECT_EQ(Text("ReVolume"), "12.35");
  EXPECT_EQ(project.Box.Vr, 0.0123456);
  // Once the project is no longer shown, a click reaches nothing of it.
  frame_.ShowProject(nullptr);
  projects_.clear();
  Click("lblReVolume");
  // With no project shown, the click changes no stored choice either: the index stays 1.
  EXPECT_EQ(choices_.GetUnitIndex("ReVolume"), 1);
}

TEST_F(ProjectFrame, AUnitChoiceThatCannotBeStoredIsReported) {
  Show(btVented);
  // Deleting the choice file and putting a folder in its place makes writing it fail. The one
  // message starts with the file's path, and the field keeps its unit.
  const std::string file = settings_.UnitChoiceFileName();
  QFile::remove(QString::fromStdString(file));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(file)));  // a folder where the file should be
  Click("lblReVolume");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(file))) << dialogs_.Messages[0].toStdString();
  EXPECT_EQ(Text("ReVolume"), "0.0800");
}

// ---- Layout and accessibility

TEST_F(ProjectFrame, FitsThePanelAndNamesEveryInputForScreenReaders) {
  // ABC shows both chambers and every vent panel. The frame's minimum height must still fit the
  // fixture's window height of 214.
  Show(btABC);
  EXPECT_LE(frame_.minimumSizeHint().height(), 214);
  const auto captions = frame_.findChildren<QLabel*>();
  const auto has_buddy = [&](const QWidget* control) {
    return std::any_of(captions.begin(), captions.end(), [&](const QLabel* label) { return label->buddy() == control; });
  };
  const auto check = [&](const QWidget* control, const QString& text) {
    // An input counts as named by an accessible name, by a buddy label, or by its own text (for
    // check boxes and radio buttons).
    EXPECT_TRUE(!control->accessibleName().isEmpty() || has_buddy(control) || !text.isEmpty())
        << control->objectName().toStdString();
  };
  for (const QLineEdit* edit : frame_.findChildren<QLineEdit*>())
    if (!qobject_cast<const QComboBox*>(edit->parentWidget())) check(edit, QString());  // a list's own edit is the list
  for (const QComboBox* list : frame_.findChildren<QComboBox*>()) check(list, QString());
  for (const QListWidget* list : frame_.findChildren<QListWidget*>()) check(list, QString());
  for (const QPlainTextEdit* memo : frame_.findChildren<QPlainTextEdit*>()) check(memo, QString());
  for (const QCheckBox* box : frame_.findChildren<QCheckBox*>()) check(box, box->text());
  for (const QRadioButton* button : frame_.findChildren<QRadioButton*>()) check(button, button->text());
}

// ---- Undo and redo: every kind of change is one step back to what Save wrote before

// Every design change of the frame as one step of an undo history.
class UndoSteps : public ProjectFrame {
protected:
  // Each design change of the frame now goes to this history.
  UndoSteps() { frame_.SetUndoHistory(&history_); }
  // Members of the derived class are destroyed before the base's frame_, so the frame is detached
  // before history_ goes.
  ~UndoSteps() override { frame_.SetUndoHistory(nullptr); }

  // A design of the box type, changed by `set_up`, opened unmodified into the manager and shown.
  TProject& Open(int box_type, const TSetUp& set_up = {}) {
    auto design = test::Design(box_type);
    if (set_up) set_up(*design);
    // The manager takes ownership and returns the project it holds.
    TProject* project = manager_.AdoptProject(std::move(design));
    // The announcement is what these tests rely on for the project to be shown and to get its own
    // undo stack.
    emit notifier_.projectListChanged();
    return *project;
  }
  // What a save writes of the project, at a fixed time, without touching the project itself.
  std::string Saved(const TProject& project) const {
    // A fixed clock, so two saves of the same design give the same text.
    const test::TFixedNowScope now(46000.25);
    TProject copy(nullptr, project.Environment());
    // The copy shares the project's environment, and only the copy is saved.
    copy.Assign(project);
    const std::string path = folder_.File("saved.bpr");
    SaveProjectToFile(path, copy, TSaveMode::Replace);
    return test::ReadFile(path);
  }
  // Dereferences the stack without a check, so it is called only for projects the history tracks.
  QUndoStack& Stack(const TProject& project) const { return *history_.Stack(&project); }
  void Undo() { history_.UndoAction()->trigger(); }
  void Redo() { history_.RedoAction()->trigger(); }
  TfrmFilterEditor* FilterEditor() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window_.findChild<TfrmFilterEditor*>();
  }
  // A lowpass and a disabled parametric equaliser, both calculated.
  static void TwoFilters(TProject& project) {
    project.Filters.push_back(CreateFilter(ftLowpass));
    project.Filters.push_back(CreateFilter(ftParametricEQ));
    project.Filters[1]->FEnabled = false;
    for (const auto& filter : project.Filters) filter->Calculate();
  }

  test::TTempFolder folder_;
  // The history follows the manager's projects through the notifier, and keeps one stack per
  // project in a group.
  TUndoHistory history_{manager_, notifier_, nullptr};
};

TEST_F(UndoSteps, EveryKindOfChangeIsOneStepBackToWhatWasSavedAndForwardAgain) {
  // The Undo text names the change with the old and new values in the shown unit. A null step
  // leaves the text unchecked.
  const struct {
    const char* name;
    int type;
    TSetUp set_up;
    std::function<void()> change;
    const char* step;  // the Undo command's text
  } cases[] = {
      {"typed value", btVented, {},
       [this] {
         // Typing and Return: one step from 0.0800 m³ to 0.1250 m³.
         TypeOver(Edit("ReVolume"), "0.125");
         QTest::keyClick(Edit("ReVolume"), Qt::Key_Return);
       },
       "Undo rear volume 0.0800 m^3 \u2192 0.1250 m^3"},
      {"arrow steps", btVented, {},
       [this] {
         Focus(Edit("ReTune"));
         // Three Up presses in a row still make a single step, since the loop below expects a
         // count of 1.
         for (int i = 0; i < 3; ++i) QTest::keyClick(Edit("ReTune"), Qt::Key_Up);
       },
       nullptr},
      {"drag", btVented, {}, [this] { Drag(Qt::LeftButton, {100, 100}, {{95, 100}, {90, 100}, {80, 100}}); },
       "Undo drag on the box picture"},
      {"loss pop-up", btVented, {},
       [this] {
         PickLoss("btnRAdv", "RMenu", "miQlr");
         TypeOver(ValueEditorEdit(), "12.5");
       },
       "Undo Ql [rear] 10.000 \u2192 12.500"},
      {"vent shape", btVented, {}, [this] { Click("RShape"); }, "Undo rear vent shape"},
      {"end correction", btVented, {}, [this] { Choose(Combo("RSEndCorrection"), 2); }, nullptr},
      {"vent number", btVented, {}, [this] { Choose(Combo("RSVents"), 1); }, nullptr},
      {"number of drivers", btVented, {},
       [this] { TypeOver(Find<QComboBox>("sDrivers")->lineEdit(), "3"); }, "Undo Drivers 1 \u2192 3"},
      {"placement", btVented, {}, [this] { Find<QRadioButton>("rbIsoBarik")->click(); }, nullptr},
      {"voice-coil connection", btVented,
       [](TProject& p) {
         p.Driver.Data.numVC = 2;
         p.Driver.Data.VCCon = 1;
       },
       [this] { Choose(Combo("cbVCConnection"), 1); }, nullptr},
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
         // Three gain texts typed while the editor is open, then Close: one step for the whole
         // live edit.
         for (const char* text : {"-3", "-4.5", "7.5"}) {
           gain->selectAll();
           QTest::keyClicks(gain, QString::fromLatin1(text));
         }
         FilterEditor()->close();
       },
       "Undo modify filter Parametric EQ"},
  };
  // Each case opens an unmodified project and records its saved text and an exact snapshot before
  // and after the change. Undo must restore both exactly, clear Modified and leave nothing to
  // undo. Redo must bring back the after state and Modified.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProject& project = Open(c.type, c.set_up);
    const std::string before = Saved(project);
    const TDesignSnapshot exact_before(project);
    c.change();
    // Queued work from the change runs before the stack is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(Stack(project).count(), 1);
    EXPECT_TRUE(project.Modified());
    const std::string after = Saved(project);
    const TDesignSnapshot exact_after(project);
    EXPECT_NE(after, before);
    // Only cases with step text check the Undo action's text.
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
  // Undo goes back to 0.1, and the edit shows it as "0.1000".
  EXPECT_EQ(project.Box.Vr, 0.1);
  EXPECT_EQ(Edit("ReVolume")->text(), "0.1000");
  // Typing after an undo drops the step that could be redone and makes a new one, so the count
  // stays 2 and the index is 2.
  QTest::keyClicks(Edit("ReVolume"), "5");
  EXPECT_EQ(Stack(project).count(), 2);
  EXPECT_EQ(Stack(project).index(), 2);
  Undo();
  Undo();
  // Two undos go back to the opened 0.08.
  EXPECT_EQ(project.Box.Vr, 0.08);
  EXPECT_EQ(project.Box.RearVent.Vb, 0.08);  // the vents follow the chambers again
  EXPECT_FALSE(project.Modified());
}

TEST_F(UndoSteps, TypingBackToTheStartLeavesNoStep) {
  TProject& project = Open(btVented);
  // 0.09 and then 0.08, the opened value again: committing a value equal to the start leaves no
  // step.
  TypeOver(Edit("ReVolume"), "0.09");
  TypeOver(Edit("ReVolume"), "0.08");
  QTest::keyClick(Edit("ReVolume"), Qt::Key_Return);
  EXPECT_EQ(Stack(project).count(), 0);
  EXPECT_FALSE(history_.UndoAction()->isEnabled());
}

TEST_F(UndoSteps, AfterASaveUndoMarksModifiedAndRedoBackToTheSavedStateClearsIt) {
  TProject& project = Open(btVented);
  // Two steps before the save.
  Find<QCheckBox>("chkTLPorts")->click();
  Find<QRadioButton>("rbIsoBarik")->click();
  SaveProjectToFile(folder_.File("saved.bpr"), project);
  // The announcement makes the current stack index the saved state.
  emit notifier_.projectSaved(&project);
  EXPECT_FALSE(project.Modified());
  // Undo moves away from the saved state, so the project is modified. Redo back to it clears the
  // flag again.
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
  // The disabled equaliser's saved text before deletion.
  const std::string deleted = project.Filters[1]->SaveToString();
  Find<QListWidget>("lstEQS")->setCurrentRow(1);
  Find<QPushButton>("btnDelEq")->click();
  ASSERT_EQ(project.Filters.size(), 2u);
  // Undo puts the filter back at index 1, disabled, with the same saved text. Its list row is
  // unchecked.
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
  // Typing "7" into the gain is a live step on the project.
  QTest::keyClicks(gain, "7");
  ASSERT_EQ(Stack(project).count(), 1);
  Undo();  // the editor would point at a filter that is replaced
  // The editor is destroyed through deleteLater, so deferred deletes are flushed before the
  // pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull());
  EXPECT_FALSE(project.Filters[1]->FEnabled);

  // The same for a value editor: 20 typed, then Undo closes it and Qlr is back at 10.
  PickLoss("btnRAdv", "RMenu", "miQlr");
  QPointer<QDialog> value_editor = ValueEditor();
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
  // The newly opened project is the active one, with an empty stack.
  TProject& second = Open(btClosed);
  EXPECT_FALSE(history_.UndoAction()->isEnabled());  // the active project has no step yet
  // Undo acts only on the active project: the second loses TLPorts while the first keeps 0.1.
  Find<QCheckBox>("chkTLPorts")->click();
  Undo();
  EXPECT_FALSE(second.Options.TLPorts);
  EXPECT_EQ(first.Box.Vr, 0.1);
  // Making the first project active again gives the Undo action its step.
  manager_.SetActiveProject(&first);
  emit notifier_.activeProjectChanged();
  EXPECT_EQ(history_.UndoAction()->text().toStdString(), "Undo rear volume 0.0800 m^3 \u2192 0.1000 m^3");
  Undo();
  EXPECT_EQ(first.Box.Vr, 0.08);
  EXPECT_EQ(Edit("ReVolume")->text(), "0.0800");

  // Closing and removing the first project removes its stack, leaving one in the group.
  emit notifier_.projectClosing(&first);
  manager_.RemoveProject(&first);
  emit notifier_.projectListChanged();
  EXPECT_EQ(history_.Stack(&first), nullptr);
  EXPECT_EQ(history_.Group().stacks().size(), 1);
  // The redo that stays enabled is for the second project's undone step.
  EXPECT_TRUE(history_.RedoAction()->isEnabled());  // the other project's undone step
}

TEST_F(UndoSteps, ANewProjectStaysModifiedWhenAllItsStepsAreUndone) {
  auto design = test::Design(btVented);
  TProject* project = manager_.AdoptProject(std::move(design));
  project->SetModified(true);  // as the wizard and Copy leave it: never saved
  emit notifier_.projectListChanged();
  Find<QCheckBox>("chkTLPorts")->click();
  // Undoing the only step returns to a state that was never saved, so the project stays modified.
  Undo();
  EXPECT_TRUE(project->Modified());
}

}  // namespace
}  // namespace bextor
