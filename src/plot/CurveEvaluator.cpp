/*
 * Turns a plot type number into a curve value for a project at a frequency. The table gives each
 * type how its simulation result is combined with the project's filters, how the complex result
 * becomes a number, which driver-data gate must be open, where its Y limits sit in the settings,
 * and how it is scaled. Bind copies the project's simulation inputs, fetches and caches the
 * routine for its box type, prepares it and reads the gates. Value evaluates the routine on that
 * copy and then applies the filter step, the gate, the value rule and the scale. Runs prepares the
 * routine again and sweeps Value across pixel columns.
 */
#include "CurveEvaluator.h"

#include "project/Project.h"
#include "settings/Settings.h"
#include "settings/Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace bextor {
namespace {

// Multiply multiplies the result by the filter product, and AddDelay adds the filters' group delay
// to it. OnlyF and OnlyG drop the result and keep only the filter side. None and Load leave the
// result as it is; Load reads the filter response separately in Value.
enum class TFilterStep { Multiply, AddDelay, None, OnlyF, OnlyG, Load };
// How Value turns the complex result into the plotted number.
enum class TValueRule { Db, Real, Phase, Abs, Load };
// The flag set by Bind that must be true for the curve to show a value; None always passes.
enum class TGate { None, Impedance, Excursion, Port };
// Selects the unit conversion that SetPlotType builds into FScale and the Y range.
enum class TScaling { None, Delay, Excursion, Velocity };

// Bottom and Top are pointers to members of TLimits, so one table row picks the settings fields
// that hold its Y range.
struct TPlotType {
  TPlotTypeInfo Info;
  TFilterStep Filter;
  TValueRule Value;
  TGate Gate;
  double TLimits::*Bottom;
  double TLimits::*Top;
  const char* Unit;
  TScaling Scaling;
};

using L = TLimits;
using F = TFilterStep;
using V = TValueRule;
using G = TGate;
using S = TScaling;

// Entry i describes plot type i+1, so the order is significant: IsPhaseType, Bind (types 5 and 15)
// and the export's magnitude list all refer to types by number. Several rows share a simulation
// kind; for example, types 1, 4, 17 and 18 all prepare skTransfer.
const TPlotType kPlotTypes[kPlotTypeCount] = {
    {{"Transfer function magnitude", skTransfer}, F::Multiply, V::Db, G::None, &L::GainStart, &L::GainEnd, "dB", S::None},
    {{"SPL", skSPL}, F::Multiply, V::Db, G::None, &L::SPLStart, &L::SPLEnd, "dB", S::None},
    {{"Group Delay", skGroupDelay}, F::AddDelay, V::Real, G::None, &L::DelayStart, &L::DelayEnd, "ms", S::Delay},
    {{"Transfer function phase", skTransfer}, F::Multiply, V::Phase, G::None, &L::GainPhaseStart, &L::GainPhaseEnd, "deg", S::None},
    {{"Cone excursion", skExcursion}, F::Multiply, V::Abs, G::Excursion, &L::ExcursionStart, &L::ExcursionEnd, "", S::Excursion},
    {{"Impedance", skImpedance}, F::None, V::Abs, G::Impedance, &L::ImpedanceStart, &L::ImpedanceEnd, "ohm", S::None},
    {{"Maximum Power", skMaxPower}, F::None, V::Real, G::Excursion, &L::MaxPowerStart, &L::MaxPowerEnd, "W", S::None},
    {{"Impedance phase", skImpedance}, F::None, V::Phase, G::Impedance, &L::ImpedancePhaseStart, &L::ImpedancePhaseEnd, "deg", S::None},
    {{"Rear port - Air velocity", skRearPortVelocity}, F::Multiply, V::Abs, G::Port, &L::VelocityStart, &L::VelocityEnd, "", S::Velocity},
    {{"Front port - Air velocity", skFrontPortVelocity}, F::Multiply, V::Abs, G::Port, &L::VelocityStart, &L::VelocityEnd, "", S::Velocity},
    {{"Rear port - Gain", skRearPortGain}, F::Multiply, V::Db, G::None, &L::GainStart, &L::GainEnd, "dB", S::None},
    {{"Front port - Gain", skFrontPortGain}, F::Multiply, V::Db, G::None, &L::GainStart, &L::GainEnd, "dB", S::None},
    {{"Transfer function magnitude (PR)", skTransferPR}, F::None, V::Db, G::None, &L::GainStart, &L::GainEnd, "dB", S::None},
    {{"Transfer function phase (PR)", skTransferPR}, F::None, V::Phase, G::None, &L::GainPhaseStart, &L::GainPhaseEnd, "deg", S::None},
    {{"Cone excursion (PR)", skExcursionPR}, F::Multiply, V::Abs, G::Excursion, &L::ExcursionStart, &L::ExcursionEnd, "", S::Excursion},
    {{"Maximum SPL", skMaxSPL}, F::None, V::Db, G::Excursion, &L::SPLStart, &L::SPLEnd, "dB", S::None},
    {{"Transfer function magnitude (EQ/Filter)", skTransfer}, F::OnlyF, V::Db, G::None, &L::FilterEQGainMin, &L::FilterEQGainMax, "dB", S::None},
    {{"Transfer function phase (EQ/Filter)", skTransfer}, F::OnlyF, V::Phase, G::None, &L::GainPhaseStart, &L::GainPhaseEnd, "deg", S::None},
    {{"Group Delay (EQ/Filter)", skGroupDelay}, F::OnlyG, V::Real, G::None, &L::DelayStart, &L::DelayEnd, "ms", S::Delay},
    {{"Amplifier apparent load power (VA)", skImpedance}, F::Load, V::Load, G::Impedance, &L::MaxPowerStart, &L::MaxPowerEnd, "VA", S::None},
    {{"Intrachamber Port - Air velocity", skIntraPortVelocity}, F::Multiply, V::Abs, G::Port, &L::VelocityStart, &L::VelocityEnd, "", S::Velocity},
};

bool ValidType(int type) { return type >= 1 && type <= kPlotTypeCount; }
// No range check here. Callers test ValidType first, or clamp as PlotTypeInfo does.
const TPlotType& Type(int type) { return kPlotTypes[type - 1]; }
// The phase curves whose wraps by 360° are not joined in the drawing.
bool IsPhaseType(int type) { return type == 4 || type == 14 || type == 18; }

// "a vented box", "an ABC box"; "box type 9" for a type without a name.
std::string BoxTypeWithArticle(int box_type) {
  const std::string name = BoxTypeDescription(box_type);
  // Falls back to the number when the description is empty, so the message never reads "a ".
  if (name.empty()) return "box type " + std::to_string(box_type);
  // Only the first character decides the article.
  const bool vowel = std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + name;
}

// What a simulation routine reads of a project, and writes while preparing (the driver's
// working values), in a project of its own.
std::unique_ptr<TProject> SimulationCopy(const TProject& project) {
  // Filters are not copied. Complex and Value read them from the bound project itself.
  auto copy = std::make_unique<TProject>(nullptr, project.Environment());
  copy->Signal = project.Signal;
  copy->Options = project.Options;
  copy->Box.Assign(project.Box);
  copy->Driver.Assign(project.Driver);
  return copy;
}

// The product of the enabled filters' responses at f Hz.
TComplex FilterResponse(const TProject& project, double f) {
  // Starting from 1+0i means that with no enabled filter the product is unity, so Multiply leaves
  // the result unchanged.
  TComplex response(1.0, 0.0);
  for (const auto& filter : project.Filters)
    if (filter->FEnabled) response *= filter->GetResponse(f);
  return response;
}

// The sum of the enabled filters' group delays at f Hz, in s.
double FilterGroupDelay(const TProject& project, double f) {
  // With no enabled filter the sum is 0, so AddDelay adds nothing.
  double delay = 0.0;
  for (const auto& filter : project.Filters)
    if (filter->FEnabled) delay += filter->GetGroupDelay(f);
  return delay;
}

constexpr double kSqrt2 = 1.4142135623730951;

}  // namespace

