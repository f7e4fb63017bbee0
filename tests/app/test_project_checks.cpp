/*
 * Tests SimulationProblem against a table of designs, each changed in one way, checking the exact
 * reason and that an empty reason agrees with the routine actually preparing. Each case starts
 * from test::Design for a box type, applies its change, and compares the text. A sweep over every
 * box type sets chamber, tuning, driver and air values to 0 and −1 to confirm that no preparation
 * failure goes without a reason. A last test reads projects from INI text and checks that missing
 * sections are recorded, kept through Assign and cleared by saving.
 */
#include "app/ProjectChecks.h"

#include "app/Project.h"
#include "persistence/IniFile.h"
#include "persistence/ProjectFile.h"
#include "simulation/BoxMath.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace bextor {
namespace {

// NaN and ±infinity feed the non-finite checks; −kInf serves for the end correction.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One design, one change, and the reason expected from it.
struct TCase {
  // The name labels a failing expectation.
  const char* Name;
  int BoxType;
  std::function<void(TProject&)> Change;
  const char* Reason;  // "" when the project can be simulated
};

// The first six cases must simulate unchanged, so in the others the change alone decides the
// reason. Several cases change a value that the box type does not use, such as a NaN rear port
// length in a closed box, and expect no reason at all.
const TCase kCases[] = {
    {"closed box", btClosed, [](TProject&) {}, ""},
    {"vented box", btVented, [](TProject&) {}, ""},
    {"4th-order bandpass", btBandpass4, [](TProject&) {}, ""},
    {"6th-order bandpass", btBandpass6, [](TProject&) {}, ""},
    {"passive radiator box", btPassiveRadiator, [](TProject&) {}, ""},
    {"ABC box", btABC, [](TProject&) {}, ""},
    // Sections the file lacked, and box types without a routine.
    {"no box section", btClosed, [](TProject& p) { p.MissingSections = {"Box"}; }, "no [Box] section"},
    {"no driver section", btVented, [](TProject& p) { p.MissingSections = {"Driver", "Box"}; },
     "no [Driver] section"},
    {"unknown box type", btClosed, [](TProject& p) { p.Box.BType = 7; }, "unknown box type 7"},
    // Values that are not finite, where the box type uses them.
    {"NaN volume", btClosed, [](TProject& p) { p.Box.Vr = kNaN; }, "[Box] Vr is not a finite number"},
    {"infinite Le", btClosed, [](TProject& p) { p.Driver.Data.Le = kInf; }, "[Driver] Le is not a finite number"},
    {"NaN temperature", btClosed, [](TProject& p) { p.Box.T = kNaN; }, "[Box] T is not a finite number"},
    {"NaN rear port length", btVented, [](TProject& p) { p.Box.RearVent.len = kNaN; },
     "[VentRear] len is not a finite number"},
    {"unused rear port", btClosed, [](TProject& p) { p.Box.RearVent.len = kNaN; }, ""},
    {"unused front volume", btVented, [](TProject& p) { p.Box.Vf = kInf; }, ""},
    {"NaN radiator mass", btPassiveRadiator, [](TProject& p) { p.Box.PassiveRadiator.Me = kNaN; },
     "[PassiveRadiator] Me is not a finite number"},
    {"NaN end correction", btABC, [](TProject& p) { p.Box.IntraVent.k = -kInf; },
     "[VentIntra] endcorrection is not a finite number"},
    {"NaN series resistance", btBandpass4, [](TProject& p) { p.Signal.Rg = kNaN; },
     "[SignalSource] Rg is not a finite number"},
    // Air.
    {"T 0 K", btClosed, [](TProject& p) { p.Box.T = 0.0; }, "air temperature must be above 0 K"},
    {"T below 0 K", btVented, [](TProject& p) { p.Box.T = -10.0; }, "air temperature must be above 0 K"},
    {"no pressure", btClosed, [](TProject& p) { p.Box.p = 0.0; }, "air pressure must be greater than 0 Pa"},
    {"humidity above 1", btClosed, [](TProject& p) { p.Box.phi = 1.5; }, "relative humidity must be between 0 and 1"},
    {"humidity below 0", btClosed, [](TProject& p) { p.Box.phi = -0.1; }, "relative humidity must be between 0 and 1"},
    {"steam", btClosed, [](TProject& p) { p.Box.T = 500.0; p.Box.phi = 1.0; },
     "air of this temperature, pressure and humidity has no usable density or speed of sound"},
    // The driver model.
    {"Fs 0", btClosed, [](TProject& p) { p.Driver.Data.Fs = 0.0; }, "the driver has no Fs"},
    {"Fs negative", btVented, [](TProject& p) { p.Driver.Data.Fs = -30.0; }, "the driver's Fs must be greater than 0"},
    {"Vas 0", btPassiveRadiator, [](TProject& p) { p.Driver.Data.Vas = 0.0; }, "the driver has no Vas"},
    {"no Q at all", btABC, [](TProject& p) { p.Driver.Data.Qts = p.Driver.Data.Qes = p.Driver.Data.Qms = 0.0; },
     "the driver has no Qts (nor Qes and Qms)"},
    {"Qes and Qms without Qts", btClosed, [](TProject& p) { p.Driver.Data.Qts = 0.0; }, ""},
    {"Qts without Qes", btClosed, [](TProject& p) { p.Driver.Data.Qes = 0.0; }, ""},
    // The box types' own conditions.
    {"closed: negative volume", btClosed, [](TProject& p) { p.Box.Vr = -0.01; }, "rear volume must be greater than 0"},
    {"vented: no volume", btVented, [](TProject& p) { p.Box.Vr = 0.0; }, "rear volume must be greater than 0"},
    {"vented: no tuning", btVented, [](TProject& p) { p.Box.Fr = 0.0; }, "rear tuning frequency must be greater than 0"},
    {"closed: Fr is no input", btClosed, [](TProject& p) { p.Box.Fr = 0.0; }, ""},
    {"4th-order: no front volume", btBandpass4, [](TProject& p) { p.Box.Vf = 0.0; },
     "front volume must be greater than 0"},
    {"4th-order: no front tuning", btBandpass4, [](TProject& p) { p.Box.Ff = -1.0; },
     "front tuning frequency must be greater than 0"},
    {"4th-order: sealed rear", btBandpass4, [](TProject& p) { p.Box.Fr = 0.0; }, ""},
    {"6th-order: no rear tuning", btBandpass6, [](TProject& p) { p.Box.Fr = 0.0; },
     "rear tuning frequency must be greater than 0"},
    {"6th-order: no front volume", btBandpass6, [](TProject& p) { p.Box.Vf = -0.02; },
     "front volume must be greater than 0"},
    {"ABC: no intra port area", btABC, [](TProject& p) { p.Box.Sdiport = 0.0; },
     "intra-chamber port area must be greater than 0"},
    {"ABC: no intra port length", btABC, [](TProject& p) { p.Box.IntraVent.len = 0.0; },
     "intra-chamber port length must be greater than 0"},
    {"ABC: no front tuning", btABC, [](TProject& p) { p.Box.Ff = 0.0; }, "front tuning frequency must be greater than 0"},
    {"radiator: none", btPassiveRadiator, [](TProject& p) { p.Box.Npr = 0; },
     "number of passive radiators must be at least 1"},
    {"radiator: no Vas", btPassiveRadiator, [](TProject& p) { p.Box.PassiveRadiator.Vas = 0.0; },
     "passive radiator Vas must be greater than 0"},
    {"radiator: no Fs", btPassiveRadiator, [](TProject& p) { p.Box.PassiveRadiator.fs = 0.0; },
     "passive radiator Fs must be greater than 0"},
    {"radiator: no Qms", btPassiveRadiator, [](TProject& p) { p.Box.PassiveRadiator.Qms = 0.0; },
     "passive radiator Qms must be greater than 0"},
    {"radiator: no Sd", btPassiveRadiator, [](TProject& p) { p.Box.PassiveRadiator.Sd = 0.0; },
     "passive radiator Sd must be greater than 0"},
    {"no drivers", btBandpass6, [](TProject& p) { p.Box.Nd = 0; }, "number of drivers must be at least 1"},
    // What only the routine finds.
    {"negative drive resistance", btClosed, [](TProject& p) { p.Signal.Rg = -7.0; },
     "the resistance of the drive circuit (Re, Rg and the voice-coil heating) must be greater than 0"},
    {"negative added mass", btVented, [](TProject& p) { p.Box.Med = -1.0; },
     "the driver's parameters give no usable model in this box"},
};

// Each case runs on its own fresh design, so changes never leak between cases.
TEST(SimulationProblem, NamesTheFirstReasonAndAgreesWithTheEngine) {
  for (const TCase& c : kCases) {
    auto project = test::Design(c.BoxType);
    c.Change(*project);
    EXPECT_EQ(SimulationProblem(*project), c.Reason) << c.Name;
    // Whenever no reason is given, the routine prepares (so whenever it does not, one is).
    if (*c.Reason == '\0') {
      // A second routine checks one direction only: an empty reason must mean the routine
      // prepares.
      const auto routine = BoxMath_GetFunc(project->Box.BType);
      (*routine)(skTransfer, *project);
      // The case name tells which design failed to prepare.
      EXPECT_TRUE(routine->Prepared()) << c.Name;
    }
  }
}

// This checks only that a project without a reason prepares; a reason given for a project that
// would prepare is not caught.
TEST(SimulationProblem, EveryPreparationFailureHasAReason) {
  // Each box type with each chamber, tuning, driver and air value set to 0 or below: a
  // project without a reason prepares, so a project that does not prepare has one.
  const std::function<void(TProject&, double)> changes[] = {
      [](TProject& p, double v) { p.Box.Vr = v; },       [](TProject& p, double v) { p.Box.Fr = v; },
      [](TProject& p, double v) { p.Box.Vf = v; },       [](TProject& p, double v) { p.Box.Ff = v; },
      [](TProject& p, double v) { p.Box.Sdiport = v; },  [](TProject& p, double v) { p.Box.IntraVent.len = v; },
      [](TProject& p, double v) { p.Box.Nd = static_cast<int>(v); },
      [](TProject& p, double v) { p.Box.Npr = static_cast<int>(v); },
      [](TProject& p, double v) { p.Box.PassiveRadiator.Vas = v; },
      [](TProject& p, double v) { p.Driver.Data.Fs = v; }, [](TProject& p, double v) { p.Driver.Data.Vas = v; },
      [](TProject& p, double v) { p.Driver.Data.Qts = p.Driver.Data.Qes = v; },
      [](TProject& p, double v) { p.Box.T = v; },        [](TProject& p, double v) { p.Box.p = v; },
  };
  // Every type from btClosed to btABC gets every change at both values.
  for (int type = btClosed; type <= btABC; ++type) {
    for (const auto& change : changes) {
      // For Nd and Npr the cast gives counts 0 and −1.
      for (double value : {0.0, -1.0}) {
        auto project = test::Design(type);
        change(*project, value);
        // SimulationProblem prepares its own routine on the project first, and the routine below
        // then prepares on the same project.
        const std::string reason = SimulationProblem(*project);
        const auto routine = BoxMath_GetFunc(type);
        (*routine)(skTransfer, *project);
        // Either a reason is given or the routine prepared.
        EXPECT_TRUE(!reason.empty() || routine->Prepared()) << "type " << type << " value " << value;
      }
    }
  }
}

TEST(SimulationProblem, SectionsMissingFromTheFileAreNotedAndCopied) {
  const TEnvironment air;
  TProject read(nullptr, air);
  std::vector<std::string> warnings;
  // The text has [ProjectInfo] and [Driver] but no [Box], so Box is recorded as missing.
  ReadProject(TIniFile::FromText("[ProjectInfo]\r\nCreator=Ada\r\n[Driver]\r\nFs=30\r\n"), read, warnings);
  EXPECT_EQ(read.MissingSections, std::vector<std::string>{"Box"});
  // The missing section is reported before anything else is checked.
  EXPECT_EQ(SimulationProblem(read), "no [Box] section");

  TProject copy(nullptr, air);
  // Assign carries MissingSections over, so the copy reports the same reason.
  copy.Assign(read);
  EXPECT_EQ(SimulationProblem(copy), "no [Box] section");
  // Once saved, the file has every section.
  test::TTempFolder folder;
  // Saving writes every section, so the saved project no longer lists any as missing.
  SaveProjectToFile(folder.File("saved.bpr"), copy);
  EXPECT_TRUE(copy.MissingSections.empty());

  // Reading again into the same project replaces its list; with [Box] present the list is empty.
  ReadProject(TIniFile::FromText("[Box]\r\nBType=0\r\n[Driver]\r\nFs=30\r\n"), read, warnings);
  EXPECT_TRUE(read.MissingSections.empty());
  // The expectation needs the values left unread to pass the finite and air checks, so the driver
  // check fails first; Fs is given, so Vas is named.
  EXPECT_EQ(SimulationProblem(read), "the driver has no Vas");
}

}  // namespace
}  // namespace bextor
