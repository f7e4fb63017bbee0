/*
 * Exercises TProjectManager and the TProject records it owns, on settings rooted in a temporary
 * folder. Projects join the list through AddProject, or through CreateProject and then
 * AdoptProject, and the newest one becomes active. DuplicateProject makes a deep, modified,
 * unsaved copy with a free name and curve colour. Other cases cover names, the active index after
 * removal, change notices, the signal's power/voltage pair, driver replacement and where a
 * Linkwitz transform starts.
 */
#include "project/Project.h"

#include "common/Errors.h"
#include "filters/filter_parametriceq.h"
#include "filters/filter_linkwitztransform.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace bextor {
namespace {

// Members are built in declaration order: settings_ reads documents_.Path() and manager_ takes
// settings_, so moving a member above the one it uses would hand it an unconstructed object.
class ProjectManager : public ::testing::Test {
protected:
  test::TTempFolder documents_;
  TSettings settings_{documents_.Path(), documents_.Path()};
  TProjectManager manager_{settings_};
  // Appends the name directly to FProjectsFolder with no separator added; IsProjectOpen below
  // accepts the result as the saved project's path.
  std::string InProjects(const std::string& name) const { return settings_.FProjectsFolder + name; }
};

// A fresh project takes its box temperature from the settings' environment, and its driver is
// already bound to the project's own signal and option records.
TEST_F(ProjectManager, ANewProject) {
  TProject* project = manager_.AddProject();
  EXPECT_EQ(project->FileName, "");
  EXPECT_TRUE(project->Visible);
  EXPECT_FALSE(project->Modified());
  EXPECT_TRUE(project->Filters.empty());
  EXPECT_EQ(project->Box.T, settings_.Environment.Temperature);
  EXPECT_EQ(project->Driver.Signal(), &project->Signal);
  EXPECT_EQ(project->Driver.Options(), &project->Options);
  EXPECT_EQ(project->Owner(), &manager_);
}

// Name counts only while FileName is empty; after that the name is the file name without folder
// and last extension, so "v1.2 final.bpr" keeps its inner dot as "v1.2 final".
TEST_F(ProjectManager, NamesComeFromTheFileOrTheName) {
  TProject* project = manager_.AddProject();
  project->Name = "abc";
  EXPECT_EQ(project->GetName(), "abc");
  project->FileName = "/designs/My sub.bpr";
  EXPECT_EQ(project->GetName(), "My sub");
  project->FileName = "/designs/v1.2 final.bpr";
  EXPECT_EQ(project->GetName(), "v1.2 final");
}

// The copy is deep: box sub-records, driver data and filters are separate objects, so edits to the
// copy leave the source untouched and unmodified, and the copied filter is a new object with the
// same response.
TEST_F(ProjectManager, CopiesAreIndependentModifiedAndActive) {
  TProject* source = manager_.AddProject();
  source->FileName = "/designs/My sub.bpr";
  source->Box.BType = btPassiveRadiator;
  source->Box.RearVent.len = 0.2;
  source->Box.PassiveRadiator.Sd = 0.03;
  source->Driver.Data.Fs = 28.0;
  source->Signal.Rg = 0.4;
  source->Options.VCInd = true;
  source->Color = 0x00FF00;
  source->ProjectInfo.Creator = "Ada";
  source->Filters.push_back(CreateFilter(ftParametricEQ));
  static_cast<TFilter_ParametricEQ&>(*source->Filters[0]).FGain = -4.5;
  source->Filters[0]->Calculate();
  // A later project is active here, so the next check shows that duplicating moves the active
  // project to the copy.
  manager_.AddProject();

  TProject* copy = manager_.DuplicateProject(*source);
  EXPECT_EQ(manager_.ActiveProject(), copy);
  EXPECT_EQ(copy->GetName(), "Copy of My sub");
  EXPECT_EQ(copy->FileName, "");
  EXPECT_TRUE(copy->Modified());
  EXPECT_EQ(copy->Box.BType, btPassiveRadiator);
  EXPECT_EQ(copy->Box.RearVent.len, 0.2);
  EXPECT_EQ(copy->Driver.Data.Fs, 28.0);
  EXPECT_EQ(copy->Signal.Rg, 0.4);
  EXPECT_TRUE(copy->Options.VCInd);
  EXPECT_NE(copy->Color, source->Color);  // its own curve colour (see below)
  EXPECT_EQ(copy->ProjectInfo.Creator, "Ada");
  EXPECT_EQ(copy->Driver.Signal(), &copy->Signal);  // re-pointed at the copy's own records
  ASSERT_EQ(copy->Filters.size(), 1u);
  EXPECT_NE(copy->Filters[0].get(), source->Filters[0].get());
  EXPECT_EQ(copy->Filters[0]->GetResponse(30.0), source->Filters[0]->GetResponse(30.0));

  copy->Box.Vr = 0.5;
  copy->Box.RearVent.len = 0.3;
  copy->Box.PassiveRadiator.Sd = 0.05;
  copy->Driver.Data.Fs = 40.0;
  // Vr was never set on the source, so it keeps its default 0.0.
  EXPECT_EQ(source->Box.Vr, 0.0);
  EXPECT_EQ(source->Box.RearVent.len, 0.2);
  EXPECT_EQ(source->Box.PassiveRadiator.Sd, 0.03);
  EXPECT_EQ(source->Driver.Data.Fs, 28.0);
  EXPECT_FALSE(source->Modified());
  // Assigning a bare box record to a project is refused with EAssignError.
  EXPECT_THROW(copy->Assign(copy->Box), EAssignError);
}

// Copies are named "Copy of <name>", then " (n)" with the smallest n from 2 that no open project
// uses, ignoring case. Trace: the first copy takes the plain name, the second (2), and the third
// skips (3), held by other, to get (4). Colours 0 and 1 count as used, 1 through a near match, so
// the copies take 2, 3 and 4.
TEST_F(ProjectManager, CopiesGetANameNoOpenProjectHasAndACurveColourNoneUses) {
  TProject* source = manager_.AddProject();
  source->FileName = "/designs/Sub.bpr";
  source->Color = CurveColors()[0];
  TProject* other = manager_.AddProject();
  other->Name = "copy of sub (3)";  // taken whatever the letter case
  other->Color = CurveColors()[1] + 0x101010;  // close enough to look the same
  const struct {
    const char* name;
    std::int32_t color;
  } expected[] = {{"Copy of Sub", CurveColors()[2]}, {"Copy of Sub (2)", CurveColors()[3]}, {"Copy of Sub (4)", CurveColors()[4]}};
  for (const auto& e : expected) {
    const TProject* copy = manager_.DuplicateProject(*source);
    EXPECT_EQ(copy->GetName(), e.name);
    EXPECT_EQ(copy->Color, e.color) << e.name;
  }
  // A copy of a copy names the copy; a closed project's name and colour are free again.
  EXPECT_EQ(manager_.DuplicateProject(*manager_.Projects(2))->GetName(), "Copy of Copy of Sub");
  // Index 3 is "Copy of Sub (2)" with colour 3; closing it frees both, so the next copy takes that
  // name and the lowest free colour, 3.
  manager_.RemoveProject(manager_.Projects(3));
  EXPECT_EQ(manager_.DuplicateProject(*source)->GetName(), "Copy of Sub (2)");
  EXPECT_EQ(manager_.ActiveProject()->Color, CurveColors()[3]);
}

// Every colour is used twice except index 5, used once. With none free, a copy takes the least
// used one, 5; after that all are used twice and the tie goes to index 0.
TEST_F(ProjectManager, WhenEveryCurveColourIsTakenACopyGetsTheLeastUsedOne) {
  const std::vector<std::int32_t>& colors = CurveColors();
  for (std::size_t i = 0; i < colors.size(); ++i)
    for (std::size_t n = 0; n < (i == 5 ? 1u : 2u); ++n) manager_.AddProject()->Color = colors[i];
  EXPECT_EQ(manager_.DuplicateProject(*manager_.Projects(0))->Color, colors[5]);
  EXPECT_EQ(manager_.DuplicateProject(*manager_.Projects(0))->Color, colors[0]);
}

// Only saved projects are compared, ignoring letter case and the .bpr extension; a bare name is
// looked up in the projects folder, while another folder, another extension or an empty name
// matches nothing.
TEST_F(ProjectManager, OpenProjectsAndNameChecks) {
  TProject* project = manager_.AddProject();
  project->FileName = InProjects("sub.bpr");
  manager_.AddProject();  // never saved: never matches
  EXPECT_TRUE(manager_.IsProjectOpen("SUB"));
  EXPECT_TRUE(manager_.IsProjectOpen("Sub.BPR"));
  EXPECT_TRUE(manager_.IsProjectOpen(InProjects("sub")));
  EXPECT_FALSE(manager_.IsProjectOpen("sub.txt"));
  EXPECT_FALSE(manager_.IsProjectOpen("/elsewhere/sub.bpr"));
  EXPECT_FALSE(manager_.IsProjectOpen(""));

  // The message is overwritten on every check and cleared on success, so no stale text survives.
  std::string message = "old";
  EXPECT_FALSE(manager_.ValidateProjectName("", message));
  EXPECT_EQ(message, "Empty name not allowed");
  EXPECT_FALSE(manager_.ValidateProjectName("a/b", message));
  EXPECT_EQ(message, "Contains invalid characters [\\/:*?\"<>|]");
  EXPECT_FALSE(manager_.ValidateProjectName("sub", message));
  EXPECT_EQ(message, "Project with same name already open");
  EXPECT_TRUE(manager_.ValidateProjectName("good", message));
  EXPECT_EQ(message, "");
}

// Removing the active last project activates the one before it; removing the active first one
// activates the one that moves into its place.
TEST_F(ProjectManager, ActiveIndexFollowsAddingAndRemoving) {
  EXPECT_EQ(manager_.ActiveProject(), nullptr);
  TProject* a = manager_.AddProject();
  TProject* b = manager_.AddProject();
  TProject* c = manager_.AddProject();
  EXPECT_EQ(manager_.ActiveProject(), c);
  manager_.RemoveProject(c);
  EXPECT_EQ(manager_.ActiveProject(), b);
  manager_.SetActiveProject(a);
  manager_.RemoveProject(a);  // the one that followed becomes active
  EXPECT_EQ(manager_.ActiveProject(), b);
  // Neither out-of-range index changes the active index, which stays 0.
  manager_.SetActiveProjectIndex(5);
  manager_.SetActiveProjectIndex(-1);
  EXPECT_EQ(manager_.ActiveProjectIndex(), 0);
  manager_.RemoveProject(b);
  EXPECT_EQ(manager_.ActiveProjectIndex(), -1);
  EXPECT_EQ(manager_.ActiveProject(), nullptr);
  EXPECT_EQ(manager_.Count(), 0);
}

// CreateProject returns a project already wired to the manager, the settings' environment and its
// own signal record, but outside the list until AdoptProject appends it and makes it active.
TEST_F(ProjectManager, AProjectBuiltOffTheListJoinsItWhenAdopted) {
  TProject* first = manager_.AddProject();
  std::unique_ptr<TProject> built = manager_.CreateProject();
  EXPECT_EQ(built->Owner(), &manager_);
  EXPECT_EQ(&built->Environment(), &settings_.Environment);
  EXPECT_EQ(built->Driver.Signal(), &built->Signal);
  EXPECT_EQ(manager_.Count(), 1);  // not in the list while it is built
  EXPECT_EQ(manager_.ActiveProject(), first);
  TProject* adopted = manager_.AdoptProject(std::move(built));
  EXPECT_EQ(manager_.Count(), 2);
  EXPECT_EQ(manager_.ActiveProject(), adopted);
  EXPECT_EQ(manager_.IndexOf(adopted), 1);
}

// OnChange fires only when a modified flag actually flips: setting true twice counts once,
// clearing it counts again.
TEST_F(ProjectManager, ModifiedFlagsNotifyOncePerChange) {
  int changes = 0;
  manager_.OnChange = [&] { ++changes; };
  TProject* project = manager_.AddProject();
  EXPECT_EQ(changes, 0);
  project->SetModified(true);
  project->SetModified(true);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(manager_.Changed());
  project->SetModified(false);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(manager_.Changed());
}

// A zero U is derived from P, and a zero P from U, across the load Re/Nd. With Re 8 and one
// driver, 1 W gives sqrt(8) ≈ 2.828 V; two drivers make the load 4 Ω, so U = 2 V; 2.828 V back
// into 8 Ω gives about 1 W.
TEST_F(ProjectManager, PowerAndVoltage) {
  TProject* project = manager_.AddProject();
  project->Driver.Data.Re = 8.0;
  project->Box.Nd = 1;
  project->Signal.P = 1.0;
  project->UpdatePowerAndVoltage();
  EXPECT_NEAR(project->Signal.U, std::sqrt(8.0), 1e-12);
  project->Box.Nd = 2;
  project->Signal.U = 0.0;
  project->UpdatePowerAndVoltage();
  EXPECT_NEAR(project->Signal.U, 2.0, 1e-12);
  project->Box.Nd = 1;
  project->Signal.P = 0.0;
  project->Signal.U = 2.828;
  project->UpdatePowerAndVoltage();
  EXPECT_NEAR(project->Signal.P, 2.828 * 2.828 / 8.0, 1e-12);
  project->Driver.Data.Re = 0.0;  // without Re nothing changes
  project->Signal.U = 0.0;
  project->UpdatePowerAndVoltage();
  EXPECT_EQ(project->Signal.U, 0.0);
}

// The voltage is recomputed from the stored power even though one is set: 2 W into 8 Ω gives
// sqrt(16) = 4 V. The box's alfaVC is copied into the driver, and none of this marks the project
// modified.
TEST_F(ProjectManager, ShowingAProjectDerivesTheVoltageAndGivesTheDriverTheBoxTemperatureCoefficient) {
  TProject* project = manager_.AddProject();
  project->Driver.Data.Re = 8.0;
  project->Box.Nd = 1;
  project->Signal.P = 2.0;
  project->Signal.U = 99.0;  // a stale voltage gives way to the stored power
  project->Driver.Data.alfaVC = 0.0;
  project->Box.alfaVC = 0.0041;
  PrepareForShowing(*project);
  EXPECT_NEAR(project->Signal.U, 4.0, 1e-12);
  EXPECT_EQ(project->Driver.Data.alfaVC, 0.0041);
  EXPECT_FALSE(project->Modified());
}

// The edited driver's data replace the project's, which stays bound to the project's signal. A
// nonzero edited alfaVC goes to driver and box; a zero one gives way to the box's 0.0039. The
// voltage then follows the kept 2 W across the new 2 Ω, sqrt(2 × 2) = 2 V, and the project becomes
// modified.
TEST_F(ProjectManager, AnEditedDriverReplacesTheProjectsDriverAndItsVoltageFollows) {
  const struct {
    const char* what;
    double edited_alfa, simulated_alfa;
  } cases[] = {
      {"a coefficient typed in the editor is simulated", 0.0045, 0.0045},
      {"a cleared coefficient keeps the box's", 0.0, 0.0039},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TProject* project = manager_.AddProject();
    project->Box.Nd = 1;
    project->Box.alfaVC = 0.0039;
    project->Driver.Data.Re = 8.0;
    project->Signal.P = 2.0;
    project->Signal.U = 4.0;
    TDriverObject edited(settings_.Environment);
    edited.Data.Re = 2.0;
    edited.Data.Fs = 33.0;
    edited.Data.ParState[1] = 'E';
    edited.Data.alfaVC = c.edited_alfa;
    ReplaceProjectDriver(*project, edited);
    EXPECT_EQ(project->Driver.Data.Fs, 33.0);
    EXPECT_EQ(project->Driver.Data.ParState, edited.Data.ParState);
    EXPECT_EQ(project->Box.alfaVC, c.simulated_alfa);
    EXPECT_EQ(project->Driver.Data.alfaVC, c.simulated_alfa);
    EXPECT_NEAR(project->Signal.U, 2.0, 1e-12);  // the stored 2 W into 2 ohm
    EXPECT_EQ(project->Signal.P, 2.0);
    EXPECT_EQ(project->Driver.Signal(), &project->Signal);  // still the project's own records
    EXPECT_TRUE(project->Modified());
  }
}

// For the project as added, the transform starts from the box's CurrFsc and the driver's Qts (62,
// 0.42); once the box is vented it starts from a fixed 50 and 0.707 whatever the box holds.
TEST_F(ProjectManager, LinkwitzTransformStartsFromTheClosedBox) {
  TProject* project = manager_.AddProject();
  project->Box.CurrFsc = 62.0;
  project->Driver.Data.Qts = 0.42;
  auto closed = CreateFilter(ftLinkwitzTransform, TransformStart(*project));
  EXPECT_EQ(static_cast<TFilter_LinkwitzTransform&>(*closed).Ff0, 62.0);
  EXPECT_EQ(static_cast<TFilter_LinkwitzTransform&>(*closed).FQ0, 0.42);
  project->Box.BType = btVented;
  auto vented = CreateFilter(ftLinkwitzTransform, TransformStart(*project));
  EXPECT_EQ(static_cast<TFilter_LinkwitzTransform&>(*vented).Ff0, 50.0);
  EXPECT_EQ(static_cast<TFilter_LinkwitzTransform&>(*vented).FQ0, 0.707);
}

}  // namespace
}  // namespace bextor
