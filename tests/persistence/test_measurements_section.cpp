// A project's measurements in its project file: a section of their own after the sections
// every project file has, which leaves those sections byte for byte as they were.

#include "persistence/MeasurementsSection.h"

#include "common/IniFile.h"
#include "common/IniValues.h"
#include "persistence/MeasurementFile.h"
#include "persistence/OpenProject.h"
#include "persistence/ProjectFile.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

// Each test gets a fresh temporary folder with a three-row response file and a three-row impedance
// file, written by the constructor.
class MeasurementsSection : public ::testing::Test {
protected:
  MeasurementsSection() {
    WriteFile(response_, "* Freq(Hz) SPL(dB) Phase(degrees)\n20 80 10\n200 90 -20\n2000 85 -90\n");
    WriteFile(impedance_, "10 6.5 5\n40 30 0\n1000 9 40\n");
  }
  // A closed-box design with a response shown 6 dB down and an impedance hidden.
  std::unique_ptr<TProject> DesignWithMeasurements() {
    auto project = test::Design(btClosed);
    std::vector<std::string> warnings;
    // The colours 0x0080FF and 0xFFC040 appear in the saved file in decimal, as 33023 and
    // 16760896; warnings from reading the files go unchecked.
    project->Measurements.push_back(MeasurementFromFile(response_, 0x0080FF, warnings));
    // The file holds this offset as -6.5, and the impedance's untouched one as 0.
    project->Measurements.back().LevelOffset = -6.5;
    project->Measurements.push_back(MeasurementFromFile(impedance_, 0xFFC040, warnings));
    project->Measurements.back().Shown = false;
    return project;
  }

  // A fixed clock, so every save in a test writes the same dates and the byte comparisons hold.
  test::TFixedNowScope now_{EncodeDate(2026, 12, 13)};
  test::TTempFolder folder_;
  // Members are built in declaration order, so folder_ must come before these paths and the
  // settings built from it.
  const std::string response_ = folder_.File("woofer.frd");
  const std::string impedance_ = folder_.File("woofer.zma");
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
  TEnvironment environment_;
};

TEST_F(MeasurementsSection, TheMeasurementsComeBackWithTheProject) {
  const auto project = DesignWithMeasurements();
  const std::string path = folder_.File("design.bpr");
  // Replace writes the file anew rather than updating whatever the path held.
  SaveProjectToFile(path, *project, TSaveMode::Replace);

  // The section holds only path, kind, shown flag, colour and offset, so the three curve points
  // checked below are read again from the measurement files.
  const TOpenedProject opened = OpenProjectFile(manager_, path);
  EXPECT_TRUE(opened.Warnings.empty());
  const auto& read = opened.Project->Measurements;
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const TMeasurement& expected = project->Measurements[i];
    EXPECT_EQ(read[i].Path, expected.Path);
    EXPECT_EQ(read[i].Kind, expected.Kind);
    EXPECT_EQ(read[i].Shown, expected.Shown);
    EXPECT_EQ(read[i].Color, expected.Color);
    EXPECT_EQ(read[i].LevelOffset, expected.LevelOffset);
    ASSERT_FALSE(read[i].Missing());
    EXPECT_EQ(read[i].Curve->Points.size(), 3u);
  }
  // The loop only checks that kinds match the originals; this pins the second entry to impedance.
  EXPECT_EQ(read[1].Kind, TMeasurementKind::Impedance);
}

