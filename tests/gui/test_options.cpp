// The options dialog driven as a user drives it: typing and leaving the environment edits,
// the unit and scale labels, the colour chooser, the reset of the units, OK with values it
// refuses or stores (and saves), Cancel and Esc; and the main window's command.

#include "gui/form_options.h"

#include "enclosure/BoxTypes.h"
#include "gui/ChangeNotifier.h"
#include "gui/ClickableLabel.h"
#include "gui/ColourPanel.h"
#include "gui/form_main.h"
#include "gui/frame_plot.h"
#include "gui/frame_project.h"
#include "persistence/DBHandler.h"
#include "project/Project.h"
#include "project/VersionInfo.h"
#include "settings/NumberText.h"
#include "settings/OptionsFields.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/MainWindowGlobals.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

// Unit indices used below.
constexpr int kKelvin = 0, kCelsius = 1, kMillimetre = 1, kCentimetre = 2, kCubicMetre = 0, kLitre = 1;
// Plot type index given to the plot frame, so its UnitCaption reports the cone excursion unit and
// scale.
constexpr int kExcursionPlot = 5;

using test::Settle;

// The metric defaults as the program delivers them, for the controls these tests look at.
std::string MetricDefaults() {
  // One encoded unit-choice record per control, concatenated. It is the metric defaults file's
  // content, and also the prefix the reset test expects at the start of the unit-choice file.
  return EncodeUnitChoiceRecord("edTemperature", qkTemperature, kCelsius) +
         EncodeUnitChoiceRecord("edExcursionStart", qkLength, kMillimetre) +
         EncodeUnitChoiceRecord("edExcursionEnd", qkLength, kMillimetre) +
         EncodeUnitChoiceRecord("ReVolume", qkVolume, kLitre);
}

// The shared folder, delivering the metric defaults.
std::string Delivering(const test::TTempFolder& shared) {
  // Runs inside settings_'s initialiser, so the defaults file exists in the shared folder before
  // TSettings reads that folder.
  WriteFile(shared.File("unitindex_default_metric.dat"), MetricDefaults());
  return shared.Path();
}

// The dialog with the two views that follow the settings: the plot (on the excursion plot)
// and the editing frame showing a vented design.
class Options : public ::testing::Test {
protected:
  // Connects the plot and the frame to the notifier so the dialog's changes reach them. It puts
  // the plot on the excursion plot and lets the frame show a vented design. The Choose calls pin
  // temperature to Celsius and both excursion edits to millimetres, so every test starts from
  // these units.
  Options() {
    plot_.SetNotifier(notifier_);
    plot_.SetPlotType(kExcursionPlot);
    frame_.SetNotifier(notifier_, manager_);
    frame_.ShowProject(project_.get());
    window_.resize(600, 400);
    window_.show();
    Choose("edTemperature", qkTemperature, kCelsius);
    Choose("edExcursionStart", qkLength, kMillimetre);
    Choose("edExcursionEnd", qkLength, kMillimetre);
  }
  // options_ is created with new and window_ as its parent. Deleting it here, before the members
  // are destroyed, removes it from window_ before window_ goes away.
  ~Options() override { delete options_; }

