/*
 * Saves projects with SaveProjectToFile and reads them back with LoadProjectFromFile into projects
 * held by the fixture's TProjectManager. Filled gives every stored field a value unlike its
 * default, and ExpectSameStoredFields then compares a saved project with its reloaded copy field
 * by field. Further tests cover every box type under both decimal separators, the order of
 * sections, and repeatable bytes. They also cover keys kept by an in-place save, targets a save
 * refuses, older hand-written files, and out-of-range values and filter guard rejects reported as
 * warnings. Failed loads and saves must name the file and leave the project and the old file as
 * they were.
 */
#include "persistence/ProjectFile.h"

#include "project/Project.h"
#include "common/Errors.h"
#include "filters/filter_crossover.h"
#include "filters/filter_parametriceq.h"
#include "common/IniFile.h"
#include "common/IniValues.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

class ProjectFile : public ::testing::Test {
protected:
  // A project of the given box type with every stored field set to something not default.
  TProject* Filled(int box_type) {
    // Each call adds a new project to the manager, so a loop of calls leaves several projects in
    // it.
    TProject* p = manager_.AddProject();
    p->Driver.Assign(test::ConsistentDriver());
    p->Driver.Data.Brand = "Acme";
    // A line break inside a stored string, which the round trip must keep.
    p->Driver.Data.Comment = "two\r\nlines";
    TBox& b = p->Box;
    b.BType = box_type;
    // Each field gets the next term of a series multiplied by 1.37 (0.137, 0.18769, ...), so two
    // fields swapped on reading would not compare equal.
    double value = 0.1;
    for (double* field : {&b.Vf, &b.Ff, &b.Qlf, &b.Qaf, &b.Qpf, &b.Vr, &b.Fr, &b.Qlr, &b.Qar, &b.Qpr, &b.Vc,
                          &b.Fc, &b.Qlc, &b.Qac, &b.Qpc, &b.Qiclfr, &b.Qiclfc, &b.Qiclcr, &b.T, &b.p, &b.phi,
                          &b.d, &b.theta, &b.Med, &b.alfaVC, &b.dTVC, &b.Sdfport, &b.Sdrport})
      *field = (value *= 1.37);
    b.Nd = 2;
    // Npr is only written for a passive-radiator box, as the round-trip test checks in the file
    // text.
    b.Npr = 3;
    b.Isobarik = true;
    for (TVent* vent : {&b.FrontVent, &b.RearVent, &b.IntraVent}) {
      vent->Num = 2;
      vent->Shape = 2;
      // The series goes on through the vents with a factor of 1.1, so the three vents get
      // different tuning frequencies.
      vent->Fb = (value *= 1.1);
      vent->Vb = 0.04;
      vent->dia1 = 0.05;
      vent->dia2 = 0.07;
      vent->carea = 0.0035;
      vent->len = 0.21;
      vent->k = 0.6;
      vent->CrossCalc = false;
    }
    // Reset first, so any field not set below holds its default.
    b.PassiveRadiator = TPassiveRadiator();
    b.PassiveRadiator.Vas = 0.02;
    b.PassiveRadiator.Qms = 5.0;
    b.PassiveRadiator.fs = 22.0;
    b.PassiveRadiator.Sd = 0.05;
    b.PassiveRadiator.Xmax = 0.012;
    b.PassiveRadiator.Me = 0.04;
    // 0x0000FF is written as Color=255 in [PlotSettings].
    p->Color = 0x0000FF;
    p->Signal.Rg = 0.3;
    p->Signal.P = 2.5;
    p->Options.VCInd = p->Options.FlatResponse = p->Options.TLPorts = true;
    p->ProjectInfo.Creator = "Ada";
    p->ProjectInfo.Description = "A sub\r\nfor the den";
    p->ProjectInfo.CreateDate = EncodeDate(2025, 1, 2);
    // One filter of every type, with even types enabled and odd ones disabled, so the enabled flag
    // is stored both ways.
    for (int type = 0; type < kFilterTypeCount; ++type) {
      p->Filters.push_back(CreateFilter(type));
      p->Filters.back()->FEnabled = type % 2 == 0;
      p->Filters.back()->Calculate();
    }
    return p;
  }

