#pragma once
// The curves of the plot in numbers: the 21 plot types (caption, simulation kind, filter
// step, value rule, Y range, scale and unit caption) and the value a plot type shows for a
// project at a frequency. The plot window, bextor-cli plot and bextor-cli curve all take
// their values from here; QtCore and the standard library only.
//
// Evaluating never writes into the project: the simulation routine prepares and evaluates
// on the evaluator's own copy of the project's box, driver, signal and options, so a
// `const TProject&` can be plotted. The copy is taken when the project is bound; the filters
// and the apparent load's power, Rg and Re are read from the project itself. Every caller
// binds again after a change, so the two never disagree.

#include "common/Rational.h"
#include "enclosure/Box.h"
#include "plot/CurveUnits.h"
#include "plot/PlotScale.h"
#include "simulation/BoxMath.h"

#include <QPointF>

#include <memory>
#include <string>
#include <vector>

namespace bextor {

class TProject;
class TSettings;

constexpr int kPlotTypeCount = 21;

struct TPlotTypeInfo {
  const char* Caption;  // the plot-type menu's caption
  int Kind;             // the TSimKind the routine is prepared for
};
// The caption and result kind of plot type 1..21 (a type outside is clamped into it).
const TPlotTypeInfo& PlotTypeInfo(int plot_type);

// Empty when plot type `plot_type` has a curve for box type `box_type`; otherwise why not,
// for example "plot type 12 (Front port - Gain) does not apply to a vented box". The
// filter-only types (17, 18, 19) apply to every box type.
std::string PlotTypeProblem(int plot_type, int box_type);

// Which of the user's unit choices a plot type's values are shown in.
enum class TChosenUnit { None, Excursion, Velocity };
TChosenUnit PlotTypeChosenUnit(int plot_type);

class TCurveEvaluator {
public:
  TCurveEvaluator();
  ~TCurveEvaluator();

  // Stores the type and sets its Y range, scale and unit caption from the settings' plot
  // limits and amplitude scalings and the display units handed in. For a type outside 1..21
  // only the type is stored. A bound project stays prepared for the type it was bound with
  // until it is bound again or its curve is swept.
  void SetPlotType(int plot_type, const TSettings& settings, const TCurveUnits& units);

  // Binds a project (nullptr: none) and prepares the routine of its box type on a copy of its
  // simulation inputs, taken now: later changes need another Bind. Errors while preparing
  // are ignored. A box type without a routine binds a project without a curve (its values
  // are 0). `info` receives the derived values the preparation reports, with `project` as
  // the sender. The project must stay alive while it is bound; it is never written.
  void Bind(const TProject* project, const TSimInfoEvent& info = {});
  const TProject* Project() const { return FProject; }
  // Whether the bound project draws a curve: its box type has a routine.
  bool HasCurve() const { return FProject && FSimulation && ValidType(); }

  // Empty when the bound project's driver has the data the plot type needs; otherwise why
  // its curve stays blank ("the driver has no Sd, so its cone excursion is unknown").
  std::string DriverDataProblem() const;

  // What the value at f Hz is computed from: the simulation result after the filter step,
  // or the filter product for the filter-only types (its phase is the curve's phase).
  TComplex Complex(double f);
  // The plotted value at f Hz in display units; 0 where there is none, never NaN or inf.
  double Value(double f);

  // The bound project's curve across the columns of `rect`, the frequency axis running
  // logarithmically from xmin to xmax (see CurveRuns in PlotScale.h). The routine is
  // prepared again for the current plot type first. Empty without a curve.
  std::vector<std::vector<QPointF>> Runs(const TPixelRect& rect, double xmin, double xmax);

  int PlotType() const { return FPlotType; }
  // Display units per model unit (1000 for seconds shown as ms).
  double Scale() const { return FScale; }
  const std::string& UnitCaption() const { return FUnitCaption; }
  double YMin() const { return FYMin; }
  double YMax() const { return FYMax; }
  // Replaces the Y range SetPlotType took from the settings (a zoomed view), in display units.
  void SetYRange(double ymin, double ymax) {
    FYMin = ymin;
    FYMax = ymax;
  }
  // Where the Xmax line of the cone excursion types (5, 15) sits for the last project bound
  // with such a type, in display units.
  double XmaxLine() const { return FXmaxLine; }

private:
  bool ValidType() const { return FPlotType >= 1 && FPlotType <= kPlotTypeCount; }
  void Prepare();

  int FPlotType = 1;
  double FScale = 1.0;
  std::string FUnitCaption;
  double FYMin = 0.0, FYMax = 1.0;
  double FXmaxLine = 0.0;
  const TProject* FProject = nullptr;
  std::unique_ptr<TProject> FWork;                    // the routine's copy of FProject's inputs
  TBoxSimFunc* FSimulation = nullptr;                 // the bound project's routine
  std::unique_ptr<TBoxSimFunc> FRoutines[kBoxTypeCount];  // one per box type, made once
  TSimInfoEvent FInfoHandler;
  bool FHasImpedance = false, FHasExcursion = false, FHasPortData = false;
};

}  // namespace bextor