TEST_F(MeasurementsSection, TheSpecifiedSectionsAreWrittenAsWithoutMeasurements) {
  auto project = DesignWithMeasurements();
  const std::string with = folder_.File("with.bpr"), without = folder_.File("without.bpr");
  SaveProjectToFile(with, *project, TSaveMode::Replace);
  const auto measurements = std::move(project->Measurements);
  // A moved-from vector is valid but not guaranteed empty, so clear() makes the second save one
  // without measurements.
  project->Measurements.clear();
  SaveProjectToFile(without, *project, TSaveMode::Replace);

  const std::string plain = ReadFile(without), extended = ReadFile(with);
  EXPECT_EQ(plain.find("Measurements"), std::string::npos);
  // Everything before the new section is byte for byte a file saved without measurements.
  ASSERT_TRUE(extended.starts_with(plain));
  // The tail is a blank line, the header and Count, then five keys per entry numbered from 0 in
  // list order: path, kind name, shown as 1 or 0, colour in decimal and the offset.
  EXPECT_EQ(extended.substr(plain.size()),
            "\r\n[Measurements]\r\nCount=2\r\n"
            "measurement0file=" + response_ + "\r\nmeasurement0kind=Response\r\nmeasurement0shown=1\r\n"
            "measurement0color=33023\r\nmeasurement0offset=-6.5\r\n"
            "measurement1file=" + impedance_ + "\r\nmeasurement1kind=Impedance\r\nmeasurement1shown=0\r\n"
            "measurement1color=16760896\r\nmeasurement1offset=0\r\n");
}