// A type out of range is clamped rather than refused: 0 gives type 1's info and 30 gives type
// 21's.
const TPlotTypeInfo& PlotTypeInfo(int plot_type) { return Type(std::clamp(plot_type, 1, kPlotTypeCount)).Info; }

std::string PlotTypeProblem(int plot_type, int box_type) {
  if (!ValidType(plot_type))
    return "there is no plot type " + std::to_string(plot_type) + " (1.." + std::to_string(kPlotTypeCount) + ")";
  const TPlotType& type = Type(plot_type);
  // The filter-only types return no problem before the box type is consulted.
  if (type.Filter == F::OnlyF || type.Filter == F::OnlyG || BoxTypeSupportsKind(box_type, type.Info.Kind)) return {};
  return "plot type " + std::to_string(plot_type) + " (" + type.Info.Caption + ") does not apply to " +
         BoxTypeWithArticle(box_type);
}

TChosenUnit PlotTypeChosenUnit(int plot_type) {
  if (!ValidType(plot_type)) return TChosenUnit::None;
  // Delay types use a fixed millisecond scale, not a user unit choice, so they report None.
  switch (Type(plot_type).Scaling) {
    case S::Excursion: return TChosenUnit::Excursion;
    case S::Velocity: return TChosenUnit::Velocity;
    case S::None:
    case S::Delay: break;
  }
  return TChosenUnit::None;
}