  // Compares what a save writes and a load reads: reals within a relative 1e-14, the rest exactly.
  static void ExpectSameStoredFields(const TProject& a, const TProject& b) {
    EXPECT_EQ(a.Driver.Data.Brand, b.Driver.Data.Brand);
    EXPECT_EQ(a.Driver.Data.Comment, b.Driver.Data.Comment);
    EXPECT_NEAR(a.Driver.Data.BL, b.Driver.Data.BL, 1e-14 * a.Driver.Data.BL);  // 15 digits in the file
    EXPECT_EQ(a.Driver.Data.ParState, b.Driver.Data.ParState);
    const TBox &x = a.Box, &y = b.Box;
    EXPECT_EQ(x.BType, y.BType);
    for (auto field : {&TBox::Vf, &TBox::Ff, &TBox::Qlf, &TBox::Qaf, &TBox::Qpf, &TBox::Vr, &TBox::Fr, &TBox::Qlr,
                       &TBox::Qar, &TBox::Qpr, &TBox::Vc, &TBox::Fc, &TBox::Qlc, &TBox::Qac, &TBox::Qpc,
                       &TBox::Qiclfr, &TBox::Qiclfc, &TBox::Qiclcr, &TBox::T, &TBox::p, &TBox::phi, &TBox::d,
                       &TBox::theta, &TBox::Med, &TBox::alfaVC, &TBox::dTVC, &TBox::Sdfport, &TBox::Sdrport})
      EXPECT_NEAR(x.*field, y.*field, 1e-14 * std::abs(x.*field));
    EXPECT_EQ(x.Nd, y.Nd);
    EXPECT_EQ(x.Isobarik, y.Isobarik);
    // The passive radiator is read back only for that box type, so for other boxes its values are
    // not compared.
    if (x.BType == btPassiveRadiator) {
      EXPECT_EQ(x.Npr, y.Npr);
      EXPECT_EQ(x.PassiveRadiator.Vas, y.PassiveRadiator.Vas);
      EXPECT_EQ(x.PassiveRadiator.fs, y.PassiveRadiator.fs);
      EXPECT_EQ(x.PassiveRadiator.Me, y.PassiveRadiator.Me);
    }
    for (auto vent : {&TBox::FrontVent, &TBox::RearVent, &TBox::IntraVent}) {
      const TVent &v = x.*vent, &w = y.*vent;
      EXPECT_EQ(v.Num, w.Num);
      EXPECT_EQ(v.Shape, w.Shape);
      EXPECT_NEAR(v.Fb, w.Fb, 1e-14 * v.Fb);
      EXPECT_EQ(v.dia2, w.dia2);
      EXPECT_EQ(v.k, w.k);
      EXPECT_EQ(v.CrossCalc, w.CrossCalc);
    }
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.Signal.Rg, b.Signal.Rg);
    EXPECT_EQ(a.Signal.P, b.Signal.P);
    EXPECT_EQ(a.Options.VCInd, b.Options.VCInd);
    EXPECT_EQ(a.Options.FlatResponse, b.Options.FlatResponse);
    EXPECT_EQ(a.Options.TLPorts, b.Options.TLPorts);
    EXPECT_EQ(a.ProjectInfo.Creator, b.ProjectInfo.Creator);
    EXPECT_EQ(a.ProjectInfo.Description, b.ProjectInfo.Description);
    EXPECT_EQ(a.ProjectInfo.CreateDate, b.ProjectInfo.CreateDate);
    ASSERT_EQ(a.Filters.size(), b.Filters.size());
    for (std::size_t i = 0; i < a.Filters.size(); ++i) {
      // Filters are compared through their saved parameter string and their complex response at 77
      // Hz.
      EXPECT_EQ(a.Filters[i]->SaveToString(), b.Filters[i]->SaveToString());
      EXPECT_EQ(a.Filters[i]->GetResponse(77.0), b.Filters[i]->GetResponse(77.0));
    }
  }

  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
  // The clock stands a quarter of a day past the start of a day, so the loss of the time of day
  // through the file can be seen.
  test::TFixedNowScope now_{EncodeDate(2026, 12, 11) + 0.25};
};

