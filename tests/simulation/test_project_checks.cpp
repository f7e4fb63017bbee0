/*
 * Tests SimulationProblem, which names why a project cannot be simulated, against a table of cases
 * and against the box routines themselves. Each case starts from test::Design for one box type,
 * applies one change and compares the reason text exactly. Whenever the reason is empty,
 * UnusableResult must also find the routine preparing and giving finite, non-zero magnitudes
 * across the audio band. Two sweeps set single inputs to extreme, zero or negative values for each
 * box type, and require that a project without a reason gives usable results or at least prepares.
 * The last test follows MissingSections from a read file through Assign and saving.
 */
#include "simulation/ProjectChecks.h"

#include "project/Project.h"
#include "common/IniFile.h"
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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Shared by several rows whose values are each in range but together drive the transfer function
// to exactly 0 at 10 Hz.
constexpr const char* kTransferIs0 = "the design's values are too extreme: its transfer function at 10 Hz is 0";

// One row of the table: the box type handed to test::Design, the change made to that design, and
// the text SimulationProblem must return for it, compared exactly.
struct TCase {
  const char* Name;
  int BoxType;
  std::function<void(TProject&)> Change;
  const char* Reason;  // "" when the project can be simulated
};

// The first six rows leave each design unchanged, so each must simulate. Some rows set a value the
// box type does not read, such as a NaN rear port length on a closed box, and then expect no
// reason. "no driver section" lacks both sections but expects only the driver one, so the driver
// section is reported first. "NaN end correction" uses negative infinity, which gets the same
// not-finite reason.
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
    // Loss Qs, where the box type divides by them; a very large Q is a lossless chamber.
    {"vented: no leakage Q", btVented, [](TProject& p) { p.Box.Qlr = 0.0; },
     "rear chamber leakage Q (Qlr) must be greater than 0"},
    {"closed: negative absorption Q", btClosed, [](TProject& p) { p.Box.Qar = -100.0; },
     "rear chamber absorption Q (Qar) must be greater than 0"},
    {"vented: no port loss Q", btVented, [](TProject& p) { p.Box.Qpr = 0.0; },
     "rear port loss Q (Qpr) must be greater than 0"},
    {"closed: Qpr is no input", btClosed, [](TProject& p) { p.Box.Qpr = 0.0; }, ""},
    {"4th-order: sealed rear has no port Q", btBandpass4, [](TProject& p) { p.Box.Qpr = 0.0; }, ""},
    {"4th-order: no front leakage Q", btBandpass4, [](TProject& p) { p.Box.Qlf = 0.0; },
     "front chamber leakage Q (Qlf) must be greater than 0"},
    {"4th-order: no leak Q between the chambers", btBandpass4, [](TProject& p) { p.Box.Qiclfr = 0.0; },
     "leakage Q between front and rear chamber (Qiclfr) must be greater than 0"},
    {"6th-order: no rear leakage Q", btBandpass6, [](TProject& p) { p.Box.Qlr = 0.0; },
     "rear chamber leakage Q (Qlr) must be greater than 0"},
    {"6th-order: no front port loss Q", btBandpass6, [](TProject& p) { p.Box.Qpf = 0.0; },
     "front port loss Q (Qpf) must be greater than 0"},
    {"ABC: no front absorption Q", btABC, [](TProject& p) { p.Box.Qaf = 0.0; },
     "front chamber absorption Q (Qaf) must be greater than 0"},
    {"radiator: no leakage Q", btPassiveRadiator, [](TProject& p) { p.Box.Qlr = 0.0; },
     "rear chamber leakage Q (Qlr) must be greater than 0"},
    {"vented: front Qs are no input", btVented, [](TProject& p) { p.Box.Qlf = p.Box.Qaf = p.Box.Qiclfr = 0.0; }, ""},
    {"6th-order: lossless chambers", btBandpass6,
     [](TProject& p) { p.Box.Qlr = p.Box.Qar = p.Box.Qpr = p.Box.Qlf = p.Box.Qaf = p.Box.Qpf = 1e300; }, ""},
    // Where the sound is measured and what drives it.
    {"listening distance 0", btClosed, [](TProject& p) { p.Box.d = 0.0; }, "listening distance must be greater than 0"},
    {"negative listening distance", btABC, [](TProject& p) { p.Box.d = -1.0; },
     "listening distance must be greater than 0"},
    {"no input power", btVented, [](TProject& p) { p.Signal.P = 0.0; }, "input power must be greater than 0"},
    {"negative input power", btBandpass4, [](TProject& p) { p.Signal.P = -1.0; }, "input power must be greater than 0"},
    // What only the routine finds.
    {"negative drive resistance", btClosed, [](TProject& p) { p.Signal.Rg = -7.0; },
     "the resistance of the drive circuit (Re, Rg and the voice-coil heating) must be greater than 0"},
    {"negative added mass", btVented, [](TProject& p) { p.Box.Med = -1.0; },
     "the driver's parameters give no usable model in this box"},
    // Values each in range whose results are 0 or too large to compute.
    {"vented: 1e300 m³", btVented, [](TProject& p) { p.Box.Vr = 1e300; }, kTransferIs0},
    {"closed: 1e-300 m³", btClosed, [](TProject& p) { p.Box.Vr = 1e-300; }, kTransferIs0},
    {"vented: tuned to 1e300 Hz", btVented, [](TProject& p) { p.Box.Fr = 1e300; }, kTransferIs0},
    {"4th-order: 1e300 m³ in front", btBandpass4, [](TProject& p) { p.Box.Vf = 1e300; }, kTransferIs0},
    {"closed: 1e300 kg added", btClosed, [](TProject& p) { p.Box.Med = 1e300; }, kTransferIs0},
    {"vented: driver Vas 1e300 m³", btVented, [](TProject& p) { p.Driver.Data.Vas = 1e300; }, kTransferIs0},
    {"vented: leakage Q 1e-300", btVented, [](TProject& p) { p.Box.Qlr = 1e-300; }, kTransferIs0},
    {"closed: voice coil 1e300 K above the air", btClosed, [](TProject& p) { p.Box.dTVC = 1e300; },
     "the design's values are too extreme: its impedance at 10 Hz is too large to compute"},
    {"vented: listening distance 1e300 m", btVented, [](TProject& p) { p.Box.d = 1e300; },
     "the design's values are too extreme: its SPL at 10 Hz is 0"},
    {"closed: 1e300 W", btClosed, [](TProject& p) { p.Signal.P = 1e300; },
     "the design's values are too extreme: its SPL at 40 Hz is too large to compute"},
    {"closed: 1e30 m³ computes", btClosed, [](TProject& p) { p.Box.Vr = 1e30; }, ""},
    {"vented: 1e30 kg added computes", btVented, [](TProject& p) { p.Box.Med = 1e30; }, ""},
};

