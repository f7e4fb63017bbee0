// Golden files: a project and a driver file of our own, read and written again, byte for
// byte. Both were written once by the program's writers and checked by hand against the file
// formats (section and key order, number format, CR LF line ends, no empty line at the end).

#include "persistence/DriverFile.h"
#include "common/IniFile.h"
#include "common/IniValues.h"
#include "persistence/ProjectFile.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace bextor {
namespace {

// The line of `text` with the given number (1 first), its CR shown as "\r"; "(none)" after
// the end.
std::string LineOf(const std::string& text, std::size_t number) {
  std::istringstream lines(text);
  std::string line;
  for (std::size_t i = 0; i < number; ++i)
    if (!std::getline(lines, line)) return "(none)";
  if (!line.empty() && line.back() == '\r') line.replace(line.size() - 1, 1, "\\r");
  return line;
}

// Equal bytes; otherwise the first line that differs, as written and as in the golden file.
testing::AssertionResult SameBytes(const std::string& written, const std::string& golden) {
  if (written == golden) return testing::AssertionSuccess();
  const auto [at, golden_at] = std::mismatch(written.begin(), written.end(), golden.begin(), golden.end());
  const auto line = static_cast<std::size_t>(std::count(written.begin(), at, '\n')) + 1;
  return testing::AssertionFailure() << "line " << line << " differs (" << written.size() << " bytes written, "
                                     << golden.size() << " in the golden file)\n  written: " << LineOf(written, line)
                                     << "\n  golden:  " << LineOf(golden, line);
}

class GoldenFile : public ::testing::Test {
protected:
  test::TDecimalSeparatorScope separator_{'.'};
  test::TFixedNowScope now_{EncodeDate(2026, 3, 14) + 0.5};  // the golden project's ModifyDate
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
};

// A passive-radiator design (the one box type with every section) with two filters, a
// two-line driver comment, a non-ASCII model name and numbers in both notations.
TEST_F(GoldenFile, AProjectIsWrittenAgainByteForByte) {
  const std::string golden = test::TestData("golden_project.bpr");
  TProject* project = manager_.AddProject();
  EXPECT_TRUE(LoadProjectFromFile(golden, *project).empty());
  EXPECT_EQ(project->Box.Npr, 2);
  EXPECT_EQ(project->Filters.size(), 2U);
  const std::string path = folder_.File("written.bpr");
  SaveProjectToFile(path, *project, TSaveMode::Replace);
  EXPECT_TRUE(SameBytes(test::ReadFile(path), test::ReadFile(golden)));
}

TEST_F(GoldenFile, ADriverIsWrittenAgainByteForByte) {
  const std::string golden = test::TestData("golden_driver.bdr");
  std::vector<std::string> warnings;
  const auto driver = LoadDriverFile(golden, settings_.Environment, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(driver->Data.Thick, 1.5e-7);
  const std::string path = folder_.File("written.bdr");
  TIniFile ini = TIniFile::NewFile(path);
  WriteDriverIni(ini, *driver);
  ini.UpdateFile();
  EXPECT_TRUE(SameBytes(test::ReadFile(path), test::ReadFile(golden)));
}

}  // namespace
}  // namespace bextor
