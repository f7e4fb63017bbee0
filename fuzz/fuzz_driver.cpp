// Feeds arbitrary bytes as a driver file's text to everything a driver file reaches: the
// reader, the parameter solver, the consistency checks, the new-project wizard's alignments
// (each offered one applied as bextor-cli align does) and the building of a new project of
// every box type. Any input either reads or raises the core's error; nothing crashes, hangs
// or overflows, and the preselected alignment is always one of those offered.

#include "FuzzSupport.h"

#include "project/NewProject.h"
#include "project/Project.h"
#include "simulation/ProjectChecks.h"
#include "common/Errors.h"
#include "drivers/ConsistencyCheck.h"
#include "drivers/ParameterSolver.h"
#include "enclosure/Alignments.h"
#include "enclosure/Box.h"
#include "persistence/DriverFile.h"
#include "common/IniFile.h"
#include "drivers/DriverModel.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace bextor;

void CheckRelations(TDriverObject& driver) {
  CheckConsistency(driver);
  FailedConsistencyGroups(driver);
}

// The wizard's driver for `count` drivers (pairs when iso-baric), as bextor-cli prepares it.
void PrepareAsWizard(TDriverObject& driver, int count, bool isobaric) {
  PrepareWizardDriver(driver, fuzz::FuzzSettings().Environment);
  driver.Sim.SimNd = count;
  driver.Sim.SimIsobarik = isobaric;
  PrepareDriverModel(driver);
}

// Applies every alignment offered for the box type to a box as bextor-cli align does, and
// returns the preselected one.
std::string ApplyOfferedAlignments(int box_type, const TDriverObject& driver) {
  std::vector<std::string> list;
  const int preselected = FillAlignments(box_type, driver, list);
  if (list.empty()) return {};
  if (preselected < 0 || preselected >= static_cast<int>(list.size())) std::abort();
  for (const auto& text : list) {
    TBox box(fuzz::FuzzSettings().Environment);
    box.BType = box_type;
    box.Qar = box.Qaf = box.Qpr = box.Qpf = box.Qiclfr = 100.0;
    box.Qlr = box.Qlf = 10.0;
    if (box_type == btClosed) ApplyClosedAlignment(text, driver, box);
    if (box_type == btVented) ApplyVentedAlignment(text, driver, box);
    if (box_type == btBandpass4) ApplyBandpassAlignment(text, driver, box);
    AlignmentResultProblem(text, box);
  }
  return list[static_cast<std::size_t>(preselected)];
}

// A new project of every box type with the preselected alignment, as bextor-cli new builds
// and checks it.
void BuildNewProjects(const TDriverObject& driver, int count, bool isobaric) {
  for (int box_type = btClosed; box_type <= btABC; ++box_type) {
    TProjectManager manager(fuzz::FuzzSettings());
    TNewProjectChoices choices;
    choices.BoxType = box_type;
    choices.Isobarik = isobaric;
    choices.DriverCount = std::to_string(count);
    choices.Name = "Fuzz";
    choices.Alignment = ApplyOfferedAlignments(box_type, driver);
    SimulationProblem(*FinishNewProject(manager, driver, choices));
  }
}

void DesignWith(const TDriverObject& driver, int count, bool isobaric) {
  AlignmentDriverProblem(driver);
  TDriverObject wizard(fuzz::FuzzSettings().Environment);
  wizard.Assign(driver);
  PrepareAsWizard(wizard, count, isobaric);
  ComputeEBP(wizard);
  BuildNewProjects(wizard, count, isobaric);
}

void FuzzOne(std::string_view text) {
  const TEnvironment& environment = fuzz::FuzzSettings().Environment;
  TDriverObject driver(environment);
  std::vector<std::string> warnings;
  ReadDriverIni(TIniFile::FromText(text), driver, environment, warnings);
  // The design choices vary with the input: 1 to 4 drivers, single or iso-baric.
  const int count = 1 + static_cast<int>(text.size() % 4);
  const bool isobaric = text.size() / 4 % 2 == 1;
  DesignWith(driver, count, isobaric);
  CheckRelations(driver);

  // The same after the solver completed what it can (as bextor-cli driver --solve --check).
  TDriverObject solved(environment);
  solved.Assign(driver);
  try {
    CalculateUnknowns(solved, environment);
  } catch (const EBextorError&) {
  }
  CheckRelations(solved);
  DesignWith(solved, count, isobaric);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SilenceMessages();
  try {
    FuzzOne(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const EBextorError&) {
    // The core's errors are answers to bad input, not faults.
  }
  return 0;
}
