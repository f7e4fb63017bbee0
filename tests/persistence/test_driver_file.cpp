/*
 * Tests how a driver is read from and written to INI text, loaded from and saved to disk, and
 * given a file name. The fixture fixes "now" at noon on 2026-12-11 and holds one environment and
 * one warnings list, which every read in a test appends to, so tests that check warnings see all
 * reports of that test. WriteDriverIni fills an in-memory TIniFile whose Text() is read back with
 * ReadDriverIni, while LoadDriverFile and SaveDriverFile work on real files in a temporary folder
 * and report failures as EFileError whose message starts with the path.
 */
#include "persistence/DriverFile.h"

#include "common/Errors.h"
#include "drivers/DriverParameters.h"
#include "common/IniFile.h"
#include "common/IniValues.h"
#include "settings/Settings.h"
#include "common/AirProperties.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"
#include "support/Tolerance.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>

namespace bextor {
namespace {

class DriverFile : public ::testing::Test {
protected:
  // Builds a driver from the fixture's environment before reading, so keys missing from the file
  // keep the values that construction and reading derive from that environment; corrections go to
  // warnings_.
  TDriverObject Read(const TIniFile& ini) {
    TDriverObject driver(environment_);
    ReadDriverIni(ini, driver, environment_, warnings_);
    return driver;
  }
  // The fixed time makes a default DateAdded the same date at midnight, which is what the
  // empty-section test expects.
  test::TFixedNowScope now_{EncodeDate(2026, 12, 11) + 0.5};
  TEnvironment environment_;
  std::vector<std::string> warnings_;
};

TEST_F(DriverFile, KeysAreWrittenInTheirOrder) {
  test::TDecimalSeparatorScope separator('.');
  TDriverObject driver = test::ConsistentDriver();
  driver.Data.Brand = "Acme";
  // Set only to show that writing skips it; the round trip expects Xlim back as 0.
  driver.Data.Xlim = 0.01;  // never stored
  TIniFile ini = TIniFile::FromText("");
  WriteDriverIni(ini, driver);
  std::vector<std::string> keys;
  const std::string text = ini.Text();
  std::istringstream lines(text);
  std::string line;
  // The first line is the section header and holds no key, so it is read past before collecting
  // keys.
  std::getline(lines, line);  // [Driver]
  while (std::getline(lines, line)) keys.push_back(line.substr(0, line.find('=')));
  const std::vector<std::string> expected = {
      "Brand", "DateAdded", "DateModified", "Qts", "Znom", "Fs", "Pe", "SPL", "Re", "Le", "fLe", "KLe", "BL",
      "Xmax", "Cms", "Qms", "Qes", "Rms", "Mms", "Sd", "Vas", "Dia", "Vd", "no", "Dd", "EBP", "numVC", "Hc",
      "Hg", "SPLmax", "SPLmaxLF", "USPL", "alfaVC", "Rt", "Ct", "gamma", "Rme", "Mpow", "Mcost", "Gloss",
      "VCCon", "c", "roo", "Thick", "Depth", "MagDepth", "Magnet", "Basket", "Outer", "Vcd", "DVol", "ParState"};
  // The order is the writer's, not alphabetical; Model, Manufacturer, ProvidedBy and Comment are
  // empty here, so they are absent.
  EXPECT_EQ(keys, expected);  // empty texts write no key
  EXPECT_NE(text.find("\r\nFs=30\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nDateAdded=20261211\r\n"), std::string::npos);
  // The status text is 23 + 1 + 23 + 2 = 49 characters, one per status position, the same count as
  // the all-'E' default.
  EXPECT_NE(text.find("\r\nParState=" + std::string(23, 'N') + "E" + std::string(23, 'N') + "CC\r\n"),
            std::string::npos);
}

TEST_F(DriverFile, RoundTripReproducesEveryStoredField) {
  // Writing under one separator and reading under the other shows that the file format does not
  // follow the current separator.
  for (const char separator : {'.', ','}) {
    test::TDecimalSeparatorScope scope(separator);
    TDriverObject driver(environment_);
    driver.Data.Brand = "Acme";
    driver.Data.Model = "W200 \xC3\xA4";
    driver.Data.Manufacturer = "Acme GmbH";
    driver.Data.ProvidedBy = "Grace";
    driver.Data.Comment = "line 1\r\nline 2 \xC2\xA4";
    driver.Data.DateAdded = EncodeDate(2011, 3, 4);
    driver.Data.DateModified = EncodeDate(2012, 5, 6);
    for (const auto& parameter : DriverParameters())
      SetParameterValue(driver.Data, parameter, 0.001 * (parameter.Pos + 1) / 3.0);
    driver.Data.numVC = 2;
    driver.Data.VCCon = 2;
    // Cycles E, C, N over every position so each status letter is written and read back.
    for (std::size_t i = 0; i < driver.Data.ParState.size(); ++i) driver.Data.ParState[i] = "ECN"[i % 3];
    TIniFile ini = TIniFile::FromText("");
    WriteDriverIni(ini, driver);
    // Read under the opposite separator; the scope ends with the loop pass, restoring the outer
    // one.
    test::TDecimalSeparatorScope other(separator == '.' ? ',' : '.');
    const TDriverObject back = Read(TIniFile::FromText(ini.Text()));
    EXPECT_EQ(back.Data.Brand, driver.Data.Brand);
    EXPECT_EQ(back.Data.Model, driver.Data.Model);
    EXPECT_EQ(back.Data.Manufacturer, driver.Data.Manufacturer);
    EXPECT_EQ(back.Data.ProvidedBy, driver.Data.ProvidedBy);
    EXPECT_EQ(back.Data.Comment, driver.Data.Comment);
    EXPECT_EQ(back.Data.DateAdded, driver.Data.DateAdded);
    EXPECT_EQ(back.Data.DateModified, driver.Data.DateModified);
    for (const auto& parameter : DriverParameters()) {
      const double expected = parameter.Pos == ppXlim ? 0.0 : GetParameterValue(driver.Data, parameter);
      EXPECT_NEAR_REL(GetParameterValue(back.Data, parameter), expected, 1e-14) << parameter.Name;
    }
    EXPECT_EQ(back.Data.ParState, driver.Data.ParState);
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(DriverFile, AnEmptySectionGivesTheDefaults) {
  // The text has no [Driver] section, so every field comes from construction and the reader's
  // defaults.
  const TDriverObject driver = Read(TIniFile::FromText(""));
  EXPECT_EQ(driver.Data.Fs, 0.0);
  EXPECT_EQ(driver.Data.numVC, 1);
  EXPECT_EQ(driver.Data.VCCon, 1);
  EXPECT_EQ(driver.Data.DateAdded, EncodeDate(2026, 12, 11));  // today at midnight
  // The defaults are texts in the file's float format (15 digits).
  EXPECT_EQ(driver.Data.roo, StrToFloatAny(FloatToStrDot(AirDensity(293.15, 101325.0, 0.3))));
  EXPECT_EQ(driver.Data.c, StrToFloatAny(FloatToStrDot(SoundVelocity(101325.0, driver.Data.roo))));
  EXPECT_EQ(std::string(driver.Data.ParState.begin(), driver.Data.ParState.end()), std::string(49, 'E'));
}

TEST_F(DriverFile, AnOlderFileWithCommasAndAMarker) {
  test::TDecimalSeparatorScope separator('.');
  // The file has no air entries, so this temperature changes the expected default density and
  // sound speed.
  environment_.Temperature = 300.0;
  const TDriverObject driver = Read(TIniFile(test::TestData("driver_comma_old.bdr")));
  EXPECT_EQ(driver.Data.Brand, "Acme");
  EXPECT_EQ(driver.Data.Model, "W 200,\xC3\xA4");
  EXPECT_EQ(driver.Data.Comment, "Paper cone\r\nF\xC3\xBCr kleine Geh\xC3\xA4use");
  EXPECT_EQ(driver.Data.DateAdded, EncodeDate(2012, 2, 29));
  EXPECT_EQ(driver.Data.DateModified, EncodeDate(2026, 12, 11));
  EXPECT_EQ(driver.Data.Qts, 0.38);
  EXPECT_EQ(driver.Data.Fs, 32.5);
  EXPECT_EQ(driver.Data.Re, 5.6);
  EXPECT_EQ(driver.Data.Vas, 0.042);
  EXPECT_EQ(driver.Data.Sd, 0.0214);
  EXPECT_EQ(driver.Data.numVC, 2);
  // No "roo" or "c": the parameters refer to the settings' air (here 300 K); the default
  // text goes through the writer's float format first.
  EXPECT_EQ(driver.Data.roo, StrToFloatAny(FloatToStrDot(AirDensity(300.0, 101325.0, 0.3))));
  EXPECT_EQ(driver.Data.c, StrToFloatAny(FloatToStrDot(SoundVelocity(101325.0, driver.Data.roo))));
  EXPECT_EQ(driver.Data.ParState[ppFs], 'E');
}

// Also shows that LF-only line ends are read.
TEST_F(DriverFile, ShortStatusTextsReplaceOnlyTheirPositions) {
  TDriverObject driver(environment_);  // 'N' everywhere but numVC, c and roo
  // A 10-letter text sets positions 0 to 9 and leaves the rest as the constructor set them.
  ReadDriverIni(TIniFile::FromText("[Driver]\nParState=CCCCCCCCCC\n"), driver, environment_, warnings_);
  EXPECT_EQ(std::string(driver.Data.ParState.begin(), driver.Data.ParState.end()),
            std::string(10, 'C') + std::string(13, 'N') + "E" + std::string(23, 'N') + "CC");
  // A 60-letter text on the same driver fills all 49 positions and the extra 11 letters are
  // dropped.
  ReadDriverIni(TIniFile::FromText("[Driver]\nParState=" + std::string(60, 'x') + "\n"), driver, environment_, warnings_);
  EXPECT_EQ(std::string(driver.Data.ParState.begin(), driver.Data.ParState.end()), std::string(49, 'x'));
}

TEST_F(DriverFile, IntegersOutOfRangeAreReplacedAndReported) {
  // Both values are out of range and each is replaced by 1 with its own warning.
  const TDriverObject driver = Read(TIniFile::FromText("[Driver]\nnumVC=0\nVCCon=7\n"));
  EXPECT_EQ(driver.Data.numVC, 1);
  EXPECT_EQ(driver.Data.VCCon, 1);
  ASSERT_EQ(warnings_.size(), 2u);
  // Text parsed from memory has an empty file name, hence the leading ": " before the section.
  EXPECT_EQ(warnings_[0], ": [Driver] numVC=0 is out of range; 1 is used");
}

TEST_F(DriverFile, AMalformedDateStopsTheRead) {
  TDriverObject driver(environment_);
  // 20120230 is February 30, which is no date.
  const TIniFile ini = TIniFile::FromText("[Driver]\nBrand=B\nDateAdded=20120230\nFs=40\n");
  EXPECT_THROW(ReadDriverIni(ini, driver, environment_, warnings_), EConvertError);
  // Brand is read before the bad date and keeps its value; Fs comes after it and stays at its
  // default, so reading stops at the first failing key without undoing earlier ones.
  EXPECT_EQ(driver.Data.Brand, "B");
  EXPECT_EQ(driver.Data.Fs, 0.0);
}

// What is at the path when a driver file is loaded, and the reason its error gives.
struct TNotADriver {
  // Case label used in failure messages.
  const char* What;
  // Creates whatever the case needs at the path; the "missing" case creates nothing.
  std::function<void(const std::string& path)> Make;
  // Expected text after "path: " in the error.
  std::string Reason;
};

// Each case must make LoadDriverFile throw EFileError; any other exception escapes and fails the
// test, and a successful load is reported by ADD_FAILURE.
TEST_F(DriverFile, LoadingRefusesWhatIsNotADriverFileWithItsReason) {
  const std::string no_section = "not a driver file (no [Driver] section)";
  const std::vector<TNotADriver> cases = {
      {"missing", [](const std::string&) {}, "file not found"},
      {"directory", [](const std::string& path) { QDir().mkpath(QString::fromStdString(path)); }, "is a directory"},
      {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
      {"link to /dev/zero",
       [](const std::string& path) { ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(path))); },
       "not a regular file"},
      {"empty", [](const std::string& path) { test::WriteFile(path, ""); }, no_section},
      {"plain text", [](const std::string& path) { test::WriteFile(path, "Fs=30\nBrand=Acme\n"); }, no_section},
      {"UTF-16 with BOM",
       [](const std::string& path) {
         // A UTF-16 little-endian text: the byte-order mark, then each ASCII byte followed by a
         // zero byte, which is expected to yield no recognizable [Driver] section.
         std::string utf16 = "\xFF\xFE";
         for (const char c : std::string("[Driver]\r\nFs=30\r\n")) utf16 += std::string{c, '\0'};
         test::WriteFile(path, utf16);
       },
       no_section},
      {"other sections only", [](const std::string& path) { test::WriteFile(path, "[Box]\r\nVr=0.05\r\n"); }, no_section},
      {"malformed date",
       [](const std::string& path) { test::WriteFile(path, "[Driver]\r\nDateAdded=20230230\r\n"); },
       "'20230230' is not a valid date (yyyymmdd)"},
  };
  test::TTempFolder folder;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A separate file per case, so the directory or FIFO of one case cannot affect the next.
    const std::string path = folder.File("case" + std::to_string(i) + ".bdr");
    cases[i].Make(path);
    try {
      LoadDriverFile(path, environment_, warnings_);
      ADD_FAILURE() << cases[i].What << ": loaded";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), path + ": " + cases[i].Reason) << cases[i].What;
    }
  }
  // No case may add a warning, not even the ones that fail after reading part of a file.
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(DriverFile, LoadingNamesTheDriverAfterItsFileAndReportsCorrections) {
  test::TTempFolder folder;
  const std::string path = folder.File("w200.bdr");
  // The section name is lower case and Fs uses a decimal comma with no separator scope set, so
  // both are accepted regardless of case and separator.
  test::WriteFile(path, "[driver]\r\nBrand=Acme\r\nFs=32,5\r\nnumVC=0\r\n");
  const auto driver = LoadDriverFile(path, environment_, warnings_);
  EXPECT_EQ(driver->FileName(), path);
  EXPECT_EQ(driver->Data.Brand, "Acme");
  EXPECT_EQ(driver->Data.Fs, 32.5);
  EXPECT_EQ(driver->Data.numVC, 1);
  // Unlike text parsed from memory, the warning is prefixed with the loaded file's path.
  EXPECT_EQ(warnings_, std::vector<std::string>{path + ": [Driver] numVC=0 is out of range; 1 is used"});
}

TEST_F(DriverFile, ANewDriverFileIsNamedAfterBrandAndModelWithoutCharactersFileNamesCannotHold) {
  const struct {
    const char *brand, *model, *name;
  } cases[] = {
      {"A/B", "X?", "A_B X_.bdr"},
      {"Acme", "W 200", "Acme W 200.bdr"},
      {"", "X:1", "X_1.bdr"},
      {"Acme", "", "Acme.bdr"},
      {" ", "", ""},
  };
  // Characters such as '/', '?' and ':' become '_', brand and model are joined by a space, an
  // empty part is left out with its space, and a brand of one blank with no model gives no name at
  // all.
  for (const auto& c : cases) EXPECT_EQ(DriverFileName(c.brand, c.model), c.name) << c.brand << "|" << c.model;
}

TEST_F(DriverFile, SavingUpdatesTheFileInPlaceOrLeavesItWhole) {
  test::TDecimalSeparatorScope separator('.');
  test::TTempFolder folder;
  const std::string path = folder.File("w200.bdr");
  // The file already has another section and an older Fs, so saving must keep the one and replace
  // the other.
  test::WriteFile(path, "[Notes]\r\nKept=yes\r\n\r\n[Driver]\r\nFs=20\r\n");
  TDriverObject driver = test::ConsistentDriver();
  driver.Data.Model = "W200";
  SaveDriverFile(path, driver);
  const TIniFile saved(path);
  EXPECT_EQ(saved.ReadString("Notes", "Kept", ""), "yes");
  EXPECT_EQ(saved.ReadString(kDriverSection, "Model", ""), "W200");
  // Fs is 30 in ConsistentDriver, so the old 20 was overwritten in place.
  EXPECT_EQ(saved.ReadString(kDriverSection, "Fs", ""), "30");

  // A write that fails part-way leaves the file as it was and says why.
  const std::string before = test::ReadFile(path);
  // A 4096-character comment makes the new file far larger than the 100 bytes of slack the limit
  // allows below.
  driver.Data.Comment = std::string(4096, 'x');
  {
    test::TFileSizeLimit limit(before.size() + 100);
    // rfind with position 0 returns 0 only when the message starts with "path: ".
    EXPECT_EQ(test::FileErrorOf([&] { SaveDriverFile(path, driver); }).rfind(path + ": ", 0), 0u);
  }
  // The failed save must leave the original bytes untouched.
  EXPECT_EQ(test::ReadFile(path), before);
  // Its folder does not exist, so the save fails before anything is written.
  const std::string nowhere = folder.File("missing/w.bdr");
  EXPECT_EQ(test::FileErrorOf([&] { SaveDriverFile(nowhere, driver); }).rfind(nowhere + ": ", 0), 0u);
}

}  // namespace
}  // namespace bextor