// Empty when the routine of the project's box type prepares and, over the audio band, gives
// the transfer function, the SPL and (where the driver's data allow them) the impedance and
// the cone excursion a finite, non-zero magnitude; otherwise what fails.
std::string UnusableResult(TProject& project) {
  // One routine serves every kind: each kind is prepared in turn, and skEvaluate then evaluates
  // whichever kind was prepared last.
  const auto routine = BoxMath_GetFunc(project.Box.BType);
  for (int kind : {skTransfer, skSPL, skImpedance, skExcursion}) {
    (*routine)(kind, project);
    // A failed preparation ends the check at once, before any frequency is tried.
    if (!routine->Prepared()) return "not prepared";
    const TDriverSimulation& sim = project.Driver.Sim;
    // Impedance and excursion are skipped when the driver's simulation flags, read after
    // preparing, say they cannot be shown, so such a driver is not failed on them.
    if ((kind == skImpedance && !sim.CanShowImpedance) || (kind == skExcursion && !sim.CanShowExcursion)) continue;
    for (int i = 0; i <= 100; ++i) {
      // Log-spaced in 100 steps with the ratio 2000^(1/100) ≈ 1.079: i = 0 gives 10 Hz, i = 50
      // gives about 447 Hz and i = 100 gives 20 kHz. This overwrites the project's working
      // frequency.
      project.Signal.Freq = 10.0 * std::pow(2000.0, i / 100.0);  // 10 Hz .. 20 kHz
      const double magnitude = Magnitude((*routine)(skEvaluate, project));
      // Written as a negation so that NaN fails too, since NaN > 0 is false.
      if (!(magnitude > 0.0 && std::isfinite(magnitude)))
        return "kind " + std::to_string(kind) + " at " + std::to_string(project.Signal.Freq) + " Hz";
    }
  }
  // An empty string means every kind that was checked was usable at all 101 frequencies.
  return {};
}

