/*
 * Tests TSettings, which is built from a documents folder and a shared folder. Construction
 * creates the user's projects, drivers and settings folders, installs the delivered default unit
 * choices, copies example files into empty folders, and keeps any install failure for the first
 * LoadSettings to return. LoadSettings reads settings.ini over built-in defaults and returns
 * warnings for unreadable files, bad numbers and senseless ranges; SaveSettings writes the
 * properties back and keeps foreign sections. The last tests cover the generic routines that map
 * published properties to ini keys, and Assign between unrelated classes.
 */
#include "settings/Settings.h"

#include "common/Errors.h"
#include "common/IniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

class SettingsTest : public ::testing::Test {
protected:
  test::TTempFolder documents_;
  test::TTempFolder shared_;
  // Built from the two temporary folders declared above it, so those exist before construction.
  TSettings settings_{documents_.Path(), shared_.Path()};

  void WriteSettingsFile(const std::string& text) { WriteFile(settings_.SettingsFileName(), text); }
};

TEST_F(SettingsTest, CreationMakesTheUserFolders) {
  // Each user folder is the documents path plus a subfolder, ending in a slash. The shared path is
  // kept as given.
  EXPECT_EQ(settings_.FUserFolder, documents_.Path() + "Bextor/");
  EXPECT_EQ(settings_.FProjectsFolder, documents_.Path() + "Bextor/projects/");
  EXPECT_EQ(settings_.FDriversFolder, documents_.Path() + "Bextor/drivers/");
  EXPECT_EQ(settings_.FSettingsFolder, documents_.Path() + "Bextor/settings/");
  EXPECT_EQ(settings_.FAllUsersFolder, shared_.Path());
  for (const auto* folder : {&settings_.FProjectsFolder, &settings_.FDriversFolder, &settings_.FSettingsFolder})
    EXPECT_TRUE(QFileInfo(QString::fromStdString(*folder)).isDir()) << *folder;
  // UserName already has a non-empty value before any load.
  EXPECT_FALSE(settings_.UserName.empty());
}

TEST_F(SettingsTest, CreationInstallsTheDeliveredDefaultUnitChoices) {
  WriteFile(shared_.File("unitindex_default_metric.dat"), "delivered");
  // Only a TSettings built after the file is in the shared folder copies it, hence the second
  // instance.
  const TSettings again(documents_.Path(), shared_.Path());
  EXPECT_EQ(ReadFile(again.FSettingsFolder + "unitindex_default_metric.dat"), "delivered");
}

TEST_F(SettingsTest, EmptyUserFoldersReceiveTheDeliveredExamples) {
  struct TCase {
    const char* folder;
    const char* extension;
    // Member pointer choosing which folder of TSettings the case inspects.
    std::string TSettings::*target;
  };
  for (const TCase& c : {TCase{"drivers", ".bdr", &TSettings::FDriversFolder},
                         TCase{"projects", ".BPR", &TSettings::FProjectsFolder}}) {
    SCOPED_TRACE(c.folder);
    // A fresh documents folder for each case, so the target folder starts out empty.
    const test::TTempFolder documents;
    const std::string one = std::string(c.folder) + "/one" + c.extension;
    const std::string two = std::string(c.folder) + "/two" + c.extension;
    QDir().mkpath(QString::fromStdString(shared_.File(c.folder)));
    WriteFile(shared_.File(one), "[Section]\r\nKey=S\r\n");
    WriteFile(shared_.File(two), "[Section]\r\nKey=T\r\n");
    const TSettings first(documents.Path(), shared_.Path());
    EXPECT_EQ(ReadFile(first.*c.target + "one" + c.extension), "[Section]\r\nKey=S\r\n");
    // Removing one example leaves the folder non-empty, so the second start must not copy it back.
    QFile::remove(QString::fromStdString(first.*c.target + "two" + c.extension));
    const TSettings second(documents.Path(), shared_.Path());  // not empty: left alone
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(second.*c.target + "two" + c.extension)));
  }
}