TEST_F(ProjectFile, EveryBoxTypeRoundTrips) {
  // Each box type is saved and loaded under both decimal separators, so reals must be written and
  // read the same whatever the separator.
  for (const char separator : {'.', ','}) {
    test::TDecimalSeparatorScope scope(separator);
    for (int type = btClosed; type <= btABC; ++type) {
      SCOPED_TRACE(testing::Message() << "type " << type << " separator " << separator);
      TProject* source = Filled(type);
      // Set first so the check below sees the save clear it.
      source->SetModified(true);
      const std::string path = settings_.FProjectsFolder + "design" + std::to_string(type) + ".bpr";
      SaveProjectToFile(path, *source);
      EXPECT_FALSE(source->Modified());
      EXPECT_EQ(source->FileName, path);
      // The save stamps ModifyDate with the fixed clock, fraction of the day included.
      EXPECT_EQ(source->ProjectInfo.ModifyDate, EncodeDate(2026, 12, 11) + 0.25);

      TProject* loaded = manager_.AddProject();
      EXPECT_TRUE(LoadProjectFromFile(path, *loaded).empty());
      EXPECT_EQ(loaded->FileName, path);
      // The file keeps the date without the time of day, so the loaded ModifyDate is the whole
      // day.
      EXPECT_EQ(loaded->ProjectInfo.ModifyDate, EncodeDate(2026, 12, 11));
      ExpectSameStoredFields(*source, *loaded);

      const std::string text = ReadFile(path);
      // The passive-radiator section and the Npr key appear in the file only for that box type.
      EXPECT_EQ(text.find("[PassiveRadiator]") != std::string::npos, type == btPassiveRadiator);
      EXPECT_EQ(text.find("\r\nNpr=") != std::string::npos, type == btPassiveRadiator);
      EXPECT_NE(text.find("[PlotSettings]\r\nColor=255\r\nWidth=1\r\n"), std::string::npos);
      // The description's CRLF is stored as one byte; the literal is split because a hex escape
      // takes every hex digit after it, and the f of "for" would be swallowed into it.
      EXPECT_NE(text.find("Description=A sub\xA4" "for the den\r\n"), std::string::npos);
    }
  }
}

TEST_F(ProjectFile, SectionsAreWrittenInOrderAndSavingTwiceGivesTheSameBytes) {
  TProject* project = Filled(btPassiveRadiator);
  const std::string path = folder_.File("twice.bpr");
  SaveProjectToFile(path, *project);
  const std::string first = ReadFile(path);
  std::vector<std::size_t> positions;
  // The sections in the order a save must write them; each position is the first occurrence in the
  // file.
  for (const char* section : {"[ProjectInfo]", "[Driver]", "[Box]", "[VentFront]", "[VentRear]", "[VentIntra]",
                              "[PlotSettings]", "[SignalSource]", "[Filters]", "[PassiveRadiator]", "[SimulatorOptions]"})
    positions.push_back(first.find(section));
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  // [ProjectInfo] opens the file, with nothing before it.
  EXPECT_EQ(positions.front(), 0u);
  // A second save under another clock, after which only ModifyDate may differ.
  SetFixedNow(EncodeDate(2027, 3, 4));
  SaveProjectToFile(path, *project);
  std::string second = ReadFile(path);
  const auto at = second.find("ModifyDate=20270304");
  ASSERT_NE(at, std::string::npos);
  // The 19 characters are the key, its equals sign and the eight date digits; put back to the
  // first save's value, the two files must match.
  second.replace(at, 19, "ModifyDate=20261211");
  EXPECT_EQ(second, first);
}