// Every table row is checked twice: the exact reason, and for rows without one, the engine's own
// results.
TEST(SimulationProblem, NamesTheFirstReasonAndAgreesWithTheEngine) {
  for (const TCase& c : kCases) {
    auto project = test::Design(c.BoxType);
    c.Change(*project);
    // A marker value: some reasons name results at 10 Hz and 40 Hz, and the check after the call
    // shows SimulationProblem leaves the working frequency as it found it.
    project->Signal.Freq = 123.0;
    EXPECT_EQ(SimulationProblem(*project), c.Reason) << c.Name;
    // This runs before UnusableResult, which itself moves the working frequency.
    EXPECT_EQ(project->Signal.Freq, 123.0) << c.Name;  // the working frequency is kept
    // Whenever no reason is given, the routine prepares and gives usable values.
    if (*c.Reason == '\0') {
      EXPECT_EQ(UnusableResult(*project), "") << c.Name;
    }
  }
}

// Checks that SimulationProblem lets through no project whose results are unusable, using extreme
// values rather than the invalid ones in the table.
TEST(SimulationProblem, ExtremeValuesHaveAReasonOrUsableResults) {
  // Every box type with each value the routines read set to extremes of either sign of
  // the exponent: a project without a reason gives usable values across the audio band.
  const std::function<void(TProject&, double)> changes[] = {
      [](TProject& p, double v) { p.Box.Vr = v; },     [](TProject& p, double v) { p.Box.Fr = v; },
      [](TProject& p, double v) { p.Box.Vf = v; },     [](TProject& p, double v) { p.Box.Ff = v; },
      [](TProject& p, double v) { p.Box.Qlr = v; },    [](TProject& p, double v) { p.Box.Qar = v; },
      [](TProject& p, double v) { p.Box.Qpr = v; },    [](TProject& p, double v) { p.Box.Qlf = v; },
      [](TProject& p, double v) { p.Box.Qaf = v; },    [](TProject& p, double v) { p.Box.Qpf = v; },
      [](TProject& p, double v) { p.Box.Qiclfr = v; }, [](TProject& p, double v) { p.Box.Med = v; },
      [](TProject& p, double v) { p.Box.dTVC = v; },   [](TProject& p, double v) { p.Box.d = v; },
      [](TProject& p, double v) { p.Box.T = v; },      [](TProject& p, double v) { p.Box.p = v; },
      [](TProject& p, double v) { p.Box.Sdiport = v; }, [](TProject& p, double v) { p.Box.IntraVent.len = v; },
      [](TProject& p, double v) { p.Signal.P = v; },   [](TProject& p, double v) { p.Signal.Rg = v; },
      [](TProject& p, double v) { p.Driver.Data.Fs = v; }, [](TProject& p, double v) { p.Driver.Data.Vas = v; },
      [](TProject& p, double v) { p.Driver.Data.Qes = v; }, [](TProject& p, double v) { p.Driver.Data.Qms = v; },
      [](TProject& p, double v) { p.Driver.Data.Re = v; }, [](TProject& p, double v) { p.Driver.Data.BL = v; },
      [](TProject& p, double v) { p.Driver.Data.Sd = v; }, [](TProject& p, double v) { p.Driver.Data.Le = v; },
      [](TProject& p, double v) { p.Box.PassiveRadiator.Vas = v; },
      [](TProject& p, double v) { p.Box.PassiveRadiator.fs = v; },
      [](TProject& p, double v) { p.Box.PassiveRadiator.Qms = v; },
      [](TProject& p, double v) { p.Box.PassiveRadiator.Sd = v; },
      [](TProject& p, double v) { p.Box.PassiveRadiator.Me = v; },
  };
  // Each box type is combined with each of the 33 changes and each of the six values, and every
  // combination starts from a fresh design.
  for (int type = btClosed; type <= btABC; ++type) {
    for (std::size_t i = 0; i < std::size(changes); ++i) {
      for (double value : {1e300, 1e-300, 1e150, 1e-150, 1e30, 1e-30}) {
        auto project = test::Design(type);
        // Sets the VCInd option, so each combination is also checked with that setting on.
        project->Options.VCInd = true;
        changes[i](*project, value);
        // Only projects that get no reason are checked, because a project that does get one is not
        // expected to simulate.
        if (SimulationProblem(*project).empty()) {
          // The message names the type, the index into changes and the value, so a failing
          // combination can be rebuilt.
          EXPECT_EQ(UnusableResult(*project), "") << "type " << type << " change " << i << " value " << value;
        }
      }
    }
  }
}

