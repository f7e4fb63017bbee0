// bextor-cli curve: the values a plot type shows for a project, as CSV, FRD or ZMA.

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "plot/CurveEvaluator.h"
#include "plot/MeasurementOverlay.h"

#include <cmath>
#include <numbers>
#include <set>

namespace bextor::cli {
namespace {

const std::set<int> kMagnitudeTypes = {1, 2, 11, 12, 13, 16, 17};

struct TCurveOptions {
  std::string Project;
  std::string Type;
  std::string From, To, Output = "-";
  std::string Points = "200";
  std::string Format = "csv";
  std::vector<std::string> Measurements;
};

constexpr int kMaxPoints = 1000000;

// Frequencies a curve can be computed at: far beyond hearing on both sides, and never so
// wide that the logarithmic steps overflow.
constexpr double kMinFrequency = 0.001, kMaxFrequency = 1e6;

// The frequency range: the options where given, else the plot range of the settings.
std::pair<double, double> FrequencyRange(const TSettings& settings, const TCurveOptions& options) {
  const TLimits& limits = settings.Plot.Limits;
  const auto frequency = [](const std::string& text, const char* option, double setting, const char* setting_name) {
    if (!text.empty()) return std::pair(NumberOption(text, option, kMinFrequency, kMaxFrequency), option + (" " + text));
    const std::string name = std::string("the plot range's ") + setting_name + " " + Number(setting) + " Hz";
    if (!(setting >= kMinFrequency && setting <= kMaxFrequency))
      throw EUsageError(name + " is outside 0.001..1000000 Hz; give " + option);
    return std::pair(setting, name);
  };
  const auto [from, from_name] = frequency(options.From, "--from", limits.FreqStart(), "start");
  const auto [to, to_name] = frequency(options.To, "--to", limits.FreqEnd, "end");
  if (!(from < to)) throw EUsageError(from_name + " is not below " + to_name);
  return {from, to};
}

// ",measured_1,measured_2" for two measurements.
std::string MeasurementColumnNames(std::size_t count) {
  std::string names;
  for (std::size_t i = 1; i <= count; ++i) names += ",measured_" + std::to_string(i);
  return names;
}

// The measurements' values at f Hz as further CSV fields, empty outside a measured range.
std::string MeasuredColumns(const std::vector<TMeasurement>& measurements, int type, double f) {
  std::string fields;
  for (const auto& measurement : measurements) {
    const auto value = MeasuredValue(measurement, type, f);
    fields += "," + (value ? Number(*value) : std::string());
  }
  return fields;
}

void RunCurve(TContext& context, const TCurveOptions& options) {
  const int type = IntegerOption(options.Type, "--type", 1, kPlotTypeCount);
  if (options.Format == "frd" && !kMagnitudeTypes.count(type))
    throw EUsageError("--format frd: plot type " + options.Type + " is not a magnitude (1, 2, 11, 12, 13, 16, 17)");
  if (options.Format == "zma" && type != 6) throw EUsageError("--format zma: only for plot type 6 (impedance)");
  if (!options.Measurements.empty() && options.Format != "csv")
    throw EUsageError("--measurement: only with --format csv (an FRD or ZMA file holds one curve)");
  const int points = IntegerOption(options.Points, "--points", 2, kMaxPoints);
  const auto [from, to] = FrequencyRange(context.Settings, options);
  std::vector<std::string> inputs = options.Measurements;
  inputs.push_back(options.Project);
  CheckOutput(options.Output, inputs);

  const TProject& project = OpenProject(context, options.Project);
  if (const auto problem = PlotTypeProblem(type, project.Box.BType); !problem.empty())
    throw EBextorError(options.Project + ": " + problem);
  TCurveEvaluator curve;
  curve.SetPlotType(type, context.Settings, ChosenCurveUnits(context.Settings, type));
  curve.Bind(&project);
  if (const auto problem = curve.DriverDataProblem(); !problem.empty())
    throw EBextorError(options.Project + ": plot type " + options.Type + ": " + problem);
  const std::vector<TMeasurement> measurements = ReadMeasurementOptions(options.Measurements, type);

  std::string text;
  const bool csv = options.Format == "csv";
  const std::string comment = csv ? "# " : "* ";
  text += comment + "plot: " + PlotTypeInfo(type).Caption + "\n";
  text += comment + "unit: " + curve.UnitCaption() + "\n";
  text += comment + "project: " + project.GetName() + "\n";
  for (std::size_t i = 0; i < measurements.size(); ++i)
    text += comment + "measured_" + std::to_string(i + 1) + ": " + measurements[i].Path + "\n";
  text += csv ? "frequency_hz,value" + MeasurementColumnNames(measurements.size()) + "\n"
              : comment + (options.Format == "zma" ? "freq ohm phase_deg\n" : "freq dB phase_deg\n");
  bool any_result = false;  // a design whose simulation gives nothing anywhere is refused
  for (int k = 0; k < points; ++k) {
    const double f = k == points - 1 ? to : from * std::pow(to / from, static_cast<double>(k) / (points - 1));
    const TComplex result = curve.Complex(f);
    const double value = curve.Value(f);
    if (!std::isfinite(value))
      throw EBextorError(options.Project + ": plot type " + options.Type + " has no finite value at " + Number(f) + " Hz");
    any_result = any_result || Magnitude(result) > 0.0;
    if (csv) {
      text += Number(f) + "," + Number(value) + MeasuredColumns(measurements, type, f) + "\n";
    } else {
      const double phase = std::arg(result) * 180.0 / std::numbers::pi;
      text += Number(f) + " " + Number(value) + " " + Number(std::isfinite(phase) ? phase : 0.0) + "\n";
    }
  }
  if (!any_result)
    throw EBextorError(options.Project + ": the simulation gives no value for plot type " + options.Type +
                       " at any frequency; check the box's volumes, tunings and losses");
  WriteOutput(options.Output, text);
}

}  // namespace

void AddCurveCommand(CLI::App& app, TContext& context) {
  auto options = std::make_shared<TCurveOptions>();
  auto* command = app.add_subcommand("curve", "The values of a plot type for a project, as CSV, FRD or ZMA");
  command->add_option("project", options->Project, "Project file (.bpr)")->required();
  command->add_option("--type", options->Type, "Plot type 1..21")->required();
  command->add_option("--from", options->From, "First frequency in Hz (default: the settings' start)")->check(CheckNumber);
  command->add_option("--to", options->To, "Last frequency in Hz (default: the settings' end)")->check(CheckNumber);
  command->add_option("--points", options->Points, "Number of points, logarithmically spaced (default 200)");
  command->add_option("--format", options->Format, "csv, frd (magnitude types) or zma (impedance)")
      ->check(CLI::IsMember({"csv", "frd", "zma"}));
  command->add_option("-o", options->Output, "Output file (default or -: standard output)");
  command->add_option("--measurement", options->Measurements,
                      "Measured curve (.frd response, .zma impedance, .txt: impedance when its header names ohm or "
                      "impedance), repeatable; its values at the same frequencies follow as CSV columns measured_1, "
                      "measured_2, ... (empty outside its range; csv only)")
      ->allow_extra_args(false);
  command->callback([&context, options] { RunCurve(context, *options); });
}

}  // namespace bextor::cli