TEST_F(ProjectFile, ASaveKeepsWhatItDoesNotWrite) {
  TProject* project = Filled(btPassiveRadiator);
  const std::string path = folder_.File("kept.bpr");
  SaveProjectToFile(path, *project);
  // Changing the box type and dropping all but one filter, then saving in place over the
  // passive-radiator file with one filter per type.
  project->Box.BType = btVented;
  project->Filters.resize(1);
  SaveProjectToFile(path, *project);
  const TIniFile ini(path);
  // The in-place save keeps the passive-radiator section, Npr and the params of filters past the
  // new Count, none of which it writes any more.
  EXPECT_TRUE(ini.SectionExists("PassiveRadiator"));
  EXPECT_EQ(ini.ReadString("Box", "Npr", ""), "3");
  EXPECT_EQ(ini.ReadString("Filters", "Count", ""), "1");
  EXPECT_TRUE(ini.ValueExists("Filters", "filter7params"));
  TProject* loaded = manager_.AddProject();
  // Loading reads only Count filters and skips the passive radiator for a vented box, so the kept
  // keys do not come back.
  LoadProjectFromFile(path, *loaded);
  EXPECT_EQ(loaded->Filters.size(), 1u);
  EXPECT_EQ(loaded->Box.PassiveRadiator.Vas, 0.0);  // read only for a passive-radiator box
}

// A save updates a project file in place; anything else in the target's place is left alone,
// unless a new project replaces it whole.
TEST_F(ProjectFile, ASaveUpdatesOnlyProjectFilesAndANewProjectReplacesWhatWasThere) {
  TProject* project = Filled(btClosed);
  const std::string fifo = folder_.File("pipe.bpr");
  // A named pipe in the target's place; mode 0600 gives read and write to the owner only.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* reason;
  } refused[] = {{fifo, "not a Bextor project file"}, {"/dev/zero", "not a Bextor project file"},
                 {folder_.Path().substr(0, folder_.Path().size() - 1), "is a directory"}};
  for (const auto& target : refused) {
    SCOPED_TRACE(target.path);
    try {
      SaveProjectToFile(target.path, *project);
      FAIL() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(std::string(error.what()), target.path + ": " + target.reason);
    }
  }

  const std::string notes = folder_.File("notes.txt");
  WriteFile(notes, "[Shopping]\r\nMilk=2\r\n");
  // Replace overwrites the unrelated file whole: its section is gone and the project's sections
  // are there.
  SaveProjectToFile(notes, *project, TSaveMode::Replace);
  const TIniFile replaced(notes);
  EXPECT_FALSE(replaced.SectionExists("Shopping"));
  EXPECT_TRUE(replaced.SectionExists("Box"));
}

TEST_F(ProjectFile, AnOlderHandWrittenFileTakesTheDefaults) {
  // A comma as decimal separator, so the values below cannot depend on the separator being a dot.
  test::TDecimalSeparatorScope separator(',');
  TProject* project = manager_.AddProject();
  // A value set before the load that the test expects to survive it.
  project->ProjectInfo.Description = "kept";
  const auto warnings = LoadProjectFromFile(test::TestData("project_old.bpr"), *project);
  EXPECT_TRUE(warnings.empty());
  const TBox& box = project->Box;
  EXPECT_EQ(box.BType, btVented);
  EXPECT_EQ(box.Vr, 0.045);
  EXPECT_EQ(box.Fr, 35.5);
  EXPECT_EQ(box.T, 293.15);
  EXPECT_EQ(box.p, 101325.0);
  EXPECT_EQ(box.phi, 0.3);
  EXPECT_EQ(box.d, 1.0);
  EXPECT_EQ(box.alfaVC, 0.0039);
  EXPECT_EQ(box.Nd, 2);
  EXPECT_EQ(box.RearVent.dia1, 0.07);
  EXPECT_EQ(box.RearVent.len, 0.2);
  EXPECT_EQ(box.RearVent.dia2, 0.0);
  // Every vent is expected to hold the same defaults.
  for (const TVent* vent : {&box.FrontVent, &box.RearVent, &box.IntraVent}) {
    EXPECT_EQ(vent->k, 0.732);
    EXPECT_EQ(vent->Num, 1);
    EXPECT_EQ(vent->Shape, 1);
    EXPECT_FALSE(vent->CrossCalc);
  }
  EXPECT_EQ(project->Driver.Data.Fs, 30.0);
  // Only the first ten state characters are compared, each expected to be 'E'.
  EXPECT_EQ(std::string(project->Driver.Data.ParState.begin(), project->Driver.Data.ParState.begin() + 10),
            std::string(10, 'E'));
  EXPECT_EQ(project->Signal.Rg, 0.25);
  EXPECT_EQ(project->Signal.P, 1.0);
  EXPECT_TRUE(project->Options.TLPorts);
  EXPECT_FALSE(project->Options.VCInd);
  EXPECT_EQ(project->ProjectInfo.Creator, "Ada");
  EXPECT_EQ(project->ProjectInfo.Description, "kept");
  EXPECT_EQ(project->ProjectInfo.CreateDate, EncodeDate(2024, 1, 15));
  // ModifyDate is expected to be the whole day of the fixed clock.
  EXPECT_EQ(project->ProjectInfo.ModifyDate, EncodeDate(2026, 12, 11));
  EXPECT_EQ(project->Color, 0);
  ASSERT_EQ(project->Filters.size(), 2u);
  EXPECT_EQ(project->Filters[0]->FFilterType, ftParametricEQ);
  EXPECT_EQ(static_cast<TFilter_ParametricEQ&>(*project->Filters[0]).FCenter, 40.0);
  EXPECT_FALSE(project->Filters[1]->FEnabled);
  // Loading leaves the project unmodified.
  EXPECT_FALSE(project->Modified());
}

