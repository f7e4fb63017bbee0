// Opening a project file as the window and bextor-cli do.

#include "persistence/OpenProject.h"
#include "project/Project.h"

#include "common/Errors.h"
#include "persistence/ProjectFile.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bextor {
namespace {

using test::WriteFile;

// Counts calls of the manager's OnChange, so tests can check that opening a file, whether it works
// or fails, does not fire it.
class OpenProject : public ::testing::Test {
protected:
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
  int changes_ = 0;
  OpenProject() {
    manager_.OnChange = [this] { ++changes_; };
  }
};

TEST_F(OpenProject, AGoodFileBecomesTheActiveUnmodifiedProjectReadyToShow) {
  // Saved with a rear vent length and a voltage that do not follow from the other values.
  const auto design = test::Design(btVented);
  design->Box.RearVent.len = 9.0;
  design->Signal.U = 123.0;
  const std::string path = folder_.File("vented.bpr");
  SaveProjectToFile(path, *design);
  TBox expected_box = design->Box;
  // The expected box is the saved one passed through UpdateVents, which the checks below show
  // replaces the saved rear vent length.
  UpdateVents(expected_box);
  // A project already there, so the opened one is expected at index 1 and to become the active
  // one.
  manager_.AddProject();

  const TOpenedProject opened = OpenProjectFile(manager_, path);
  ASSERT_EQ(manager_.Count(), 2);
  EXPECT_EQ(opened.Project, manager_.Projects(1));
  EXPECT_EQ(manager_.ActiveProject(), opened.Project);
  EXPECT_TRUE(opened.Warnings.empty());
  EXPECT_EQ(opened.Project->FileName, path);
  EXPECT_EQ(opened.Project->Box.RearVent.len, expected_box.RearVent.len);
  EXPECT_NE(opened.Project->Box.RearVent.len, 9.0);
  const TProject& project = *opened.Project;
  // The voltage is expected to be recomputed as the square root of Re times P over Nd, not the 123
  // saved.
  EXPECT_EQ(project.Signal.U, std::sqrt(project.Driver.Data.Re * project.Signal.P / project.Box.Nd));
  // Recomputing values on open must leave the project unmodified.
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(changes_, 0);
}

TEST_F(OpenProject, ValuesOutOfRangeAreReturnedAsWarnings) {
  const std::string path = folder_.File("odd.bpr");
  WriteFile(path, "[Box]\r\nBType=9\r\nNd=0\r\n");
  const TOpenedProject opened = OpenProjectFile(manager_, path);
  EXPECT_EQ(opened.Warnings, (std::vector<std::string>{path + ": [Box] BType=9 is out of range; 0 is used",
                                                       path + ": [Box] Nd=0 is out of range; 1 is used"}));
  EXPECT_EQ(opened.Project->Box.BType, btClosed);
  // Warnings alone do not stop the project being added.
  EXPECT_EQ(manager_.Count(), 1);
}

TEST_F(OpenProject, AFileThatCannotBeReadLeavesTheManagerAsItWas) {
  const struct {
    const char* name;
    const char* content;  // nullptr: no file at all
    const char* reason;
  } cases[] = {{"letter.bpr", "Dear reader,\r\n", "not a Bextor project (no [ProjectInfo], [Driver] or [Box] section)"},
               {"badfilter.bpr", "[Box]\r\nBType=1\r\n[Filters]\r\nCount=1\r\nfilter0type=77\r\n",
                "Filter class not found!"},
               {"absent.bpr", nullptr, "file not found"}};
  TProject* first = manager_.AddProject();
  TProject* second = manager_.AddProject();
  for (TProject* active : {first, second}) {
    manager_.SetActiveProject(active);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = folder_.File(c.name);
      // A null content writes nothing, so absent.bpr never exists; files written in the first
      // round stay for the second, with the same content.
      if (c.content) WriteFile(path, c.content);
      EXPECT_EQ(test::FileErrorOf([&] { OpenProjectFile(manager_, path); }), path + ": " + c.reason);
      ASSERT_EQ(manager_.Count(), 2);
      EXPECT_EQ(manager_.Projects(0), first);
      EXPECT_EQ(manager_.Projects(1), second);
      // A failed open leaves the count, the order and the active project as they were, whichever
      // project was active.
      EXPECT_EQ(manager_.ActiveProject(), active);
    }
  }
  EXPECT_EQ(changes_, 0);

  TProjectManager empty(settings_);
  // An empty manager stays empty and without an active project.
  EXPECT_THROW(OpenProjectFile(empty, folder_.File("absent.bpr")), EFileError);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.ActiveProject(), nullptr);
}

}  // namespace
}  // namespace bextor
