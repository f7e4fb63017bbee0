// bextor-cli air: density and speed of sound of an environment.

#include "cli/CliSupport.h"
#include "common/AirProperties.h"
#include "common/Errors.h"
#include "simulation/ProjectChecks.h"
#include "settings/NumberText.h"
#include "settings/Units.h"


namespace bextor::cli {
namespace {

struct TAirOptions {
  std::string Temperature, Pressure, Humidity;
};

// A value in the base unit of its kind, with the unit's decimals.
std::string WithUnit(int kind, double value) {
  return Val2Str(kind, 0, value) + " " + std::string(GetUnitInfo(kind, 0).Name);
}

}  // namespace

void AddAirCommand(CLI::App& app, TContext& context) {
  auto options = std::make_shared<TAirOptions>();
  auto* command = app.add_subcommand("air", "Air density and speed of sound for an environment (defaults from settings.ini)");
  command->add_option("--temperature", options->Temperature, "Temperature in K, 174..373")->check(CheckNumber);
  command->add_option("--pressure", options->Pressure, "Static air pressure in Pa")->check(CheckNumber);
  command->add_option("--humidity", options->Humidity, "Relative humidity as a fraction 0..1")->check(CheckNumber);
  command->callback([&context, options] {
    const TEnvironment& environment = context.Settings.Environment;
    const double T = options->Temperature.empty()
                         ? environment.Temperature
                         : NumberOption(options->Temperature, "--temperature", kMinAirTemperature, kMaxAirTemperature);
    const double p = options->Pressure.empty() ? environment.AirPressure : NumberOption(options->Pressure, "--pressure", 0.0, 1e7);
    const double phi = options->Humidity.empty() ? environment.Humidy : NumberOption(options->Humidity, "--humidity", 0.0, 1.0);
    if (!(p > 0.0)) throw EUsageError("--pressure: must be greater than 0 Pa");
    // Below the pressure of its own water vapour the formula has no air left (a pressure
    // typed in kPa or hPa instead of Pa ends here).
    if (!AirProblem(T, p, phi).empty())
      throw EUsageError("air at " + Number(p) + " Pa has no usable density; the pressure is in Pa (101325 at sea level)");
    const double rho = AirDensity(T, p, phi);
    const double c = SoundVelocity(p, rho);
    WriteStandardOutput("density " + WithUnit(qkDensity, rho) + "\n" + "sound velocity " +
                        WithUnit(qkVelocity, c) + "\n");
  });
}

}  // namespace bextor::cli
