// Feeds arbitrary bytes as a project file to everything opening a project reaches: the
// reader (as the program opens a file), the preparation for showing, the simulation of
// every plot type at a handful of frequencies and over a small plot, a duplicate of the
// project, and a save over the file. Any input either reads (with values replaced and
// reported where out of range) or raises the core's error; nothing crashes, hangs or
// overflows, and a project that was read and saved can be read again. Values that are not
// finite are not faults here: a design that cannot be computed is reported elsewhere.

#include "FuzzSupport.h"

#include "project/Project.h"
#include "simulation/ProjectChecks.h"
#include "common/Errors.h"
#include "persistence/ProjectFile.h"
#include "plot/CurveEvaluator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace bextor;

constexpr double kFrequencies[] = {0.5, 20.0, 63.0, 200.0, 1000.0, 20000.0, 100000.0};

// What bextor-cli curve asks of every plot type, and the curve a small plot draws.
void SimulateEveryPlotType(const TProject& project) {
  const TSettings& settings = fuzz::FuzzSettings();
  const TLimits& limits = settings.Plot.Limits;
  TCurveEvaluator curve;
  for (int type = 1; type <= kPlotTypeCount; ++type) {
    curve.SetPlotType(type, settings, ChosenCurveUnits(settings, type));
    curve.Bind(&project);
    for (const double f : kFrequencies) {
      curve.Value(f);
      curve.Complex(f);
    }
    if (PlotRangeIsValid(limits.FreqStart(), limits.FreqEnd, curve.YMin(), curve.YMax()))
      curve.Runs({0, 0, 16, 12}, limits.FreqStart(), limits.FreqEnd);
  }
}

// The window's Save updates the file in place; what it wrote must open again.
void SaveAndReopen(const std::string& path, TProject& project) {
  try {
    SaveProjectToFile(path, project);
  } catch (const EFileError&) {
    return;
  }
  TProjectManager manager(fuzz::FuzzSettings());
  try {
    LoadProjectFromFile(path, *manager.AddProject());
  } catch (const EBextorError&) {
    std::abort();
  }
}

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::TempFolder() + "project.bpr";
  fuzz::WriteInput(path, data, size);
  TProjectManager manager(fuzz::FuzzSettings());
  TProject& project = *manager.AddProject();
  LoadProjectFromFile(path, project);
  PrepareForShowing(project);
  // What bextor-cli checks before simulating; the simulation runs in any case.
  SimulationProblem(project);
  SimulateEveryPlotType(project);
  SimulateEveryPlotType(*manager.DuplicateProject(project));
  SaveAndReopen(path, project);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SilenceMessages();
  try {
    FuzzOne(data, size);
  } catch (const EBextorError&) {
    // The core's errors are answers to bad input, not faults.
  }
  return 0;
}