// The converse of the engine check: a preparation failure that SimulationProblem does not name
// would leave the user with no explanation.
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
  for (int type = btClosed; type <= btABC; ++type) {
    for (const auto& change : changes) {
      // For the Nd and Npr changes the cast turns these values into 0 and −1 drivers or radiators.
      for (double value : {0.0, -1.0}) {
        auto project = test::Design(type);
        change(*project, value);
        // The reason is taken before the routine prepares, from the same changed project.
        const std::string reason = SimulationProblem(*project);
        // A fresh routine per combination, so no earlier preparation carries over.
        const auto routine = BoxMath_GetFunc(type);
        (*routine)(skTransfer, *project);
        // Reads as "no reason implies prepared". A project that has a reason may prepare or not.
        EXPECT_TRUE(!reason.empty() || routine->Prepared()) << "type " << type << " value " << value;
      }
    }
  }
}

// MissingSections is filled when a file is read, survives Assign, and is cleared once the project
// is saved.
TEST(SimulationProblem, SectionsMissingFromTheFileAreNotedAndCopied) {
  const TEnvironment air;
  TProject read(nullptr, air);
  std::vector<std::string> warnings;
  // The text has a [Driver] section but no [Box] section, so only "Box" is noted.
  ReadProject(TIniFile::FromText("[ProjectInfo]\r\nCreator=Ada\r\n[Driver]\r\nFs=30\r\n"), read, warnings);
  EXPECT_EQ(read.MissingSections, std::vector<std::string>{"Box"});
  EXPECT_EQ(SimulationProblem(read), "no [Box] section");

  TProject copy(nullptr, air);
  // The copy reports the same reason, so Assign carries MissingSections with it.
  copy.Assign(read);
  EXPECT_EQ(SimulationProblem(copy), "no [Box] section");
  // Once saved, the file has every section.
  test::TTempFolder folder;
  // Saving writes every section, so the copy no longer lacks any.
  SaveProjectToFile(folder.File("saved.bpr"), copy);
  EXPECT_TRUE(copy.MissingSections.empty());

  // Reading into the same project again replaces the earlier list, so nothing is missing now.
  ReadProject(TIniFile::FromText("[Box]\r\nBType=0\r\n[Driver]\r\nFs=30\r\n"), read, warnings);
  EXPECT_TRUE(read.MissingSections.empty());
  // With both sections present, the first reason comes from the driver, whose Vas the text never
  // gives.
  EXPECT_EQ(SimulationProblem(read), "the driver has no Vas");
}

}  // namespace
}  // namespace bextor
