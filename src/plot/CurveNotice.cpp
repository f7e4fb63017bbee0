/*
 * Tries three checks in turn (plot type against box type, a simulation check on a copy, then the
 * driver data); the first that fails gives the notice.
 */
#include "CurveNotice.h"

#include "plot/CurveEvaluator.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "simulation/ProjectChecks.h"

namespace bextor {

std::string CurveNotice(const TSettings& settings, int plot_type, const TProject& project) {
  const std::string name = project.GetName();
  if (!PlotTypeProblem(plot_type, project.Box.BType).empty())
    return std::string(PlotTypeInfo(plot_type).Caption) + ": not applicable to " + name;
  // The simulation check runs on this copy, leaving the caller's project unchanged.
  TProject copy(nullptr, project.Environment());
  copy.Assign(project);
  if (const std::string problem = SimulationProblem(copy); !problem.empty()) return name + ": " + problem;
  TCurveEvaluator curve;
  curve.SetPlotType(plot_type, settings, {});  // the driver's data decide, not the units
  curve.Bind(&project);
  if (const std::string problem = curve.DriverDataProblem(); !problem.empty()) return name + ": " + problem;
  return {};
}

}  // namespace bextor
