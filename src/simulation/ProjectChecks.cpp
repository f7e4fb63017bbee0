/*
 * Decides whether a project can be simulated, returning empty or the first reason it cannot as
 * text for the user. SimulationProblem runs a fixed chain: missing sections, box type, non-finite
 * inputs, air, driver, box requirements, signal, then the routine's own preparation and finally
 * probes of its results across the audio band. The input and requirement tables tag each entry
 * with a TBoxTypeInfo member pointer, so a check applies only to box types that use the value, and
 * a null pointer means every type. Each stage runs only when the earlier ones found nothing.
 */
#include "ProjectChecks.h"

#include "project/Project.h"
#include "common/NumberFormat.h"
#include "common/AirProperties.h"
#include "simulation/BoxMath.h"

#include <cmath>

namespace bextor {
namespace {

// Which box types use a value: those whose row has this part; every type for none.
using TUsedBy = bool TBoxTypeInfo::*;

// SimulationProblem calls this only after IsBoxType has accepted the type, so the info row lookup
// has a valid type.
bool UsedBy(TUsedBy part, int box_type) { return !part || BoxTypeInfo(box_type).*part; }

constexpr TUsedBy kAllTypes = nullptr;
constexpr TUsedBy kFrontChamber = &TBoxTypeInfo::FrontChamber;
constexpr TUsedBy kFrontPort = &TBoxTypeInfo::FrontVent;
constexpr TUsedBy kRearPort = &TBoxTypeInfo::RearVent;
constexpr TUsedBy kIntraPort = &TBoxTypeInfo::IntraVent;
constexpr TUsedBy kRadiator = &TBoxTypeInfo::PassiveRadiator;
constexpr TUsedBy kDirectional = &TBoxTypeInfo::ListeningAngle;

// A value the simulation reads: its key in the project file and the box types that use it.
template <class Record>
struct TInput {
  // This is the name shown in messages, e.g. "[Box] Vr is not a finite number".
  const char* Key;
  double Record::*Field;
  // Entries that give no third value are checked for every box type.
  TUsedBy BoxTypes = kAllTypes;
};

// Driver inputs carry no box types, so every type checks them.
constexpr TInput<TDriverData> kDriverInputs[] = {
    {"Fs", &TDriverData::Fs},   {"Vas", &TDriverData::Vas}, {"Qts", &TDriverData::Qts},   {"Qes", &TDriverData::Qes},
    {"Qms", &TDriverData::Qms}, {"Re", &TDriverData::Re},   {"Le", &TDriverData::Le},     {"BL", &TDriverData::BL},
    {"Sd", &TDriverData::Sd},   {"Xmax", &TDriverData::Xmax}, {"Pe", &TDriverData::Pe},
};

// Vr, Qlr, Qar and the air values apply to every type. Vf applies only where there is a front
// chamber, so an infinite Vf in a vented box passes.
constexpr TInput<TBox> kBoxInputs[] = {
    {"Vf", &TBox::Vf, kFrontChamber},   {"Ff", &TBox::Ff, kFrontPort},
    {"Qlf", &TBox::Qlf, kFrontChamber}, {"Qaf", &TBox::Qaf, kFrontChamber},
    {"Qpf", &TBox::Qpf, kFrontPort},    {"Vr", &TBox::Vr},
    {"Fr", &TBox::Fr, kRearPort},       {"Qlr", &TBox::Qlr},
    {"Qar", &TBox::Qar},                {"Qpr", &TBox::Qpr, kRearPort},
    {"Qiclfr", &TBox::Qiclfr, kFrontChamber}, {"T", &TBox::T},
    {"p", &TBox::p},                    {"phi", &TBox::phi},
    {"d", &TBox::d},                    {"Angle", &TBox::theta, kDirectional},
    {"Med", &TBox::Med},                {"alfaVC", &TBox::alfaVC},
    {"dTVC", &TBox::dTVC},              {"Sdfport", &TBox::Sdfport, kFrontPort},
    {"Sdrport", &TBox::Sdrport, kRearPort}, {"Sdiport", &TBox::Sdiport, kIntraPort},
};

// Entries here apply to every type; NonFiniteValue gates each vent section as a whole by its port.
constexpr TInput<TVent> kVentInputs[] = {
    {"Fb", &TVent::Fb},     {"Vb", &TVent::Vb},   {"dia1", &TVent::dia1},         {"dia2", &TVent::dia2},
    {"carea", &TVent::carea}, {"len", &TVent::len}, {"endcorrection", &TVent::k},
};

// The key "Fs" reads the field fs, so messages use the file's spelling.
constexpr TInput<TPassiveRadiator> kRadiatorInputs[] = {
    {"Vas", &TPassiveRadiator::Vas}, {"Qms", &TPassiveRadiator::Qms}, {"Fs", &TPassiveRadiator::fs},
    {"Sd", &TPassiveRadiator::Sd},   {"Xmax", &TPassiveRadiator::Xmax}, {"Me", &TPassiveRadiator::Me},
};

constexpr TInput<TSignalSource> kSignalInputs[] = {{"Rg", &TSignalSource::Rg}, {"P", &TSignalSource::P}};

// "[Section] key is not a finite number" for the first such input that `box_type` uses.
template <class Record, std::size_t N>
std::string NonFiniteInput(const char* section, const Record& record, const TInput<Record> (&inputs)[N],
                           int box_type) {
  // Table order decides which input is named: with Fs and Vas both NaN, Fs is reported.
  for (const auto& input : inputs)
    if (UsedBy(input.BoxTypes, box_type) && !std::isfinite(record.*input.Field))
      return std::string("[") + section + "] " + input.Key + " is not a finite number";
  return {};
}

// Sections are checked in the order Driver, Box, the front, rear and intra vents, PassiveRadiator
// and SignalSource; the first problem found stops the rest.
std::string NonFiniteValue(const TProject& project) {
  const TBox& box = project.Box;
  const int type = box.BType;
  struct TVentSection {
    const char* Section;
    const TVent& Vent;
    TUsedBy BoxTypes;
  };
  const TVentSection vents[] = {{"VentFront", box.FrontVent, kFrontPort},
                                {"VentRear", box.RearVent, kRearPort},
                                {"VentIntra", box.IntraVent, kIntraPort}};
  std::string problem = NonFiniteInput("Driver", project.Driver.Data, kDriverInputs, type);
  if (problem.empty()) problem = NonFiniteInput("Box", box, kBoxInputs, type);
  // Each vent is checked only for types that have that port, and only while nothing has been found
  // yet.
  for (const auto& vent : vents)
    if (problem.empty() && UsedBy(vent.BoxTypes, type)) problem = NonFiniteInput(vent.Section, vent.Vent, kVentInputs, type);
  if (problem.empty() && UsedBy(kRadiator, type))
    problem = NonFiniteInput("PassiveRadiator", box.PassiveRadiator, kRadiatorInputs, type);
  if (problem.empty()) problem = NonFiniteInput("SignalSource", project.Signal, kSignalInputs, type);
  return problem;
}

// "the driver has no Fs" for a missing (zero) parameter, a plainer reason for a negative one.
std::string MissingParameter(const char* name, double value) {
  // A negative value gets the plainer message: Fs −30 gives "the driver's Fs must be greater than
  // 0", while 0 gives "the driver has no Fs".
  if (value < 0.0) return std::string("the driver's ") + name + " must be greater than 0";
  return std::string("the driver has no ") + name;
}

// What the driver model needs before it can describe the driver acoustically.
std::string DriverProblem(const TDriverData& d) {
  // The negated form also fails NaN; for Fs 0 it returns the "has no" message.
  if (!(d.Fs > 0.0)) return MissingParameter("Fs", d.Fs);
  if (!(d.Vas > 0.0)) return MissingParameter("Vas", d.Vas);
  // Qts alone is enough, or else both Qes and Qms. Qts 0 with Qes 0.4 and Qms 3 passes. A negative
  // Qts is named on its own, and any other gap gets the combined message.
  if (!(d.Qts > 0.0) && !(d.Qes > 0.0 && d.Qms > 0.0)) {
    if (d.Qts < 0.0) return MissingParameter("Qts", d.Qts);
    return "the driver has no Qts (nor Qes and Qms)";
  }
  return {};
}

// A condition a box type's routine needs, and the reason shown when it fails.
struct TBoxRequirement {
  // The box types this requirement applies to, as in the input tables.
  TUsedBy BoxTypes;
  bool (*Met)(const TBox& box);
  const char* Reason;
};

// The first failing entry wins, so for a vented box with Vr and Fr both 0 the rear volume is
// reported.
const TBoxRequirement kBoxRequirements[] = {
    {kAllTypes, [](const TBox& b) { return b.Vr > 0.0; }, "rear volume must be greater than 0"},
    {kRearPort, [](const TBox& b) { return b.Fr > 0.0; }, "rear tuning frequency must be greater than 0"},
    {kFrontChamber, [](const TBox& b) { return b.Vf > 0.0; }, "front volume must be greater than 0"},
    {kFrontPort, [](const TBox& b) { return b.Ff > 0.0; }, "front tuning frequency must be greater than 0"},
    {kIntraPort, [](const TBox& b) { return b.Sdiport > 0.0; }, "intra-chamber port area must be greater than 0"},
    {kIntraPort, [](const TBox& b) { return b.IntraVent.len > 0.0; },
     "intra-chamber port length must be greater than 0"},
    {kRadiator, [](const TBox& b) { return b.Npr >= 1; }, "number of passive radiators must be at least 1"},
    {kRadiator, [](const TBox& b) { return b.PassiveRadiator.Vas > 0.0; },
     "passive radiator Vas must be greater than 0"},
    {kRadiator, [](const TBox& b) { return b.PassiveRadiator.fs > 0.0; }, "passive radiator Fs must be greater than 0"},
    {kRadiator, [](const TBox& b) { return b.PassiveRadiator.Qms > 0.0; },
     "passive radiator Qms must be greater than 0"},
    {kRadiator, [](const TBox& b) { return b.PassiveRadiator.Sd > 0.0; }, "passive radiator Sd must be greater than 0"},
    {kAllTypes, [](const TBox& b) { return b.Nd >= 1; }, "number of drivers must be at least 1"},
    // The routines divide by each loss Q (a leak of Q 0 is a short circuit).
    {kAllTypes, [](const TBox& b) { return b.Qlr > 0.0; }, "rear chamber leakage Q (Qlr) must be greater than 0"},
    {kAllTypes, [](const TBox& b) { return b.Qar > 0.0; }, "rear chamber absorption Q (Qar) must be greater than 0"},
    {kRearPort, [](const TBox& b) { return b.Qpr > 0.0; }, "rear port loss Q (Qpr) must be greater than 0"},
    {kFrontChamber, [](const TBox& b) { return b.Qlf > 0.0; }, "front chamber leakage Q (Qlf) must be greater than 0"},
    {kFrontChamber, [](const TBox& b) { return b.Qaf > 0.0; },
     "front chamber absorption Q (Qaf) must be greater than 0"},
    {kFrontPort, [](const TBox& b) { return b.Qpf > 0.0; }, "front port loss Q (Qpf) must be greater than 0"},
    {kFrontChamber, [](const TBox& b) { return b.Qiclfr > 0.0; },
     "leakage Q between front and rear chamber (Qiclfr) must be greater than 0"},
    {kAllTypes, [](const TBox& b) { return b.d > 0.0; }, "listening distance must be greater than 0"},
};

std::string BoxProblem(const TBox& box) {
  // A requirement counts only for box types that use its part.
  for (const auto& requirement : kBoxRequirements)
    if (UsedBy(requirement.BoxTypes, box.BType) && !requirement.Met(box)) return requirement.Reason;
  return {};
}

std::string SignalProblem(const TSignalSource& signal) {
  // The negation also rejects NaN. Rg is not checked here; a bad Rg surfaces through the routine.
  if (!(signal.P > 0.0)) return "input power must be greater than 0";
  return {};
}

// What is left: prepare the routine and see whether it takes the project.
std::string RoutineProblem(TBoxSimFunc& routine, TProject& project) {
  // This call prepares the routine for the transfer kind; Prepared then tells whether the routine
  // accepted the project.
  routine(skTransfer, project);
  if (routine.Prepared()) return {};
  // With a positive Re, a non-positive total drive resistance names the drive circuit as the
  // cause.
  if (project.Driver.Data.Re > 0.0 && !(project.Driver.Sim.Rtot > 0.0))
    return "the resistance of the drive circuit (Re, Rg and the voice-coil heating) must be greater than 0";
  // Any other refusal lands here, e.g. a negative added mass Med.
  return "the driver's parameters give no usable model in this box";
}

// A quantity every box type computes, and whether the driver's data let the plots show it.
struct TProbe {
  // The kind is passed to the routine before it is evaluated.
  int Kind;
  const char* Name;
  // Shown reads flags in the driver's working values, so it is asked only after the routine has
  // been called for that kind.
  bool (*Shown)(const TDriverSimulation& sim);
};

// The transfer function and SPL are always probed; impedance and excursion only where the driver's
// data allow them.
const TProbe kProbes[] = {
    {skTransfer, "transfer function", [](const TDriverSimulation&) { return true; }},
    {skSPL, "SPL", [](const TDriverSimulation&) { return true; }},
    {skImpedance, "impedance", [](const TDriverSimulation& sim) { return sim.CanShowImpedance; }},
    {skExcursion, "cone excursion", [](const TDriverSimulation& sim) { return sim.CanShowExcursion; }},
};

// The nominal third-octave band centres of the audio band, Hz.
constexpr double kProbeFrequencies[] = {10,   12.5, 16,   20,   25,   31.5, 40,    50,    63,    80,    100,   125,
                                        160,  200,  250,  315,  400,  500,  630,   800,   1000,  1250,  1600,  2000,
                                        2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The first probe frequency at which the prepared `routine` gives `probe` no magnitude the
// plots can show.
std::string ProbeProblem(TBoxSimFunc& routine, const TProbe& probe, TProject& project) {
  // The 34 bands run from 10 Hz to 20 kHz, and the loop stops at the first bad one.
  for (double f : kProbeFrequencies) {
    const double magnitude = Magnitude(EvaluateAt(routine, project, f));
    // A magnitude passes only if positive and finite; infinity yields "is too large to compute"
    // and 0 yields "is 0".
    if (magnitude > 0.0 && std::isfinite(magnitude)) continue;
    // FormatGeneral can return no value; "?" then stands in the message.
    return std::string("the design's values are too extreme: its ") + probe.Name + " at " +
           FormatGeneral(f, DecimalSeparator()).value_or("?") + " Hz " +
           (magnitude > 0.0 ? "is too large to compute" : "is 0");
  }
  return {};
}

// Values that are each in range can still multiply to 0 or beyond the largest number
// (a volume of 1e300 m³, a voice coil 1e300 K above the air). The plots show the
// magnitude of each result, so every probed quantity must have a finite, non-zero one.
std::string ResultProblem(TBoxSimFunc& routine, TProject& project) {
  std::string problem;
  for (const TProbe& probe : kProbes) {
    // The routine is set up for this kind before Shown and EvaluateAt read its state.
    routine(probe.Kind, project);
    if (probe.Shown(project.Driver.Sim)) problem = ProbeProblem(routine, probe, project);
    // Later probes are not run once one has failed.
    if (!problem.empty()) break;
  }
  return problem;
}

}  // namespace

std::string AirProblem(double T, double p, double phi) {
  if (!(T > 0.0)) return "air temperature must be above 0 K";
  if (!(p > 0.0)) return "air pressure must be greater than 0 Pa";
  // The form rejects NaN and anything outside 0..1; both ends are allowed.
  if (!(phi >= 0.0 && phi <= 1.0)) return "relative humidity must be between 0 and 1";
  const double rho = AirDensity(T, p, phi);
  const double c = SoundVelocity(p, rho);
  // Even in-range inputs can give a density or speed of sound that is not positive and finite,
  // e.g. 500 K at humidity 1.
  if (!(rho > 0.0 && std::isfinite(rho) && c > 0.0 && std::isfinite(c)))
    return "air of this temperature, pressure and humidity has no usable density or speed of sound";
  return {};
}

std::string SimulationProblem(TProject& project) {
  // Only the first missing section is named: with Driver and Box both missing, the reason is "no
  // [Driver] section".
  if (!project.MissingSections.empty()) return "no [" + project.MissingSections.front() + "] section";
  const int type = project.Box.BType;
  // This must come before the table checks, since they look up the type's info row.
  if (!IsBoxType(type)) return "unknown box type " + std::to_string(type);
  std::string problem = NonFiniteValue(project);
  if (problem.empty()) problem = AirProblem(project.Box.T, project.Box.p, project.Box.phi);
  if (problem.empty()) problem = DriverProblem(project.Driver.Data);
  if (problem.empty()) problem = BoxProblem(project.Box);
  if (problem.empty()) problem = SignalProblem(project.Signal);
  if (!problem.empty()) return problem;
  // The routine is requested only once every table check has passed, and the same one is prepared
  // and then probed.
  const auto routine = BoxMath_GetFunc(type);
  problem = RoutineProblem(*routine, project);
  // Results are probed only once the routine has prepared.
  if (problem.empty()) problem = ResultProblem(*routine, project);
  return problem;
}

}  // namespace bextor