TEST_F(MeasurementsSection, ReadersOfTheSpecifiedSectionsSeeTheSameProject) {
  const auto project = DesignWithMeasurements();
  const std::string with = folder_.File("with.bpr");
  SaveProjectToFile(with, *project, TSaveMode::Replace);
  const std::string extended = ReadFile(with);
  // Cut at the CRLF that opens the section, which the previous test shows follows the plain
  // sections directly.
  const std::string plain = extended.substr(0, extended.find("\r\n[Measurements]"));

  // The section readers alone, as every reader of those sections does, then written anew.
  std::vector<std::string> texts;
  for (const std::string& text : {plain, extended}) {
    TProject read(nullptr, environment_);
    std::vector<std::string> warnings;
    // ReadProject skips the section without a warning and leaves the measurements empty for both
    // texts.
    ReadProject(TIniFile::FromText(text), read, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(read.Measurements.empty());
    const std::string copy = folder_.File("copy.bpr");
    SaveProjectToFile(copy, read, TSaveMode::Replace);
    texts.push_back(ReadFile(copy));
  }
  EXPECT_EQ(texts[0], texts[1]);
  // Both texts save back to exactly the plain sections: nothing is lost or added.
  EXPECT_EQ(texts[0], plain);
}

TEST_F(MeasurementsSection, ASaveInPlaceKeepsTheFileByteForByte) {
  const auto project = DesignWithMeasurements();
  const std::string path = folder_.File("design.bpr");
  SaveProjectToFile(path, *project, TSaveMode::Replace);
  const std::string before = ReadFile(path);
  TProject read(nullptr, environment_);
  // LoadProjectFromFile reads the measurements too, and the default mode updates the file in
  // place; together they give back the very same bytes.
  LoadProjectFromFile(path, read);
  SaveProjectToFile(path, read);
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(MeasurementsSection, FewerMeasurementsRemoveTheKeysOfTheOthers) {
  auto project = DesignWithMeasurements();
  const std::string path = folder_.File("design.bpr");
  SaveProjectToFile(path, *project, TSaveMode::Replace);
  project->Measurements.erase(project->Measurements.begin());
  // An in-place save: the index-1 keys from the two-entry file stay unless the save removes them,
  // and the impedance moves to index 0.
  SaveProjectToFile(path, *project);
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Measurements", "Count", -1), 1);
  EXPECT_EQ(ini.ReadString("Measurements", "measurement0file", ""), impedance_);
  for (const char* key : {"measurement1file", "measurement1kind", "measurement1shown", "measurement1color",
                          "measurement1offset"})
    EXPECT_FALSE(ini.ValueExists("Measurements", key)) << key;
  // With no measurements left, the section stays with Count=0 and its index-0 keys go.
  project->Measurements.clear();
  SaveProjectToFile(path, *project);
  EXPECT_EQ(TIniFile(path).ReadInteger("Measurements", "Count", -1), 0);
  EXPECT_FALSE(TIniFile(path).ValueExists("Measurements", "measurement0file"));
}

TEST_F(MeasurementsSection, AMissingMeasurementFileLeavesTheProjectOpenAndTheMeasurementMissing) {
  const auto project = DesignWithMeasurements();
  const std::string path = folder_.File("design.bpr");
  SaveProjectToFile(path, *project, TSaveMode::Replace);
  ASSERT_EQ(std::remove(response_.c_str()), 0);

  const TOpenedProject opened = OpenProjectFile(manager_, path);
  const auto& read = opened.Project->Measurements;
  ASSERT_EQ(read.size(), 2u);
  // The entry is kept with its stored path and offset, only marked missing, with the reason in
  // Problem.
  EXPECT_TRUE(read[0].Missing());
  EXPECT_EQ(read[0].Problem, response_ + ": file not found");
  EXPECT_EQ(read[0].Path, response_);
  EXPECT_EQ(read[0].LevelOffset, -6.5);
  EXPECT_FALSE(read[1].Missing());
  EXPECT_EQ(opened.Warnings, std::vector<std::string>{response_ + ": file not found; the measurement is shown as missing"});
  // Saving keeps the missing measurement, so it comes back once the file is there again.
  SaveProjectToFile(path, *opened.Project);
  EXPECT_EQ(TIniFile(path).ReadString("Measurements", "measurement0file", ""), response_);
}

TEST_F(MeasurementsSection, OddStoredValuesAreReadSafely) {
  std::filesystem::create_directory(folder_.File("sub"));
  WriteFile(folder_.File("sub/rel.zma"), "10 6\n20 7\n");
  const std::string path = folder_.File("odd.bpr");
  // Entry 0 has a relative path and a non-numeric offset, entry 1 no file, entry 2 an unknown kind
  // name, and entry 3 is absent though Count says 4.
  WriteFile(path,
            "[Box]\r\nBType=0\r\n[Measurements]\r\nCount=4\r\nmeasurement0file=sub/rel.zma\r\n"
            "measurement0offset=abc\r\nmeasurement1kind=Response\r\nmeasurement2file=" + response_ +
            "\r\nmeasurement2kind=Strange\r\nmeasurement2color=255\r\n");
  TProject project(nullptr, environment_);
  const auto warnings = LoadProjectFromFile(path, project);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(project.Measurements.size(), 2u);  // entries without a file are left out
  // The relative path is resolved against the project file's folder.
  EXPECT_EQ(project.Measurements[0].Path, folder_.File("sub/rel.zma"));
  EXPECT_EQ(project.Measurements[0].Kind, TMeasurementKind::Impedance);  // by the extension
  // The unreadable offset becomes 0, the missing colour the default for index 0, and the missing
  // shown flag true.
  EXPECT_EQ(project.Measurements[0].LevelOffset, 0.0);
  EXPECT_EQ(project.Measurements[0].Color, DefaultMeasurementColor(0));
  EXPECT_TRUE(project.Measurements[0].Shown);
  EXPECT_FALSE(project.Measurements[0].Missing());
  // File entry 2 becomes the second element; its unknown kind reads as Response and its colour 255
  // is kept.
  EXPECT_EQ(project.Measurements[1].Kind, TMeasurementKind::Response);
  EXPECT_EQ(project.Measurements[1].Color, 255);

  // Loading again into the same project: the count is replaced by 0 and reported, and the two
  // measurements read before are gone.
  WriteFile(path, "[Box]\r\nBType=0\r\n[Measurements]\r\nCount=1000000\r\n");
  EXPECT_EQ(LoadProjectFromFile(path, project),
            std::vector<std::string>{path + ": [Measurements] Count=1000000 is out of range; 0 is used"});
  EXPECT_TRUE(project.Measurements.empty());
}

}  // namespace
}  // namespace bextor