TCurveEvaluator::TCurveEvaluator() = default;

TCurveEvaluator::~TCurveEvaluator() = default;

void TCurveEvaluator::SetPlotType(int plot_type, const TSettings& settings, const TCurveUnits& units) {
  FPlotType = plot_type;
  // For an invalid type the previous scale, range and caption are kept.
  if (!ValidType()) return;
  const TLimits& limits = settings.Plot.Limits;
  const TPlotType& type = Type(FPlotType);
  FScale = 1.0;
  FYMin = limits.*type.Bottom;
  FYMax = limits.*type.Top;
  FUnitCaption = type.Unit;
  double m = 1.0;
  // The limits are stored in ms and are multiplied by 0.001 here and by m = 1000 below, so a 0..20
  // ms range ends up as 0..20 again. FScale converts the routine's seconds into ms.
  if (type.Scaling == S::Delay) {
    FScale = 1000.0;  // seconds shown as milliseconds; the limits are in ms already
    FYMin *= 0.001;
    FYMax *= 0.001;
    m = 1000.0;
  } else if (type.Scaling == S::Excursion || type.Scaling == S::Velocity) {
    const bool excursion = type.Scaling == S::Excursion;
    const int kind = excursion ? qkLength : qkVelocity;
    const int index = excursion ? units.Excursion : units.Velocity;
    const int scaling = excursion ? settings.ExcursionScaling : settings.VelocityScaling;
    const double u = ToDisplay(kind, index, 1.0);
    FScale = u * AmplitudeScaleFactor(scaling);
    FUnitCaption = std::string(GetUnitInfo(kind, index).Name) + " " + std::string(GetAmplitudeScale(scaling).Name);
    m = u;
  }
  // One step serves both branches. With m = 1 and no scaling, the limits pass through unchanged.
  FYMax *= m;
  FYMin *= m;
}

void TCurveEvaluator::Bind(const TProject* project, const TSimInfoEvent& info) {
  FProject = project;
  // Everything is cleared first, so binding nullptr leaves no curve and no handler.
  FWork.reset();
  FSimulation = nullptr;
  FInfoHandler = {};
  if (!project) return;
  // Reports name the bound project, not the copy the routine works on.
  if (info) FInfoHandler = [project, info](const TProject&, int code, double value) { info(*project, code, value); };
  FWork = SimulationCopy(*project);
  const int box_type = project->Box.BType;
  if (IsBoxType(box_type)) {
    // Routines are created on first use for each box type and then reused by later binds.
    // FSimulation points into FRoutines.
    auto& routine = FRoutines[box_type];
    if (!routine) routine = BoxMath_GetFunc(box_type);
    FSimulation = routine.get();
  }
  // Preparation uses the simulation kind of the current FPlotType.
  Prepare();
  // The gates after preparing, so that they describe this project's driver as prepared now.
  const TDriverSimulation& sim = FWork->Driver.Sim;
  FHasImpedance = sim.CanShowImpedance;
  FHasExcursion = sim.CanShowExcursion;
  FHasPortData = sim.CanShowVelocity;
  // Uses the FScale of the last SetPlotType call, so the plot type must be set before Bind. For
  // example, Xmax 0.01 with FScale 1000 gives 7.07. For other types the previous line value is
  // kept.
  if (FPlotType == 5) FXmaxLine = project->Driver.Data.Xmax / kSqrt2 * FScale;
  if (FPlotType == 15) FXmaxLine = project->Box.PassiveRadiator.Xmax / kSqrt2 * FScale;
}