// Names of everything in `folder`, hidden and special files included, sorted.
QStringList FolderEntries(const std::string& folder) {
  return QDir(QString::fromStdString(folder))
      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

TEST_F(SettingsTest, OnAFullDiskNothingIsHalfInstalledAndEachFailureIsReportedOnce) {
  // Writes are limited to 1 KiB: the small examples fit, the 10 KiB ones do not.
  const std::string small(100, 's'), large(10 * 1024, 'L');
  // The 10 KiB default unit choice file cannot be written under the limit, so the older copy must
  // survive unchanged.
  WriteFile(shared_.File("unitindex_default_metric.dat"), large);
  for (const char* folder : {"drivers", "projects"}) {
    QDir().mkpath(QString::fromStdString(shared_.File(folder)));
    const std::string extension = folder == std::string("drivers") ? ".bdr" : ".bpr";
    WriteFile(shared_.File(std::string(folder) + "/a_small" + extension), small);
    WriteFile(shared_.File(std::string(folder) + "/b_large" + extension), large);
    // The names order the copies a, b, c. With the large one in the middle, the empty folders
    // checked below show that an example folder is installed whole or not at all, since a_small
    // fits yet is absent.
    WriteFile(shared_.File(std::string(folder) + "/c_small" + extension), small);
  }
  const test::TTempFolder documents;
  const std::string settings_folder = documents.Path() + "Bextor/settings/";
  QDir().mkpath(QString::fromStdString(settings_folder));
  WriteFile(settings_folder + "unitindex_default_metric.dat", "of an older version");

  std::unique_ptr<TSettings> settings;
  {
    // The limit ends with this block, so only construction runs under it; the loads below and the
    // next start have room.
    const test::TFileSizeLimit limit(1024);
    settings = std::make_unique<TSettings>(documents.Path(), shared_.Path());
  }
  const std::vector<std::string> expected = {
      settings_folder + "unitindex_default_metric.dat: File too large; the default unit choices were not installed",
      settings->FDriversFolder + "b_large.bdr: File too large; the sample drivers were not installed (the next start "
                                 "tries again)",
      settings->FProjectsFolder + "b_large.bpr: File too large; the example projects were not installed (the next "
                                  "start tries again)"};
  // Warnings gathered during construction come out of the first load, in the order unit choices,
  // drivers, projects.
  EXPECT_EQ(settings->LoadSettings(), expected);
  EXPECT_EQ(settings->LoadSettings(), std::vector<std::string>{});  // once
  // The old copy stays byte for byte; no example and no temporary file is left behind.
  EXPECT_EQ(ReadFile(settings_folder + "unitindex_default_metric.dat"), "of an older version");
  EXPECT_EQ(FolderEntries(settings_folder), QStringList{"unitindex_default_metric.dat"});
  EXPECT_EQ(FolderEntries(settings->FDriversFolder), QStringList{});
  EXPECT_EQ(FolderEntries(settings->FProjectsFolder), QStringList{});

  // With room on the disk the next start installs everything.
  TSettings next(documents.Path(), shared_.Path());
  EXPECT_EQ(next.LoadSettings(), std::vector<std::string>{});
  // With room, the older unit choice copy is replaced by the delivered one, and the still-empty
  // example folders get every file.
  EXPECT_EQ(ReadFile(settings_folder + "unitindex_default_metric.dat"), large);
  EXPECT_EQ(FolderEntries(next.FDriversFolder), (QStringList{"a_small.bdr", "b_large.bdr", "c_small.bdr"}));
  EXPECT_EQ(ReadFile(next.FProjectsFolder + "b_large.bpr"), large);
}

TEST_F(SettingsTest, UserFoldersThatCannotBeMadeGetNothingAndNoWarning) {
  WriteFile(shared_.File("unitindex_default_metric.dat"), "delivered");
  QDir().mkpath(QString::fromStdString(shared_.File("drivers")));
  WriteFile(shared_.File("drivers/one.bdr"), "[Driver]\r\n");
  const test::TTempFolder home;
  WriteFile(home.File("Documents"), "a file where the documents folder should be");
  // Documents is a plain file, so no user folder can be made. Installs are skipped without an
  // install warning and the file itself is not touched.
  TSettings settings(home.File("Documents"), shared_.Path());
  for (const std::string& warning : settings.LoadSettings())  // settings.ini and unitindex.dat may say why
    EXPECT_EQ(warning.find("installed"), std::string::npos) << warning;
  EXPECT_EQ(ReadFile(home.File("Documents")), "a file where the documents folder should be");
}

TEST_F(SettingsTest, WithoutAFileTheDefaultsHold) {
  EXPECT_TRUE(settings_.LoadSettings().empty());
  const TLimits& limits = settings_.Plot.Limits;
  // A missing settings.ini gives no warning, and every value keeps its built-in default.
  EXPECT_EQ(limits.FreqStart(), 10.0);
  EXPECT_EQ(limits.FreqEnd, 500.0);
  EXPECT_EQ(limits.GainStart, -30.0);
  EXPECT_EQ(limits.GainEnd, 6.0);
  EXPECT_EQ(limits.ExcursionStart, 0.0);
  EXPECT_EQ(limits.ExcursionEnd, 0.03);
  EXPECT_EQ(settings_.ExcursionScaling, 1);  // peak
  EXPECT_EQ(settings_.Plot.Colors.LineOther, 11513775);
  EXPECT_EQ(settings_.Environment.Humidy, 0.3);
}

class SettingsFileBothSeparators : public SettingsTest, public ::testing::WithParamInterface<char> {
protected:
  // Sets the decimal separator from the parameter for the test body.
  test::TDecimalSeparatorScope separator_{GetParam()};
};

TEST_P(SettingsFileBothSeparators, SaveWritesEverySectionSortedByName) {
  settings_.UserName = "Ada";
  settings_.SaveSettings();
  // Sections follow a fixed order rather than being sorted by name; keys within each section are
  // sorted.
  std::string expected =
            "[Settings]\r\nEnvironment=\r\nExcursionScaling=1\r\nUserName=Ada\r\nVelocityScaling=1\r\n\r\n"
            "[Settings.Plot.Limits]\r\nDelayEnd=40\r\nDelayStart=0\r\nExcursionEnd=0.03\r\nExcursionStart=0\r\nFilterEQGainMax=20\r\nFilterEQGainMin=-40\r\nFreqEnd=500\r\nFreqStart=10\r\n"
            "GainEnd=6\r\nGainPhaseEnd=180\r\nGainPhaseStart=-180\r\nGainStart=-30\r\nImpedanceEnd=50\r\n"
            "ImpedancePhaseEnd=90\r\nImpedancePhaseStart=-90\r\nImpedanceStart=0\r\nMaxPowerEnd=500\r\n"
            "MaxPowerStart=0\r\nSPLEnd=120\r\nSPLStart=75\r\nVelocityEnd=20\r\nVelocityStart=0\r\n\r\n"
            "[Settings.Plot.Colors]\r\nBackground=16777215\r\nLabels=0\r\nLine0dB=0\r\nLine3dB=8355711\r\n"
            "LineOther=11513775\r\nLineXmax=255\r\n\r\n"
            "[Settings.Environment]\r\nAirPressure=101325\r\nHumidy=0.3\r\nTemperature=293.15\r\n";
  // Replaces '.' by the separator only between each '=' and the next CR. So a value like 0.03
  // becomes 0,03 while section names such as [Settings.Plot.Limits] keep their dots.
  for (std::size_t at = expected.find('='); at != std::string::npos; at = expected.find('=', at + 1))
    std::replace(expected.begin() + at, expected.begin() + expected.find('\r', at), '.', GetParam());
  EXPECT_EQ(ReadFile(settings_.SettingsFileName()), expected);
}

TEST_P(SettingsFileBothSeparators, AFileWrittenUnderTheOtherSeparatorLoadsCompletely) {
  {
    // The file is written under the opposite separator and read under the test's own, so loading
    // must accept either mark. 296.65 and 0.0125 must come back exactly.
    test::TDecimalSeparatorScope writer(GetParam() == '.' ? ',' : '.');
    settings_.Environment.Temperature = 296.65;
    settings_.Plot.Limits.ExcursionEnd = 0.0125;
    settings_.Plot.Limits.SetFreqStart(2.5);
    settings_.Plot.Colors.Background = 0x00332211;
    settings_.VelocityScaling = 2;
    settings_.SaveSettings();
  }
  TSettings loaded(documents_.Path(), shared_.Path());
  EXPECT_TRUE(loaded.LoadSettings().empty());
  EXPECT_EQ(loaded.Environment.Temperature, 296.65);
  EXPECT_EQ(loaded.Plot.Limits.ExcursionEnd, 0.0125);
  EXPECT_EQ(loaded.Plot.Limits.FreqStart(), 2.5);
  EXPECT_EQ(loaded.Plot.Colors.Background, 0x00332211);
  EXPECT_EQ(loaded.VelocityScaling, 2);
}

INSTANTIATE_TEST_SUITE_P(Separators, SettingsFileBothSeparators, ::testing::Values('.', ','));

TEST_F(SettingsTest, AStartFrequencyOfZeroBecomesTenHertz) {
  WriteSettingsFile("[Settings.Plot.Limits]\r\nFreqStart=0\r\n");
  EXPECT_TRUE(settings_.LoadSettings().empty());
  EXPECT_EQ(settings_.Plot.Limits.FreqStart(), 10.0);
  // SetFreqStart follows the same rule as loading: -5 is stored as 10.
  settings_.Plot.Limits.SetFreqStart(-5.0);
  EXPECT_EQ(settings_.Plot.Limits.FreqStart(), 10.0);
}

TEST_F(SettingsTest, OnlyTheKeysInTheFileChange) {
  // Keys missing from the file keep the values the object already had, here its defaults.
  WriteSettingsFile("[Settings.Environment]\r\nTemperature=300\r\n");
  settings_.LoadSettings();
  EXPECT_EQ(settings_.Environment.Temperature, 300.0);
  EXPECT_EQ(settings_.Environment.AirPressure, 101325.0);
  EXPECT_EQ(settings_.Environment.Humidy, 0.3);
  EXPECT_EQ(settings_.Plot.Limits.FreqEnd, 500.0);
  EXPECT_EQ(settings_.ExcursionScaling, 1);
}

TEST_F(SettingsTest, BadValuesKeepTheirDefaultsAndTheLoadGoesOn) {
  // Five entries are refused: ExcursionScaling=1.5, FreqEnd=abc, GainEnd=1,000.5,
  // Background=99999999999 and Temperature=inf. Each keeps its default and the load goes on.
  // Humidy=0,45 reads as 0.45 and VelocityScaling=0 is accepted, so neither warns.
  WriteSettingsFile(
      "[Settings]\r\nExcursionScaling=1.5\r\nUserName=Grace\r\nVelocityScaling=0\r\n"
      "[Settings.Plot.Limits]\r\nFreqEnd=abc\r\nGainEnd=1,000.5\r\nSPLEnd=110\r\n"
      "[Settings.Plot.Colors]\r\nBackground=99999999999\r\n"
      "[Settings.Environment]\r\nTemperature=inf\r\nHumidy=0,45\r\n");
  const auto warnings = settings_.LoadSettings();
  ASSERT_EQ(warnings.size(), 5u);
  // Warnings follow the file order here; each names the file, section, key and text, and the value
  // that is kept.
  EXPECT_NE(warnings[0].find("settings.ini: [Settings] ExcursionScaling=1.5 is not a valid number"), std::string::npos);
  EXPECT_NE(warnings[0].find("ExcursionScaling stays 1"), std::string::npos);
  EXPECT_NE(warnings[1].find("FreqEnd=abc"), std::string::npos);
  EXPECT_EQ(settings_.ExcursionScaling, 1);
  EXPECT_EQ(settings_.UserName, "Grace");
  EXPECT_EQ(settings_.VelocityScaling, 0);
  EXPECT_EQ(settings_.Plot.Limits.FreqEnd, 500.0);
  EXPECT_EQ(settings_.Plot.Limits.GainEnd, 6.0);
  EXPECT_EQ(settings_.Plot.Limits.SPLEnd, 110.0);
  EXPECT_EQ(settings_.Plot.Colors.Background, 16777215);
  EXPECT_EQ(settings_.Environment.Temperature, 293.15);
  EXPECT_EQ(settings_.Environment.Humidy, 0.45);
}

// The settings as the file would store them, to compare every value at once.
std::string SettingsText(TSettings& settings) {
  // Starts from an empty in-memory ini, so the text holds only these two sections.
  TIniFile ini = TIniFile::FromText("");
  WritePropertiesToIni(ini, settings.Plot.Limits, "Settings.Plot.Limits");
  WritePropertiesToIni(ini, settings.Environment, "Settings.Environment");
  return ini.Text();
}

TEST_F(SettingsTest, SenselessValuesAreReportedOnceEachAndGetTheirDefaults) {
  struct TCase {
    const char* file;
    std::vector<std::string> warnings;  // each after "<path>: "
  };
  // Range checks run after all keys are read and in a fixed order, whatever the file order:
  // Temperature, Humidy, AirPressure for the environment. A pair failing Start < End is reset
  // whole and reported with the values as read, such as FreqStart=0 shown as 10 and 1E3 shown as
  // 1000. A missing partner keeps its default, so VelocityEnd=-1 fails against the start of 0.
  const TCase cases[] = {
      {"[Settings.Environment]\r\nTemperature=400\r\n",
       {"[Settings.Environment] Temperature=400 is not between 174 and 373 K; the default 293.15 is used"}},
      {"[Settings.Environment]\r\nTemperature=173.99\r\nHumidy=-0.01\r\nAirPressure=0\r\n",
       {"[Settings.Environment] Temperature=173.99 is not between 174 and 373 K; the default 293.15 is used",
        "[Settings.Environment] Humidy=-0.01 is not between 0 and 1; the default 0.3 is used",
        "[Settings.Environment] AirPressure=0 is not above 0 Pa; the default 101325 is used"}},
      {"[Settings.Environment]\r\nHumidy=1.5\r\nAirPressure=-101325\r\nTemperature=373.01\r\n",
       {"[Settings.Environment] Temperature=373.01 is not between 174 and 373 K; the default 293.15 is used",
        "[Settings.Environment] Humidy=1.5 is not between 0 and 1; the default 0.3 is used",
        "[Settings.Environment] AirPressure=-101325 is not above 0 Pa; the default 101325 is used"}},
      {"[Settings.Plot.Limits]\r\nFreqStart=500\r\nFreqEnd=50\r\n",
       {"[Settings.Plot.Limits] FreqStart=500 is not below FreqEnd=50; the defaults are used"}},
      // A start frequency of 0 is 10 Hz, still above this end.
      {"[Settings.Plot.Limits]\r\nFreqStart=0\r\nFreqEnd=5\r\n",
       {"[Settings.Plot.Limits] FreqStart=10 is not below FreqEnd=5; the defaults are used"}},
      // An empty range, an end below the default start, and both in one file.
      {"[Settings.Plot.Limits]\r\nGainStart=6\r\nGainEnd=6\r\nVelocityEnd=-1\r\nFilterEQGainMin=1E3\r\n",
       {"[Settings.Plot.Limits] GainStart=6 is not below GainEnd=6; the defaults are used",
        "[Settings.Plot.Limits] FilterEQGainMin=1000 is not below FilterEQGainMax=20; the defaults are used",
        "[Settings.Plot.Limits] VelocityStart=0 is not below VelocityEnd=-1; the defaults are used"}},
      {"[Settings.Plot.Limits]\r\nSPLStart=105\r\nSPLEnd=75\r\nExcursionEnd=0\r\nImpedancePhaseStart=90\r\n"
       "DelayStart=40\r\nMaxPowerEnd=-500\r\nGainPhaseStart=180\r\nImpedanceStart=50\r\n",
       {"[Settings.Plot.Limits] GainPhaseStart=180 is not below GainPhaseEnd=180; the defaults are used",
        "[Settings.Plot.Limits] SPLStart=105 is not below SPLEnd=75; the defaults are used",
        "[Settings.Plot.Limits] ExcursionStart=0 is not below ExcursionEnd=0; the defaults are used",
        "[Settings.Plot.Limits] ImpedanceStart=50 is not below ImpedanceEnd=50; the defaults are used",
        "[Settings.Plot.Limits] ImpedancePhaseStart=90 is not below ImpedancePhaseEnd=90; the defaults are used",
        "[Settings.Plot.Limits] DelayStart=40 is not below DelayEnd=40; the defaults are used",
        "[Settings.Plot.Limits] MaxPowerStart=0 is not below MaxPowerEnd=-500; the defaults are used"}},
      // A number too large for a double is not a number at all.
      {"[Settings.Environment]\r\nAirPressure=1e400\r\n",
       {"[Settings.Environment] AirPressure=1e400 is not a valid number; AirPressure stays 101325"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    TSettings settings(documents_.Path(), shared_.Path());
    WriteFile(settings.SettingsFileName(), c.file);
    std::vector<std::string> expected;
    for (const std::string& warning : c.warnings) expected.push_back(settings.SettingsFileName() + ": " + warning);
    EXPECT_EQ(settings.LoadSettings(), expected);
    // A fresh instance gives the defaults. Comparing every limit and environment value proves each
    // senseless value went back to its default, while creating the settings per case keeps earlier
    // cases from leaving values behind.
    TSettings defaults(documents_.Path(), shared_.Path());
    EXPECT_EQ(SettingsText(settings), SettingsText(defaults));
  }
}

TEST_F(SettingsTest, ValuesAtTheEdgesOfTheirSenseAreKept) {
  // Bounds are inclusive: 174 and 373 K, humidity 0 and 1. Any positive air pressure passes, as
  // does any start strictly below its end, even -1E9 against -999999999.
  WriteSettingsFile(
      "[Settings.Plot.Limits]\r\nFreqStart=0.001\r\nFreqEnd=0.002\r\nGainStart=-1E9\r\nGainEnd=-999999999\r\n"
      "[Settings.Environment]\r\nTemperature=174\r\nHumidy=1\r\nAirPressure=0.001\r\n");
  EXPECT_TRUE(settings_.LoadSettings().empty());
  EXPECT_EQ(settings_.Plot.Limits.FreqStart(), 0.001);
  EXPECT_EQ(settings_.Plot.Limits.FreqEnd, 0.002);
  EXPECT_EQ(settings_.Plot.Limits.GainStart, -1e9);
  EXPECT_EQ(settings_.Plot.Limits.GainEnd, -999999999.0);
  EXPECT_EQ(settings_.Environment.Temperature, 174.0);
  EXPECT_EQ(settings_.Environment.Humidy, 1.0);
  EXPECT_EQ(settings_.Environment.AirPressure, 0.001);

  // A second load on the same object checks the upper temperature bound and the lower humidity
  // bound.
  WriteSettingsFile("[Settings.Environment]\r\nTemperature=373\r\nHumidy=0\r\n");
  EXPECT_TRUE(settings_.LoadSettings().empty());
  EXPECT_EQ(settings_.Environment.Temperature, 373.0);
  EXPECT_EQ(settings_.Environment.Humidy, 0.0);
}

TEST_F(SettingsTest, AnUnreadableFileIsAWarningAndSavingKeepsOtherContent) {
  // A folder at the file's path makes it unreadable, which gives one warning naming settings.ini.
  QDir().mkpath(QString::fromStdString(settings_.SettingsFileName()));  // a folder in its place
  const auto warnings = settings_.LoadSettings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("settings.ini"), std::string::npos);
  QDir().rmdir(QString::fromStdString(settings_.SettingsFileName()));

  WriteSettingsFile("[Mine]\r\nKeep=1\r\n");
  // Save merges into the existing file, so the [Mine] section written just before survives.
  settings_.SaveSettings();
  EXPECT_EQ(TIniFile(settings_.SettingsFileName()).ReadString("Mine", "Keep", ""), "1");
}

TEST(SettingsFiles, ASettingsFileThatCannotBeReadIsReportedAndNeverOverwritten) {
  const test::TTempFolder shared;
  // For every kind of unreadable file, load warns once with the reason and uses the defaults. Save
  // then fails with the same reason, does not replace the file, and lists no other entry beside it
  // in the settings folder.
  for (const test::TUnreadableKind& kind : test::UnreadableKinds()) {
    SCOPED_TRACE(kind.Name);
    const test::TTempFolder documents;
    TSettings settings(documents.Path(), shared.Path());
    kind.Make(settings.SettingsFileName());
    const std::string before = test::FileIdentity(settings.SettingsFileName());
    const std::string error = settings.SettingsFileName() + ": " + kind.Reason;
    EXPECT_EQ(settings.LoadSettings(), std::vector<std::string>{error + "; the default settings are used"});
    EXPECT_EQ(settings.Environment.Temperature, 293.15);
    EXPECT_EQ(test::FileErrorOf([&] { settings.SaveSettings(); }), error);
    EXPECT_EQ(test::FileIdentity(settings.SettingsFileName()), before);
    const QDir folder(QString::fromStdString(settings.FSettingsFolder));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{"settings.ini"});
  }
}

TEST(SettingsFiles, AUnitChoiceFileThatCannotBeReadIsOneWarningAndIsLeftAlone) {
  const test::TTempFolder shared;
  for (const test::TUnreadableKind& kind : test::UnreadableKinds()) {
    SCOPED_TRACE(kind.Name);
    const test::TTempFolder documents;
    TSettings settings(documents.Path(), shared.Path());
    kind.Make(settings.UnitChoiceFileName());
    const std::string before = test::FileIdentity(settings.UnitChoiceFileName());
    // An unreadable unit choice file gives exactly one warning, and the load leaves the file's
    // identity unchanged.
    EXPECT_EQ(settings.LoadSettings(),
              std::vector<std::string>{settings.UnitChoiceFileName() + ": " + kind.Reason +
                                       "; your unit choices are left unchanged and metric units are shown"});
    EXPECT_EQ(test::FileIdentity(settings.UnitChoiceFileName()), before);
  }
}

// A small class with every property kind, for the generic property routines.
class TAllKinds : public TPersistent {
public:
  std::string ClassName() const override { return "TAllKinds"; }
  // Listed out of name order, with one TEnvironment child under two names, so the tests can see
  // the sorting and how object properties are written. The accessors capture this, so the list is
  // usable only while the object lives.
  std::vector<TPropInfo> PublishedProperties() override {
    return {{"Flag", TPropKind::Boolean, [this] { return TPropValue(Flag); },
             [this](const TPropValue& v) { Flag = std::get<bool>(v); }},
            ObjectProp("Gadget", Child),
            FloatProp("Zeta", Zeta),
            ObjectProp("Alpha", Child)};
  }
  bool Flag = true;
  double Zeta = 1.5e-7;
  TEnvironment Child;
};

TEST(PropertiesInIni, EveryKindByNameWithObjectsRepeatingThePreviousText) {
  test::TDecimalSeparatorScope separator('.');
  TIniFile ini = TIniFile::FromText("");
  TAllKinds object;
  WritePropertiesToIni(ini, object, "S");
  // Keys are written sorted. An object property repeats the text of the key written before it, so
  // Alpha, written first, is empty and Gadget repeats Flag's True. Floats use an upper-case
  // exponent.
  EXPECT_EQ(ini.Text(), "[S]\r\nAlpha=\r\nFlag=True\r\nGadget=True\r\nZeta=1.5E-7\r\n");

  std::vector<std::string> warnings;
  TAllKinds read;
  // "yes" is read as false and gives no warning. Key names match regardless of case, since
  // flag=TRUE sets Flag.
  ReadPropertiesFromIni(TIniFile::FromText("[S]\nFlag=yes\nZeta=2\n"), read, "S", warnings);
  EXPECT_FALSE(read.Flag);
  EXPECT_EQ(read.Zeta, 2.0);
  ReadPropertiesFromIni(TIniFile::FromText("[S]\nflag=TRUE\n"), read, "S", warnings);
  EXPECT_TRUE(read.Flag);
  EXPECT_TRUE(warnings.empty());
}

TEST(PropertiesInIni, AssignBetweenUnrelatedKindsIsAnError) {
  TEnvironment environment;
  TColors colors;
  try {
    // Assign throws EAssignError naming the source class first and then the target class.
    environment.Assign(colors);
    FAIL() << "no error";
  } catch (const EAssignError& error) {
    EXPECT_STREQ(error.what(), "Cannot assign a TColors to a TEnvironment");
  }
}

}  // namespace
}  // namespace bextor