  void Choose(const char* control, int kind, int unit) {
    // Writes the unit index for a control and its quantity kind into the unit-choice file that the
    // dialog and the frame read.
    TUnitChoices(settings_.UnitChoiceFileName()).SetUnitIndex(control, unit, kind);
  }
  void Open() {
    // Activating the dialog gives its widgets keyboard focus, which the Tab, Return and Esc tests
    // and the focus checks need. Settle then processes the pending events.
    options_->ShowOptions();
    QApplication::setActiveWindow(options_);
    Settle();
  }
  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = options_->findChild<T*>(QLatin1String(name));
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  // Reads the "text" property, so labels, edits, buttons and panels are compared alike.
  QString Text(const char* name) const { return Find<QWidget>(name)->property("text").toString(); }
  // Switches to the tab holding the widget; a click on a widget of a hidden tab would not reach
  // it.
  void ShowPageOf(QWidget* widget) const {
    auto* pages = Find<QTabWidget>("pcOptions");
    for (int i = 0; i < pages->count(); ++i)
      if (pages->widget(i)->isAncestorOf(widget)) pages->setCurrentIndex(i);
  }
  // Clicks into the edit, selects what it shows and types `text` over it.
  void TypeOver(const char* name, const QString& text) const {
    // Deletes the selection before typing, so `text` replaces the old value instead of being
    // appended. The edit keeps focus, so its range check runs only when focus leaves or OK is
    // pressed.
    QLineEdit* edit = Edit(name);
    ShowPageOf(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Leaves the focused control with Tab; the check of the edit left follows.
  static void Tab() {
    // Sends Tab to whichever widget has focus, which after TypeOver is the edit just typed into.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
  }
  void Click(const char* name) const {
    QWidget* widget = Find(name);
    ShowPageOf(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
    Settle();
  }
  // Button2 is OK, Button1 is Cancel and Button3 is the reset to metric, as their captions in the
  // first test show.
  void ClickOk() const { Click("Button2"); }
  bool IsOpen() const { return options_->isVisible(); }

  test::TTempFolder documents_, shared_;
  test::TDecimalSeparatorScope separator_{'.'};
  // Delivering runs when settings_ is built, after shared_ exists.
  TSettings settings_{documents_.Path(), Delivering(shared_)};
  TProjectManager manager_{settings_};
  test::TScriptedDialogs dialogs_;
  TChangeNotifier notifier_;
  TframePlotWindow plot_{settings_, manager_, dialogs_};
  TframeProject frame_{settings_, dialogs_};
  std::unique_ptr<TProject> project_ = test::Design(btVented);
  QWidget window_;
  // Built last because it takes settings_, dialogs_ and notifier_; window_ is its parent.
  TfrmOptions* options_ = new TfrmOptions(settings_, dialogs_, notifier_, &window_);
};

TEST_F(Options, OpensOnTheGeneralTabWithEverySettingInItsUnit) {
  settings_.UserName = "Tester";
  // 255 must show as QColor(255, 0, 0), so the stored integer keeps red in its lowest byte.
  settings_.Plot.Colors.LineXmax = 255;
  Open();
  // Opening goes through the modal path exactly once.
  EXPECT_EQ(dialogs_.ModalWindows, QStringList{"frmOptions"});
  auto* pages = Find<QTabWidget>("pcOptions");
  EXPECT_EQ(pages->currentWidget()->objectName(), "tabGeneral");
  EXPECT_EQ(pages->tabText(0), "General");
  EXPECT_EQ(pages->tabText(1), "Plot Window");
  EXPECT_EQ(Text("edUserName"), "Tester");
  const struct {
    const char* control;
    const char* text;
  } shown[] = {
      {"edTemperature", "20.00"}, {"lblTemp", "°C"},        {"edHumidy", "30.0000"},     {"lblHumidy", "%"},
      {"edAirPressure", "101325.0"}, {"lblAirPressure", "Pa"}, {"lblAirSpeed", "m/s"},
      {"edFreqStart", "10"},      {"edFreqEnd", "500"},     {"edGainStart", "-30"},      {"edGainEnd", "6"},
      {"edEQtfmagmin", "-40"},    {"edEQtfmagmax", "20"},   {"edGainPhaseStart", "-180"}, {"edSPLEnd", "120"},
      {"edExcursionStart", "0.0"}, {"edExcursionEnd", "30.0"}, {"lblConeExcursion", "mm"},
      {"lblExcursionScale", "peak"}, {"edImpedancePhaseStart", "-90"}, {"edDelayEnd", "40"},
      {"edMaxPowerEnd", "500"},   {"edVelocityEnd", "20.00"}, {"lblVelocity", "m/s"}, {"lblVelocityScale", "peak"},
      {"lblFreqStartUnit", "Hz"}, {"lblImpedanceStartUnit", "ohm"}, {"Button3", "Reset to Metric (l, mm, ...)"},
      {"Button2", "OK"},          {"Button1", "Cancel"},
  };
  for (const auto& s : shown) EXPECT_EQ(Text(s.control), QString::fromUtf8(s.text)) << s.control;
  // The air speed panel equals PreviewSoundVelocity at 293.15 K, 101325 Pa and a humidity of 0.3,
  // formatted in unit 0. These are the defaults the edits show as 20.00 °C, 30.0000 % and 101325.0
  // Pa.
  EXPECT_EQ(Text("pnlAirspeed").toStdString(), Val2Str(qkVelocity, 0, *PreviewSoundVelocity(293.15, 101325.0, 0.3)));
  EXPECT_EQ(Find<TColourPanel>("colorXmaxLine")->Colour(), QColor(255, 0, 0));
  EXPECT_EQ(Find<TColourPanel>("colorBack")->Colour(), QColor(255, 255, 255));
  EXPECT_EQ(Find<TColourPanel>("color3dB")->Colour(), QColor(127, 127, 127));
  EXPECT_EQ(Find<TColourPanel>("color0dB")->toolTip(), "Click to change color");
  EXPECT_EQ(Find<TColourPanel>("color0dB")->Caption(), "Change");
  EXPECT_EQ(Find("Button2")->toolTip(), "'OK' accept changes");
  EXPECT_EQ(Find("Button1")->toolTip(), "'Cancel' rejects changes");
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(Options, EveryInputHasAnAccessibleNameAndTheTabOrderFollowsTheReading) {
  Open();
  // Every edit needs an accessible name, and the five named edits also need a label whose buddy
  // they are.
  for (QLineEdit* edit : options_->findChildren<QLineEdit*>()) EXPECT_FALSE(edit->accessibleName().isEmpty()) << edit->objectName().toStdString();
  for (const char* name : {"edUserName", "edTemperature", "edHumidy", "edAirPressure", "edFreqStart"}) {
    bool has_buddy = false;
    for (const QLabel* label : options_->findChildren<QLabel*>()) has_buddy = has_buddy || label->buddy() == Find(name);
    EXPECT_TRUE(has_buddy) << name;
  }
  EXPECT_EQ(Edit("edGainEnd")->accessibleName(), "Transfer func. magn., End");
  const QStringList expected = {"edUserName", "edTemperature", "edHumidy", "edAirPressure", "Button3",
                                "edFreqStart", "edFreqEnd", "edGainStart", "edGainEnd", "edEQtfmagmin",
                                "edEQtfmagmax", "edGainPhaseStart", "edGainPhaseEnd", "edSPLStart", "edSPLEnd",
                                "edExcursionStart", "edExcursionEnd", "edImpedanceStart", "edImpedanceEnd",
                                "edImpedancePhaseStart", "edImpedancePhaseEnd", "edDelayStart", "edDelayEnd",
                                "edMaxPowerStart", "edMaxPowerEnd", "edVelocityStart", "edVelocityEnd", "Button2",
                                "Button1"};
  QStringList order;
  QWidget* widget = Find("pcOptions");
  // Follows the focus chain from the tab widget until it returns there. It keeps only edits and
  // push buttons, which gives the order Tab visits them in.
  do {
    widget = widget->nextInFocusChain();
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPushButton*>(widget)) order << widget->objectName();
  } while (widget != Find("pcOptions"));
  EXPECT_EQ(order, expected);
}

TEST_F(Options, LeavingTheTemperatureOrHumidityChecksItsRangeAndKeepsTheFocusThere) {
  const struct {
    const char* edit;
    const char* text;
    // -110 °C is 163.15 K, below the 174 K floor, and -300 °C is below absolute zero. 120 % and
    // 150 % humidity exceed 100; "tepid" fails conversion.
    const char* message;  // none for a value taken
  } cases[] = {
      {"edTemperature", "20", nullptr},
      {"edTemperature", "-110", "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", "-300", "Temperature must have a value between 174 and 373 kelvins!"},
      {"edTemperature", "tepid", "Temperature: Can't convert floating point number"},
      {"edHumidy", "50", nullptr},
      {"edHumidy", "120", "Relative humidity must have an value between 0 and 100!"},
      {"edHumidy", "150", "Relative humidity must have an value between 0 and 100!"},
  };
  Open();
  for (const auto& c : cases) {
    dialogs_.Messages.clear();
    TypeOver(c.edit, QString::fromLatin1(c.text));
    Tab();
    if (c.message) {
      EXPECT_EQ(dialogs_.Messages, QStringList{c.message}) << c.text;
      // On refusal the focus stays in the edit and its text is selected, so the user can type over
      // it at once.
      EXPECT_EQ(QApplication::focusWidget(), Edit(c.edit)) << c.text;
      EXPECT_EQ(Edit(c.edit)->selectedText(), c.text);
      Edit(c.edit)->setText(QStringLiteral("20"));  // taken when the next case leaves it
    } else {
      EXPECT_TRUE(dialogs_.Messages.isEmpty()) << c.text << ": " << dialogs_.Messages.join("\n").toStdString();
      EXPECT_NE(QApplication::focusWidget(), Edit(c.edit)) << c.text;
    }
  }
  // 293.15 K is 20 °C. Values are checked on leaving an edit but stored only by OK.
  EXPECT_EQ(settings_.Environment.Temperature, 293.15);  // nothing stored before OK
}

TEST_F(Options, OkRepeatsTheEnvironmentChecksWhenEnterReachesItFromTheEdit) {
  Open();
  for (const auto& [edit, text, message] :
       {std::tuple{"edTemperature", "-110", "Temperature must have a value between 174 and 373 kelvins!"},
        std::tuple{"edHumidy", "120", "Relative humidity must have an value between 0 and 100!"}}) {
    dialogs_.Messages.clear();
    TypeOver(edit, QString::fromLatin1(text));
    // Return in the edit reaches OK, which repeats the range check before storing anything.
    QTest::keyClick(Edit(edit), Qt::Key_Return);
    Settle();
    EXPECT_EQ(dialogs_.Messages, QStringList{message});
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(QApplication::focusWidget(), Edit(edit));
    // A valid value is typed before the next case, so that case's refusal is the only one
    // reported.
    TypeOver(edit, QStringLiteral("20"));
  }
  EXPECT_EQ(settings_.Environment.Temperature, 293.15);
  EXPECT_EQ(settings_.Environment.Humidy, 0.3);
  // No refused OK writes the settings file.
  EXPECT_FALSE(std::filesystem::exists(settings_.SettingsFileName()));
}

TEST_F(Options, TheSoundVelocityFollowsTheTypedEnvironment) {
  Open();
  const QString at_20 = Text("pnlAirspeed");
  TypeOver("edTemperature", QStringLiteral("40"));
  const QString at_40 = Text("pnlAirspeed");
  // From 20 °C to 40 °C the shown velocity must rise by more than 10 m/s.
  EXPECT_GT(at_40.toDouble(), at_20.toDouble() + 10.0);
  TypeOver("edHumidy", QStringLiteral("12"));
  const QString at_12_percent = Text("pnlAirspeed");
  EXPECT_NE(at_12_percent, at_40);
  // Typing "0" after "12" makes 120. That is out of range, so the panel keeps the last valid
  // velocity.
  QTest::keyClicks(Edit("edHumidy"), QStringLiteral("0"));  // 120 %: the velocity waits
  EXPECT_EQ(Text("pnlAirspeed"), at_12_percent);
  Edit("edHumidy")->setText(QStringLiteral("50"));  // leaving it at 120 % would be refused
  TypeOver("edAirPressure", QStringLiteral("x"));
  // An unparsable pressure shows "N/A" instead of a velocity.
  EXPECT_EQ(Text("pnlAirspeed"), "N/A");
  TypeOver("edAirPressure", QStringLiteral("101325"));
  const double metres_per_second = Text("pnlAirspeed").toDouble();
  // Clicking the unit label switches to cm/s, and the shown value scales by 100, within a
  // tolerance of 1.
  Click("lblAirSpeed");
  EXPECT_EQ(Text("lblAirSpeed"), "cm/s");
  EXPECT_NEAR(Text("pnlAirspeed").toDouble(), 100.0 * metres_per_second, 1.0);
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(Options, TheExcursionUnitLabelChangesBothEditsAndThePlotsUnit) {
  Open();
  // Sets up the plot first, so its caption reflects the units before the click.
  plot_.PlotHelper().SetupPlotType();
  EXPECT_EQ(plot_.PlotHelper().UnitCaption(), "mm peak");
  Click("lblConeExcursion");
  EXPECT_EQ(Text("lblConeExcursion"), "cm");
  // 30.0 mm is shown as 3.00 cm; both excursion edits convert.
  EXPECT_EQ(Text("edExcursionEnd"), "3.00");
  EXPECT_EQ(Text("edExcursionStart"), "0.00");
  // The label click writes the new unit for both edits to the unit-choice file at once, before OK.
  TUnitChoices choices(settings_.UnitChoiceFileName());
  EXPECT_EQ(choices.GetUnitIndex("edExcursionEnd"), kCentimetre);
  EXPECT_EQ(choices.GetUnitIndex("edExcursionStart"), kCentimetre);
  ClickOk();
  EXPECT_FALSE(IsOpen());
  // The limit is stored in metres: 3.00 cm becomes 0.03. The plot caption follows once OK applies
  // it.
  EXPECT_DOUBLE_EQ(settings_.Plot.Limits.ExcursionEnd, 0.03);
  EXPECT_EQ(plot_.PlotHelper().UnitCaption(), "cm peak");
}

TEST_F(Options, TheScaleLabelsCycleAndThreeClicksComeBack) {
  Open();
  const QStringList seen = {Text("lblExcursionScale")};
  QStringList after;
  for (int i = 0; i < 3; ++i) {
    Click("lblExcursionScale");
    after << Text("lblExcursionScale");
  }
  EXPECT_EQ(seen, QStringList{"peak"});
  EXPECT_EQ(after, QStringList({"p-p", "rms", "peak"}));
  // Back at "peak" the stored value is 1; the save test shows one click storing 2 for "p-p".
  EXPECT_EQ(settings_.ExcursionScaling, 1);
  Click("lblVelocityScale");
  // A scale click stores its setting at once, without OK.
  EXPECT_EQ(settings_.VelocityScaling, 2);  // at once, and Cancel keeps it
  EXPECT_EQ(plot_.PlotHelper().UnitCaption(), "mm peak");
  Click("lblExcursionScale");
  // The plot caption follows a scale click immediately, here "mm p-p".
  EXPECT_EQ(plot_.PlotHelper().UnitCaption(), "mm p-p");
  Click("Button1");
  EXPECT_EQ(settings_.VelocityScaling, 2);
}

TEST_F(Options, AStartFrequencyOfZeroIsStoredAsTenHertz) {
  Open();
  TypeOver("edFreqStart", QStringLiteral("0"));
  ClickOk();
  EXPECT_FALSE(IsOpen());
  // A zero start frequency is stored as 10 Hz without a message.
  EXPECT_EQ(settings_.Plot.Limits.FreqStart(), 10.0);
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

// Failed conversions, including empty text, focus the edit that failed. An inverted range focuses
// its Start edit, and a Start equal to End, as in -30 and -30 for gain, counts as inverted. SPL
// 200 over an End of 120 fails the same way.
TEST_F(Options, ABadLimitOrAnInvertedRangeAppliesNothingAndNamesTheEdit) {
  const struct {
    const char* edit;
    const char* text;
    const char* focused;
    const char* message;
  } cases[] = {
      {"edDelayEnd", "abc", "edDelayEnd", "Group delay, End: Can't convert floating point number"},
      {"edFreqEnd", "", "edFreqEnd", "Frequency range, End: Can't convert floating point number"},
      {"edGainEnd", "-30", "edGainStart", "Transfer func. magn.: Start must be below End"},
      {"edSPLStart", "200", "edSPLStart", "SPL: Start must be below End"},
      {"edVelocityEnd", "-1", "edVelocityStart", "Air velocity: Start must be below End"},
  };
  for (const auto& c : cases) {
    Open();
    dialogs_.Messages.clear();
    // Valid changes come first, so the test shows that none of them is applied when a later edit
    // is refused.
    TypeOver("edTemperature", QStringLiteral("25"));
    TypeOver("edUserName", QStringLiteral("Someone else"));
    TypeOver("edFreqStart", QStringLiteral("20"));
    TypeOver(c.edit, QString::fromLatin1(c.text));
    ClickOk();
    EXPECT_EQ(dialogs_.Messages, QStringList{c.message}) << c.edit;
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(QApplication::focusWidget(), Edit(c.focused)) << c.edit;
    // Every failing edit here lies on the Plot Window tab, which OK switches to.
    EXPECT_EQ(Find<QTabWidget>("pcOptions")->currentWidget()->objectName(), "tabPlotWindow");
    EXPECT_EQ(settings_.Environment.Temperature, 293.15) << c.edit;
    EXPECT_EQ(settings_.Plot.Limits.FreqStart(), 10.0) << c.edit;
    EXPECT_NE(settings_.UserName, "Someone else");
    EXPECT_FALSE(std::filesystem::exists(settings_.SettingsFileName()));
    // Cancel closes the dialog so the next case opens it fresh.
    Click("Button1");
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(Options, OkStoresAndSavesEverySettingAndANewStartReadsThem) {
  Open();
  TypeOver("edUserName", QStringLiteral("Someone else"));
  // 25 °C is stored as 298.15 K.
  TypeOver("edTemperature", QStringLiteral("25"));
  // "55,5" is accepted despite the '.' separator and stored as the fraction 0.555.
  TypeOver("edHumidy", QStringLiteral("55,5"));
  TypeOver("edAirPressure", QStringLiteral("98000"));
  TypeOver("edFreqStart", QStringLiteral("20"));
  TypeOver("edFreqEnd", QStringLiteral("2000"));
  TypeOver("edImpedanceEnd", QStringLiteral("80.5"));
  // 12 mm is stored as 0.012 m.
  TypeOver("edExcursionEnd", QStringLiteral("12"));
  // The scripted colour chooser returns blue for the next request.
  dialogs_.Colors = {QColor(0, 0, 255)};
  Click("colorBack");
  Click("lblExcursionScale");
  ClickOk();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  // A fresh TSettings on the same folders reads back what OK saved; LoadSettings must return an
  // empty result.
  TSettings again(documents_.Path(), shared_.Path());
  EXPECT_TRUE(again.LoadSettings().empty());
  EXPECT_EQ(again.UserName, "Someone else");
  EXPECT_DOUBLE_EQ(again.Environment.Temperature, 298.15);
  EXPECT_DOUBLE_EQ(again.Environment.Humidy, 0.555);
  EXPECT_EQ(again.Environment.AirPressure, 98000.0);
  EXPECT_EQ(again.Plot.Limits.FreqStart(), 20.0);
  EXPECT_EQ(again.Plot.Limits.FreqEnd, 2000.0);
  EXPECT_EQ(again.Plot.Limits.ImpedanceEnd, 80.5);
  EXPECT_DOUBLE_EQ(again.Plot.Limits.ExcursionEnd, 0.012);
  EXPECT_EQ(again.Plot.Colors.Background, 0xFF0000);  // blue in the stored 0x00BBGGRR
  EXPECT_EQ(again.ExcursionScaling, 2);
  EXPECT_EQ(again.Plot.Colors.LineXmax, 255);  // the panels not changed keep their colours
}

TEST_F(Options, ASettingsFolderThatCannotBeWrittenKeepsTheSettingsForThisRun) {
  Open();
  TypeOver("edFreqEnd", QStringLiteral("800"));
  {
    // The size limit lasts only for OK, so the save fails while the values still apply.
    test::TFileSizeLimit limit(16);  // far below the settings file
    ClickOk();
  }
  EXPECT_FALSE(IsOpen());
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  // The message names the settings file, then the error, and ends by saying the values stay in
  // use.
  EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(settings_.SettingsFileName()) + ": "))
      << dialogs_.Messages[0].toStdString();
  EXPECT_TRUE(dialogs_.Messages[0].endsWith("; the settings are used until Bextor ends"));
  EXPECT_EQ(settings_.Plot.Limits.FreqEnd, 800.0);
  EXPECT_FALSE(std::filesystem::exists(settings_.SettingsFileName()));
}

TEST_F(Options, CancelAndEscKeepTheSettingsAndTheNextOpeningShowsThemInTheUnitsNowChosen) {
  Open();
  TypeOver("edFreqEnd", QStringLiteral("800"));
  // Cancel drops the typed 800, so reopening shows the stored 500 again.
  Click("Button1");
  EXPECT_FALSE(IsOpen());
  Open();
  EXPECT_EQ(Text("edFreqEnd"), "500");
  TypeOver("edFreqEnd", QStringLiteral("900"));
  // Esc closes the dialog and discards the typed value too.
  QTest::keyClick(Edit("edFreqEnd"), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(settings_.Plot.Limits.FreqEnd, 500.0);
  // The frame's temperature edit shares its unit with the dialog's.
  emit frame_.findChild<TClickableLabel*>(QStringLiteral("lblTemp"))->clicked();
  Open();
  EXPECT_EQ(Text("lblTemp"), "°F");
  EXPECT_EQ(Text("edTemperature"), "68.00");
  EXPECT_EQ(Text("edFreqEnd"), "500");
  EXPECT_FALSE(std::filesystem::exists(settings_.SettingsFileName()));
}

TEST_F(Options, ResetToMetricShowsTheValuesInTheNewUnitsHereAndInTheFrame) {
  Choose("edExcursionEnd", qkLength, kCentimetre);
  Choose("edExcursionStart", qkLength, kCentimetre);
  Choose("edTemperature", qkTemperature, kKelvin);
  Choose("ReVolume", qkVolume, kCubicMetre);
  // Shown again so the frame's volume edit picks up the cubic-metre choice made above.
  frame_.ShowProject(project_.get());
  auto* frame_volume = frame_.findChild<QLineEdit*>(QStringLiteral("ReVolume"));
  const double volume = project_->Box.Vr;
  Open();
  TypeOver("edUserName", QStringLiteral("typed"));
  EXPECT_EQ(Text("lblConeExcursion"), "cm");
  // In kelvin the default environment shows as 293.15.
  EXPECT_EQ(Text("edTemperature"), "293.15");
  // Button3 writes the metric defaults at the start of the unit-choice file. It reshows the
  // dialog's edits and the frame's in the new units, keeps typed text such as the user name, and
  // leaves the plot caption in mm.
  Click("Button3");
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  EXPECT_TRUE(ReadFile(settings_.UnitChoiceFileName()).starts_with(MetricDefaults()));
  EXPECT_EQ(Text("lblConeExcursion"), "mm");
  EXPECT_EQ(Text("edExcursionEnd"), "30.0");
  EXPECT_EQ(Text("lblTemp"), "°C");
  EXPECT_EQ(Text("edTemperature"), "20.00");
  EXPECT_EQ(Text("edUserName"), "typed");
  EXPECT_EQ(frame_.findChild<QLabel*>(QStringLiteral("lblReVolume"))->text(), "l");
  EXPECT_EQ(frame_volume->text().toStdString(), Val2Str(qkVolume, kLitre, volume));
  EXPECT_EQ(frame_.findChild<QLabel*>(QStringLiteral("lblTemp"))->text(), "°C");
  EXPECT_EQ(plot_.PlotHelper().UnitCaption(), "mm peak");
}

TEST_F(Options, ResetToMetricWithoutTheDefaultsSaysSoAndChangesNothing) {
  // Removes the defaults from both the settings and the shared folder, so the reset has no file to
  // read.
  std::filesystem::remove(settings_.FSettingsFolder + "unitindex_default_metric.dat");
  std::filesystem::remove(shared_.File("unitindex_default_metric.dat"));
  Choose("edExcursionEnd", qkLength, kCentimetre);
  Open();
  const std::string before = ReadFile(settings_.UnitChoiceFileName());
  Click("Button3");
  // The message names the file in the settings folder and says the unit choices were not reset.
  // The unit-choice file, the labels and the open dialog stay as they were.
  EXPECT_EQ(dialogs_.Messages,
            QStringList{QString::fromStdString(settings_.FSettingsFolder) +
                        "unitindex_default_metric.dat: No such file or directory; the unit choices were not reset"});
  EXPECT_EQ(ReadFile(settings_.UnitChoiceFileName()), before);
  EXPECT_EQ(Text("lblConeExcursion"), "cm");
  EXPECT_TRUE(IsOpen());
}

TEST_F(Options, TheColourChooserStartsFromTheLastColourAndLeavesTheTypingAlone) {
  Open();
  TypeOver("edUserName", QStringLiteral("typed"));
  TypeOver("edFreqEnd", QStringLiteral("700"));
  // The first colour request returns red and the second returns nothing, which acts as a cancel.
  dialogs_.Colors = {QColor(255, 0, 0), std::nullopt};
  Click("color0dB");
  // The dialog becomes active again once the chooser is gone.
  QEvent activate(QEvent::WindowActivate);
  // Stands in for the activation the dialog receives when the chooser closes; the typed edits must
  // survive it.
  QApplication::sendEvent(options_, &activate);
  Settle();
  EXPECT_EQ(Find<TColourPanel>("color0dB")->Colour(), QColor(255, 0, 0));
  EXPECT_EQ(Text("edUserName"), "typed");
  EXPECT_EQ(Text("edFreqEnd"), "700");
  Click("colorLabel");  // cancelled
  EXPECT_EQ(Find<TColourPanel>("colorLabel")->Colour(), QColor(0, 0, 0));
  // Each chooser opens on the last chosen colour: black on the first request, red after red was
  // chosen.
  EXPECT_EQ(dialogs_.ProposedColors, QList<QColor>({QColor(Qt::black), QColor(255, 0, 0)}));
  // Panel colours reach the settings only through OK; 255 is red in the stored form.
  EXPECT_EQ(settings_.Plot.Colors.Line0dB, 0);  // not before OK
  ClickOk();
  EXPECT_EQ(settings_.Plot.Colors.Line0dB, 255);
  EXPECT_EQ(settings_.Plot.Limits.FreqEnd, 700.0);
}

// The main window's Options command opens the dialog.
TEST(OptionsCommand, TheMainWindowOpensTheDialog) {
  test::TMainWindowGlobals globals;
  // The first modal dialog gets this answer: it sets End frequency to 1500, clicks OK and reports
  // the dialog's result.
  globals.dialogs_.ModalAnswers = {[](QDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("edFreqEnd"))->setText(QStringLiteral("1500"));
    dialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    return dialog.result();
  }};
  TfrmMain window(globals.Globals(), globals.dialogs_, {});
  window.show();
  Settle();
  QAction* command = window.findChild<QAction*>(QStringLiteral("actOptions"));
  ASSERT_TRUE(command->isEnabled());
  // The command must open the options dialog modally, store 1500 and write the settings file.
  command->trigger();
  Settle();
  EXPECT_EQ(globals.dialogs_.ModalWindows, QStringList{"frmOptions"});
  EXPECT_EQ(globals.settings_.Plot.Limits.FreqEnd, 1500.0);
  EXPECT_TRUE(std::filesystem::exists(globals.settings_.SettingsFileName()));
}

}  // namespace
}  // namespace bextor
