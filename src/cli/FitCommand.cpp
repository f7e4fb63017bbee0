// bextor-cli fit: a driver's parameters from measured impedance sweeps (ZMA files), printed
// and on request written as a driver file completed by the solver.

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/NumberFormat.h"
#include "drivers/DriverEditing.h"
#include "drivers/ImpedanceFit.h"
#include "drivers/ParameterSolver.h"
#include "persistence/DriverFile.h"
#include "persistence/MeasurementFile.h"

#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace bextor::cli {
namespace {

// Every value is kept as typed text; the numbers are range-checked only where they are used.
struct TFitOptions {
  std::string FreeAir;
  std::string Loaded;
  std::string AddedMass;
  std::string ClosedVolume;
  std::string Sd;
  bool Semi = false;
  std::string Output;
};

// An impedance sweep file as measurement tools write it, read as an impedance whatever its
// name. Skipped rows are told on stderr.
TImpedanceSweep ReadSweep(const std::string& path) {
  std::string warning;
  // ReadImpedanceSweep fills warning with the rows it skipped; the sweep itself is still returned.
  TImpedanceSweep sweep = ReadImpedanceSweep(path, warning);
  if (!warning.empty()) std::cerr << "warning: " << warning << '\n';
  return sweep;
}

// --loaded and exactly one method must be given together. For example, --added-mass 0.01 without
// --loaded makes (true != false) and gives the first message. Neither being given returns nullopt,
// which means a free-air fit only.
std::optional<TLoadedSweep> LoadedSweep(const TFitOptions& options) {
  const bool mass = !options.AddedMass.empty(), volume = !options.ClosedVolume.empty();
  if (mass && volume) throw EUsageError("--added-mass and --closed-volume: choose one method");
  if ((mass || volume) != !options.Loaded.empty())
    throw EUsageError(options.Loaded.empty() ? "--loaded: the second sweep is needed with --added-mass or --closed-volume"
                                             : "--loaded: say the method with --added-mass or --closed-volume");
  if (!mass && !volume) return std::nullopt;
  TLoadedSweep loaded;
  loaded.Method = mass ? TLoadMethod::AddedMass : TLoadMethod::ClosedBox;
  // The accepted ranges are 1e-6..100 kg for the added mass and 1e-6..1e4 m^3 for the closed
  // volume.
  loaded.Amount = mass ? NumberOption(options.AddedMass, "--added-mass", 1e-6, 100.0)
                       : NumberOption(options.ClosedVolume, "--closed-volume", 1e-6, 1e4);
  // The second sweep is read only after all the option checks have passed.
  loaded.Sweep = ReadSweep(options.Loaded);
  return loaded;
}

std::string Line(const std::string& name, double value, const std::string& unit) {
  // Each line is "name=value", then a space and the unit when there is one, then a newline. For
  // example, Line("Qms", x, "") gives "Qms=" followed by Number(x) and a newline.
  return name + "=" + Number(value) + (unit.empty() ? "" : " " + unit) + "\n";
}

std::string SweepLines(const std::string& prefix, const TSweepFit& fit, bool semi) {
  std::string text = Line(prefix + "Re", fit.Re, "ohm") + Line(prefix + "Le", fit.Le, "H");
  // KLe and fLe are printed only for the semi-inductance model.
  if (semi) text += Line(prefix + "KLe", fit.KLe, "H*sqrt(Hz)") + Line(prefix + "fLe", fit.fLe, "Hz");
  text += Line(prefix + "Fs", fit.Fs, "Hz") + Line(prefix + "Qms", fit.Qms, "") + Line(prefix + "Qes", fit.Qes, "") +
          Line(prefix + "Qts", fit.Qts, "");
  // The residual uses fixed notation with 2 decimals and '.'; "?" is printed when FormatFixed
  // yields nothing.
  return text + prefix + "Residual=" + FormatFixed(fit.Residual, 2, '.').value_or("?") + " %\n";
}

// The free-air lines always come first. With a loaded sweep, its lines follow with the "Loaded"
// prefix, then Sd when it is known.
std::string Report(const TDriverFit& fit, bool semi, double Sd) {
  std::string text = SweepLines("", fit.FreeAir, semi);
  if (!fit.Loaded) return text;
  text += SweepLines("Loaded", *fit.Loaded, semi);
  if (Sd > 0.0) text += Line("Sd", Sd, "m^2");
  // Only values above 0 are printed; a derived value left at 0 is not listed.
  for (const auto& [name, value, unit] : {std::tuple{"Vas", fit.Vas, "m^3"}, {"Mms", fit.Mms, "kg"},
                                          {"Cms", fit.Cms, "m/N"}, {"BL", fit.BL, "T*m"}})
    if (value > 0.0) text += Line(name, value, unit);
  return text;
}

// The fitted driver: what the sweeps gave entered, completed by the solver. The measured
// compliance is entered as Vas when Sd is known, as Mms otherwise.
std::string DriverText(const TDriverFit& fit, double Sd, const std::string& source, const TEnvironment& environment) {
  // The driver starts empty in the given environment, so only the fitted values and what the
  // solver derives from them end up in it.
  TDriverObject driver(environment);
  TDriverData& d = driver.Data;
  d.Model = "Fitted";
  d.Comment = "Fitted from the impedance sweep " + source;
  EnterFittedParameters(d, fit, Sd);
  CalculateUnknowns(driver, environment);
  // The separator is switched to '.' while writing and then restored, so the file text does not
  // depend on the system's decimal separator.
  const char previous = DecimalSeparator();
  SetDecimalSeparator('.');
  TIniFile ini = TIniFile::FromText("");
  WriteDriverIni(ini, driver);
  SetDecimalSeparator(previous);
  return ini.Text();
}

void RunFit(TContext& context, const TFitOptions& options) {
  // An Sd of 0 means unknown; with that, the loaded fit enters Mms rather than Vas.
  const double Sd = options.Sd.empty() ? 0.0 : NumberOption(options.Sd, "--sd", 1e-6, 100.0);
  // The output path is checked only when -o is given.
  if (!options.Output.empty()) CheckOutput(options.Output, {options.FreeAir, options.Loaded});
  const std::optional<TLoadedSweep> loaded = LoadedSweep(options);
  const TImpedanceSweep free_air = ReadSweep(options.FreeAir);
  // This object exists only to supply the environment's air values roo and c to the fit.
  const TDriverObject air(context.Settings.Environment);
  const TInductanceModel model = options.Semi ? TInductanceModel::Semi : TInductanceModel::Plain;
  const TDriverFit fit = FitDriver(free_air, model, loaded, Sd, air.Data.roo, air.Data.c);
  if (!options.Output.empty())
    WriteOutput(options.Output, DriverText(fit, Sd, options.FreeAir, context.Settings.Environment));
  // When the driver file goes to standard output ("-"), the report is left out so the two texts do
  // not mix.
  if (options.Output != "-") WriteStandardOutput(Report(fit, options.Semi, Sd));
}

}  // namespace