TEST_F(ProjectFile, ValuesOutOfRangeAreReplacedAndReported) {
  const std::string path = folder_.File("odd.bpr");
  // BType 9 and Nd 0 are out of range; the filter count still fits an int but is far beyond what
  // is accepted.
  WriteFile(path, "[Box]\r\nBType=9\r\nNd=0\r\n[Filters]\r\nCount=2000000000\r\n");
  TProject* project = manager_.AddProject();
  const auto warnings = LoadProjectFromFile(path, *project);
  EXPECT_EQ(project->Box.BType, btClosed);
  EXPECT_EQ(project->Box.Nd, 1);
  EXPECT_TRUE(project->Filters.empty());
  // Three warnings, one per bad value in the order read; the text of the count warning is not
  // checked.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], path + ": [Box] BType=9 is out of range; 0 is used");
  EXPECT_EQ(warnings[1], path + ": [Box] Nd=0 is out of range; 1 is used");
}

TEST_F(ProjectFile, FiltersTheirGuardRejectsAreReportedAndPassTheSignal) {
  test::TDecimalSeparatorScope separator('.');
  const std::string path = folder_.File("filters.bpr");
  // Types and params are in the stored numeric form; each line's comment names the filter it
  // describes.
  WriteFile(path,
            "[Box]\r\nBType=0\r\n[Filters]\r\nCount=5\r\n"
            "filter0type=0\r\nfilter0params=0;1;1000;50;0.707\r\n"  // Butterworth lowpass of order 1000
            "filter1type=4\r\nfilter1params=0;1;40;2;6\r\n"         // a sound parametric EQ
            "filter2type=1\r\nfilter2params=2;1;11;20;0.707\r\n"    // Bessel highpass of order 11
            "filter3type=0\r\nfilter3params=3;1;2;50;0\r\n"         // second-order section with Q 0
            "filter4type=2\r\nfilter4params=0;0;1;0;0.707\r\n");    // disabled allpass without delay
  TProject* project = manager_.AddProject();
  const auto warnings = LoadProjectFromFile(path, *project);
  const std::string unchanged = "; the filter passes the signal unchanged";
  // Warnings number filters from 1, so the sound EQ at index 1 is filter 2 and has none; the
  // disabled allpass is reported as well.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          path + ": filter 1 (Lowpass, Butterworth): order 1000 is outside 1..10" + unchanged,
                          path + ": filter 3 (Highpass, Bessel): order 11 is outside 1..10" + unchanged,
                          path + ": filter 4 (Lowpass, SOS, User specified fc and Q): Q must be greater than 0" +
                              unchanged,
                          path + ": filter 5 (Allpass): delay time must be greater than 0" + unchanged}));
  ASSERT_EQ(project->Filters.size(), 5u);
  // Each rejected filter must pass the signal exactly unchanged: a response of 1 and a group delay
  // of 0 at 50 Hz.
  for (std::size_t i : {0u, 2u, 3u, 4u}) {
    EXPECT_EQ(project->Filters[i]->GetResponse(50.0), TComplex(1.0, 0.0)) << i;
    EXPECT_EQ(project->Filters[i]->GetGroupDelay(50.0), 0.0) << i;
  }
  // The sound EQ still acts at its 40 Hz centre.
  EXPECT_NE(project->Filters[1]->GetResponse(40.0), TComplex(1.0, 0.0));
}

