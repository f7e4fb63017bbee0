// bextor-cli curve: the values a plot type shows for a project, as CSV, FRD or ZMA.

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "plot/CurveEvaluator.h"
#include "plot/CurveExport.h"


namespace bextor::cli {
namespace {

// The options are kept as typed text and only parsed in RunCurve, so each error can name its
// option and echo the value. Output "-" is the help text's standard output; Points and Format
// start from their defaults.
struct TCurveOptions {
  std::string Project;
  std::string Type;
  std::string From, To, Output = "-";
  std::string Points = "200";
  std::string Format = "csv";
  std::vector<std::string> Measurements;
};

// This is the upper bound for --points; the lower bound of 2 is given in RunCurve.
constexpr int kMaxPoints = 1000000;

// Frequencies a curve can be computed at: far beyond hearing on both sides, and never so
// wide that the logarithmic steps overflow.
constexpr double kMinFrequency = 0.001, kMaxFrequency = 1e6;

// The frequency range: the options where given, else the plot range of the settings.
std::pair<double, double> FrequencyRange(const TSettings& settings, const TCurveOptions& options) {
  const TLimits& limits = settings.Plot.Limits;
  // The lambda returns the frequency together with the name an error message uses for it. For
  // example, --from 20 gives (20, "--from 20"). With no option text, the plot range setting is
  // used, and a setting outside the allowed range is refused with a hint to give the option
  // instead.
  const auto frequency = [](const std::string& text, const char* option, double setting, const char* setting_name) {
    if (!text.empty()) return std::pair(NumberOption(text, option, kMinFrequency, kMaxFrequency), option + (" " + text));
    const std::string name = std::string("the plot range's ") + setting_name + " " + Number(setting) + " Hz";
    if (!(setting >= kMinFrequency && setting <= kMaxFrequency))
      throw EUsageError(name + " is outside 0.001..1000000 Hz; give " + option);
    return std::pair(setting, name);
  };
  const auto [from, from_name] = frequency(options.From, "--from", limits.FreqStart(), "start");
  const auto [to, to_name] = frequency(options.To, "--to", limits.FreqEnd, "end");
  // The test is strict, so equal ends are refused too. For example, --from 500 with a settings end
  // of 200 Hz gives "--from 500 is not below the plot range's end 200 Hz".
  if (!(from < to)) throw EUsageError(from_name + " is not below " + to_name);
  return {from, to};
}

// All option checks (type, format, points, range, output path) come before the project is opened,
// so a bad command line fails as a usage error before any file is read.
void RunCurve(TContext& context, const TCurveOptions& options) {
  const int type = IntegerOption(options.Type, "--type", 1, kPlotTypeCount);
  // An unknown format name falls back to CSV.
  const TCurveFormat format = CurveFormatOfName(options.Format).value_or(TCurveFormat::Csv);
  if (const auto problem = CurveFormatProblem(format, type); !problem.empty())
    throw EUsageError("--format " + options.Format + ": " + problem);
  // This compares the typed --format text, not the parsed format.
  if (!options.Measurements.empty() && options.Format != "csv")
    throw EUsageError("--measurement: only with --format csv (an FRD or ZMA file holds one curve)");
  const int points = IntegerOption(options.Points, "--points", 2, kMaxPoints);
  const auto [from, to] = FrequencyRange(context.Settings, options);
  std::vector<std::string> inputs = options.Measurements;
  inputs.push_back(options.Project);
  CheckOutput(options.Output, inputs);

  const TProject& project = OpenProject(context, options.Project);
  // A plot type that does not suit the project's box type depends on the file's content, so it is
  // reported as EBextorError rather than a usage error.
  if (const auto problem = PlotTypeProblem(type, project.Box.BType); !problem.empty())
    throw EBextorError(options.Project + ": " + problem);
  TCurveEvaluator curve;
  // The plot type is set before Bind, and DriverDataProblem is asked only after the project is
  // bound.
  curve.SetPlotType(type, context.Settings, ChosenCurveUnits(context.Settings, type));
  curve.Bind(&project);
  if (const auto problem = curve.DriverDataProblem(); !problem.empty())
    throw EBextorError(options.Project + ": plot type " + options.Type + ": " + problem);
  const std::vector<TMeasurement> measurements = ReadMeasurementOptions(options.Measurements, type);

  const TCurveRequest request{format, from, to, points};
  const auto conditions =
      ExportConditions(project, type, curve.UnitCaption(), ProgramVersion(context.Settings), Now());
  WriteOutput(options.Output, CurveFileText(curve, request, conditions, measurements, options.Project));
}

}  // namespace

void AddCurveCommand(CLI::App& app, TContext& context) {
  // The options live in a shared_ptr that the callback lambda copies, so the fields CLI11 writes
  // during parsing still exist when the callback runs after AddCurveCommand has returned.
  auto options = std::make_shared<TCurveOptions>();
  auto* command = app.add_subcommand("curve", "The values of a plot type for a project, as CSV, FRD or ZMA");
  command->add_option("project", options->Project, "Project file (.bpr)")->required();
  command->add_option("--type", options->Type, "Plot type 1..21")->required();
  // CheckNumber only checks that the text is a number at parse time; the range is checked later by
  // FrequencyRange.
  command->add_option("--from", options->From, "First frequency in Hz (default: the settings' start)")->check(CheckNumber);
  command->add_option("--to", options->To, "Last frequency in Hz (default: the settings' end)")->check(CheckNumber);
  command->add_option("--points", options->Points, "Number of points, logarithmically spaced (default 200)");
  command->add_option("--format", options->Format, "csv, frd (magnitude types) or zma (impedance)")
      ->check(CLI::IsMember({"csv", "frd", "zma"}));
  command->add_option("-o", options->Output, "Output file (default or -: standard output)");
  // allow_extra_args(false) makes each --measurement take a single file, so a second file needs
  // --measurement repeated.
  command->add_option("--measurement", options->Measurements,
                      "Measured curve (.frd response, .zma impedance, .txt: impedance when its header names ohm or "
                      "impedance), repeatable; its values at the same frequencies follow as CSV columns measured_1, "
                      "measured_2, ... (empty outside its range; csv only)")
      ->allow_extra_args(false);
  command->callback([&context, options] { RunCurve(context, *options); });
}

}  // namespace bextor::cli