void AddFitCommand(CLI::App& app, TContext& context) {
  // The callback's copy of the shared_ptr keeps the parsed options alive.
  auto options = std::make_shared<TFitOptions>();
  auto* command = app.add_subcommand(
      "fit", "Fit a driver's parameters to measured impedance sweeps (frequency, ohm, optional phase)");
  command->footer(
      "A free-air sweep gives Re, Le, Fs, Qms, Qes and Qts; a second sweep with a known mass added to the cone "
      "(--added-mass) or in a known closed box (--closed-volume) gives Vas, Mms, Cms and BL, for which Sd is "
      "needed (Vas from a closed box, Mms from an added mass without it). Values are printed in SI units "
      "with the fit's RMS deviation from the sweep in percent.");
  command->add_option("free-air", options->FreeAir, "Free-air impedance sweep (.zma)")->required();
  command->add_option("--loaded", options->Loaded, "Second sweep, with the added mass or in the closed box");
  command->add_option("--added-mass", options->AddedMass, "Mass added to the cone for --loaded, in kg");
  command->add_option("--closed-volume", options->ClosedVolume, "Closed box volume for --loaded, in m^3");
  command->add_option("--sd", options->Sd, "Effective cone area in m^2");
  command->add_flag("--semi-inductance", options->Semi, "Fit a lossy coil's semi-inductance KLe (with fLe)");
  command->add_option("-o", options->Output, "Driver file to write (.bdr): the fitted values entered, the rest solved");
  command->callback([&context, options] { RunFit(context, *options); });
}

}  // namespace bextor::cli