std::string TCurveEvaluator::DriverDataProblem() const {
  if (!FProject || !ValidType()) return {};
  // The reason matches the gate Value tests, so a blank curve always has a matching message.
  switch (Type(FPlotType).Gate) {
    case G::Impedance:
      return FHasImpedance ? "" : "the driver has neither BL and Sd nor Re and Qes, so its impedance is unknown";
    case G::Excursion: return FHasExcursion ? "" : "the driver has no Sd, so its cone excursion is unknown";
    case G::Port: return FHasPortData ? "" : "the design has no port data";
    case G::None: break;
  }
  return {};
}

void TCurveEvaluator::Prepare() {
  // Without a routine or a valid type, nothing is prepared.
  if (!FSimulation || !ValidType()) return;
  try {
    (*FSimulation)(Type(FPlotType).Info.Kind, *FWork, FInfoHandler);
  } catch (...) {
    // A failing preparation leaves the routine unprepared; the curve is swept anyway.
  }
}

TComplex TCurveEvaluator::Complex(double f) {
  if (!FProject || !ValidType()) return {};
  // Without a routine R is 0, which still lets the filter-only types draw.
  const TComplex R = FSimulation ? EvaluateAt(*FSimulation, *FWork, f) : TComplex();
  switch (Type(FPlotType).Filter) {
    case F::Multiply: return R * FilterResponse(*FProject, f);
    // Adds the real group delay to R's real part.
    case F::AddDelay: return R + FilterGroupDelay(*FProject, f);
    case F::OnlyF: return FilterResponse(*FProject, f);
    case F::OnlyG: return FilterGroupDelay(*FProject, f);
    case F::None:
    case F::Load: return R;
  }
  return R;
}

double TCurveEvaluator::Value(double f) {
  if (!ValidType()) return 0.0;
  const TPlotType& type = Type(FPlotType);
  const TComplex C = Complex(f);
  // The filter-only types test the filter chain, not the box (which may not simulate).
  if (type.Filter != F::OnlyG && !(Magnitude(C) > 0.0)) return 0.0;
  const bool gate_open = type.Gate == G::None || (type.Gate == G::Impedance && FHasImpedance) ||
                         (type.Gate == G::Excursion && FHasExcursion) || (type.Gate == G::Port && FHasPortData);
  if (!gate_open) return 0.0;
  double value = 0.0;
  switch (type.Value) {
    // For example, a magnitude of 0.5 gives about -6.02 dB.
    case V::Db: value = 20.0 * std::log10(Magnitude(C)); break;
    case V::Real: value = C.real(); break;
    // Degrees lie in -180..180; wraps are handled by the drawing through IsPhaseType.
    case V::Phase: value = std::arg(C) * 180.0 / std::numbers::pi; break;
    case V::Abs: value = Magnitude(C); break;
    case V::Load: {
      // |F|²·P·Re over the impedance the amplifier sees: Rg is part of R already when it
      // sits at the driver.
      const TComplex load = FProject->Options.RgIsAtDriver ? C : C + FProject->Signal.Rg;
      // Example: |F| = 1, P = 1 W, Re = 6 ohm and |load| = 8 ohm give 0.75 VA.
      value = std::norm(FilterResponse(*FProject, f)) * FProject->Signal.P * FProject->Driver.Data.Re / Magnitude(load);
      break;
    }
  }
  // Any non-finite result becomes 0, which keeps Value's promise never to return NaN or inf.
  return std::isfinite(value) ? value * FScale : 0.0;
}

std::vector<std::vector<QPointF>> TCurveEvaluator::Runs(const TPixelRect& rect, double xmin, double xmax) {
  if (!HasCurve()) return {};
  // SetPlotType does not re-prepare, so the sweep prepares for the current type here.
  Prepare();
  const TFrequencyAxis axis(rect, xmin, xmax);
  // Phase types are flagged so that their 360° wraps are not joined.
  return CurveRuns(rect, FYMin, FYMax, IsPhaseType(FPlotType), [&](int x) { return Value(axis.FreqAtColumn(x)); });
}

}  // namespace bextor