TEST_F(ProjectFile, FailedLoadsNameTheFileAndTheProjectCanBeDropped) {
  const struct {
    std::string name, content, reason;
  } cases[] = {
      {"baddate.bpr", "[ProjectInfo]\r\nCreateDate=20240230\r\n", "20240230"},
      {"badfilter.bpr", "[Box]\r\nBType=0\r\n[Filters]\r\nCount=1\r\nfilter0type=12\r\n", "Filter class not found!"},
      {"baddriver.bpr", "[Driver]\r\nDateModified=2024x101\r\n", "2024x101"},
      {"notes.bpr", "Shopping list\r\n[Groceries]\r\nmilk=2\r\n", "not a Bextor project"},
  };
  // Each case adds a project to keep and one to load into, so the kept one is left active once the
  // failed one is removed.
  for (const auto& c : cases) {
    const std::string path = folder_.File(c.name);
    WriteFile(path, c.content);
    TProject* kept = manager_.AddProject();
    TProject* project = manager_.AddProject();
    try {
      LoadProjectFromFile(path, *project);
      FAIL() << c.name;
    } catch (const EFileError& error) {
      // Only parts of the message are checked: the path followed by a colon, and the reason text.
      EXPECT_NE(std::string(error.what()).find(path + ": "), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
    manager_.RemoveProject(project);  // what the main window does with a half-read project
    EXPECT_EQ(manager_.ActiveProject(), kept);
  }
  TProject* project = manager_.AddProject();
  try {
    LoadProjectFromFile(folder_.File("absent.bpr"), *project);
    FAIL();
  } catch (const EFileError& error) {
    // For a file that does not exist the whole message is fixed.
    EXPECT_EQ(std::string(error.what()), folder_.File("absent.bpr") + ": file not found");
  }
}

TEST_F(ProjectFile, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  TProject* project = Filled(btVented);
  const std::string path = folder_.File("saved.bpr");
  SaveProjectToFile(path, *project);
  const std::string before = ReadFile(path);
  // Kept to show that a failed save does not stamp a new ModifyDate.
  const TDateTime saved_date = project->ProjectInfo.ModifyDate;

  project->Box.Vr = 0.123;
  project->SetModified(true);
  SetFixedNow(EncodeDate(2027, 1, 1));
  // Too big for the limit below: a small one used to vanish in an unchecked buffered flush.
  for (std::size_t size : {std::size_t{10} << 10, std::size_t{200} << 10}) {
    project->ProjectInfo.Description = std::string(size, 'x');
    {
      test::TFileSizeLimit limit(8192);
      EXPECT_THROW(SaveProjectToFile(path, *project), EFileError);
    }
    // The old bytes, the modified flag, the file name and the date all survive the failed save.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(project->Modified());
    EXPECT_EQ(project->FileName, path);
    EXPECT_EQ(project->ProjectInfo.ModifyDate, saved_date);
  }

  // A path inside a folder that does not exist.
  const std::string nowhere = folder_.File("missing folder/new.bpr");
  try {
    SaveProjectToFile(nowhere, *project);
    FAIL();
  } catch (const EFileError& error) {
    // rfind at position 0 checks that the message starts with the path and a colon.
    EXPECT_EQ(std::string(error.what()).rfind(nowhere + ": ", 0), 0u) << error.what();
  }
  EXPECT_TRUE(project->Modified());
  EXPECT_EQ(project->FileName, path);
  // mkpath makes the folder, so the save meets a directory where the file should be.
  QDir().mkpath(QString::fromStdString(folder_.File("dir.bpr")));  // a folder in the file's place
  EXPECT_THROW(SaveProjectToFile(folder_.File("dir.bpr"), *project), EFileError);
}

}  // namespace
}  // namespace bextor
