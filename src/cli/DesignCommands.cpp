// bextor-cli align and new: the new-project wizard's alignments and its Create.

#include "project/NewProject.h"
#include "simulation/ProjectChecks.h"
#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "enclosure/Alignments.h"
#include "enclosure/Box.h"
#include "persistence/ProjectFile.h"
#include "drivers/DriverModel.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <iostream>

namespace bextor::cli {
namespace {

// The wizard offers 1 to 100 drivers (or iso-baric pairs); as many passive radiators.
constexpr int kMaxDrivers = 100;
// This bounds --pr-count.
constexpr int kMaxRadiators = 100;
// What a typed passive radiator value may be at most, in its SI unit.
constexpr double kMaxRadiatorValue = 1e9;

// The passive radiator's data that `new --box pr` takes, in SI units.
struct TRadiatorOption {
  const char* Name;
  const char* Help;
  // This is a pointer to a TPassiveRadiator member, so one loop can parse every option and store
  // it through .* into the right field.
  double TPassiveRadiator::*Field;
  // A required value must be greater than 0; the other values accept 0.
  bool Required;  // else it may be 0, as it is when left out
};

// The table's order is also the index into TDesignOptions::Radiator, so entry i's text is read
// from Radiator[i].
constexpr TRadiatorOption kRadiatorOptions[] = {
    {"--pr-vas", "Passive radiator: Vas in m^3 (required with --box pr)", &TPassiveRadiator::Vas, true},
    {"--pr-qms", "Passive radiator: Qms (required with --box pr)", &TPassiveRadiator::Qms, true},
    {"--pr-fs", "Passive radiator: resonance Fs in Hz (required with --box pr)", &TPassiveRadiator::fs, true},
    {"--pr-sd", "Passive radiator: area Sd in m^2 (required with --box pr)", &TPassiveRadiator::Sd, true},
    {"--pr-xmax", "Passive radiator: Xmax in m (default 0)", &TPassiveRadiator::Xmax, false},
    {"--pr-mass", "Passive radiator: mass added to each one in kg (default 0)", &TPassiveRadiator::Me, false},
};
constexpr std::size_t kRadiatorOptionCount = std::size(kRadiatorOptions);

// align and new share these options. Drivers defaults to "1"; RadiatorCount left empty keeps the
// count that TNewProjectChoices starts with.
struct TDesignOptions {
  std::string Driver;
  std::string Box;
  std::string Drivers = "1";
  bool Isobaric = false;
  std::string Alignment, Name, Output;
  std::array<std::string, kRadiatorOptionCount> Radiator;  // as typed, empty when left out
  std::string RadiatorCount;
};

// The wizard's driver for a design of `options.Drivers` drivers (or pairs).
std::unique_ptr<TDriverObject> WizardDriver(TContext& context, const TDesignOptions& options) {
  // The driver count is range-checked before the driver file is read.
  const int drivers = IntegerOption(options.Drivers, "--drivers", 1, kMaxDrivers);
  auto driver = ReadDriverFile(options.Driver, context.Settings.Environment);
  if (const auto problem = AlignmentDriverProblem(*driver); !problem.empty())
    throw EBextorError(options.Driver + ": " + problem);
  PrepareWizardDriver(*driver, context.Settings.Environment);
  // SimNd and SimIsobarik are set before PrepareDriverModel, so the model is built for the chosen
  // count and mounting.
  driver->Sim.SimNd = drivers;
  driver->Sim.SimIsobarik = options.Isobaric;
  PrepareDriverModel(*driver);
  return driver;
}

// Only the options common to both commands are added here; each command adds its own --box,
// because their allowed box names differ.
void AddDesignOptions(CLI::App* command, TDesignOptions& options) {
  command->add_option("driver", options.Driver, "Driver file (.bdr)")->required();
  command->add_option("--drivers", options.Drivers, "Number of drivers (pairs when iso-baric), default 1");
  command->add_flag("--isobaric", options.Isobaric, "Mount the drivers as iso-baric pairs");
}

void RunAlign(TContext& context, const TDesignOptions& options) {
  const int type = BoxTypeByName(options.Box);
  // Box types numbered above btBandpass4 are refused, before the driver file is read.
  if (type > btBandpass4) throw EUsageError("--box: alignments exist for closed, vented and bandpass4 only");
  const auto driver = WizardDriver(context, options);
  const TAlignmentChoices choices = AlignmentChoices(type, *driver);
  // A non-empty Reason means align has nothing to list, so it fails here.
  if (!choices.Reason.empty()) throw EBextorError(options.Driver + ": " + choices.Reason);
  std::string text;
  for (std::size_t i = 0; i < choices.Entries.size(); ++i) {
    const std::string& entry = choices.Entries[i];
    const TBox box = AlignedBox(type, entry, *driver);
    // The preselected entry is marked with "*" and the others with a space. For a vented box a
    // line reads "*" + entry, a tab, "Vr=..." and then "Fr=...".
    text += (static_cast<int>(i) == choices.Preselected ? "*" : " ") + entry + "\tVr=" + Number(box.Vr);
    // Bandpass4 lines give the front chamber's Vf and Ff; the other box types give Fr.
    text += type == btBandpass4 ? "\tVf=" + Number(box.Vf) + "\tFf=" + Number(box.Ff) + "\n" : "\tFr=" + Number(box.Fr) + "\n";
  }
  WriteStandardOutput(text);
}

// The passive radiator and their number from the --pr-* options, which only a passive-
// radiator box takes, and which must give it Vas, Qms, Fs and Sd.
void ReadRadiatorOptions(const TDesignOptions& options, TNewProjectChoices& choices) {
  // For any other box type, any --pr-* option given is a usage error; whether an option was given
  // is judged by its text being non-empty.
  if (choices.BoxType != btPassiveRadiator) {
    for (std::size_t i = 0; i < kRadiatorOptionCount; ++i)
      if (!options.Radiator[i].empty()) throw EUsageError(std::string(kRadiatorOptions[i].Name) + ": only for --box pr");
    if (!options.RadiatorCount.empty()) throw EUsageError("--pr-count: only for --box pr");
    return;
  }
  std::string missing;
  // The missing names are collected so one error lists them all. For example, with only --pr-vas
  // given the message lists "--pr-qms, --pr-fs, --pr-sd".
  for (std::size_t i = 0; i < kRadiatorOptionCount; ++i)
    if (kRadiatorOptions[i].Required && options.Radiator[i].empty())
      missing += (missing.empty() ? "" : ", ") + std::string(kRadiatorOptions[i].Name);
  if (!missing.empty()) throw EUsageError("--box pr needs the passive radiator's data: " + missing);
  for (std::size_t i = 0; i < kRadiatorOptionCount; ++i) {
    const TRadiatorOption& option = kRadiatorOptions[i];
    if (options.Radiator[i].empty()) continue;
    // Every value must lie in 0..1e9. A required value must then also be above 0, while an
    // optional one may be exactly 0.
    const double value = NumberOption(options.Radiator[i], option.Name, 0.0, kMaxRadiatorValue);
    if (option.Required && !(value > 0.0)) throw EUsageError(std::string(option.Name) + ": must be greater than 0");
    choices.PassiveRadiator.*option.Field = value;
  }
  // When --pr-count is left out, RadiatorCount keeps its default from TNewProjectChoices.
  if (!options.RadiatorCount.empty())
    choices.RadiatorCount = IntegerOption(options.RadiatorCount, "--pr-count", 1, kMaxRadiators);
}

// The cheap checks (box name, radiator options, output path, project name) come before the driver
// file is read.
void RunNew(TContext& context, const TDesignOptions& options) {
  TNewProjectChoices choices;
  choices.BoxType = BoxTypeByName(options.Box);
  ReadRadiatorOptions(options, choices);
  choices.Isobarik = options.Isobaric;
  choices.Name = options.Name;
  choices.Creator = context.Settings.UserName;
  CheckOutput(options.Output, {options.Driver});
  // This is checked after CheckOutput, because "-" cannot name a project file.
  if (options.Output == "-") throw EUsageError("-o: new writes a project file; name one");
  std::string message;
  if (!context.Manager.ValidateProjectName(options.Name, message)) throw EBextorError("--name: " + message);
  const auto driver = WizardDriver(context, options);
  // DriverCount takes the count from the prepared driver, as text.
  choices.DriverCount = std::to_string(driver->Sim.SimNd);
  const TAlignmentChoices alignments = AlignmentChoices(choices.BoxType, *driver);
  const std::vector<std::string>& list = alignments.Entries;
  // With no --alignment, the wizard's preselected entry is taken.
  if (options.Alignment.empty()) {
    choices.Alignment = list[static_cast<std::size_t>(alignments.Preselected)];
  } else if (std::find(list.begin(), list.end(), options.Alignment) == list.end()) {
    throw EBextorError("--alignment: '" + options.Alignment + "' is not offered here (see bextor-cli align)");
  } else {
    choices.Alignment = options.Alignment;
  }
  // Unlike align, new treats a Reason as a warning only; the project is still created from the
  // box's fixed values.
  if (choices.BoxType <= btBandpass4 && !alignments.Reason.empty())
    std::cerr << "warning: " << options.Driver << ": " << alignments.Reason << "; the box starts from fixed values\n";
  TProject* project = FinishNewProject(context.Manager, *driver, choices);
  // The wizard leaves some values to the user (a passive radiator's data, an ABC box's
  // intra-chamber port): the project is saved, with what still keeps it from simulating.
  if (const auto problem = SimulationProblem(*project); !problem.empty())
    std::cerr << "warning: " << options.Output << ": to be simulated the design needs more: " << problem << '\n';
  // A new project replaces whatever the file held; it never merges into another file.
  SaveProjectToFile(options.Output, *project, TSaveMode::Replace);
}

}  // namespace

// The shared_ptr is kept alive by the callback, so the parsed options outlive this function.
void AddAlignCommand(CLI::App& app, TContext& context) {
  auto options = std::make_shared<TDesignOptions>();
  auto* command = app.add_subcommand("align", "The alignments the new-project wizard offers for a driver");
  AddDesignOptions(command, *options);
  command->add_option("--box", options->Box, "closed, vented or bandpass4")->required();
  command->callback([&context, options] { RunAlign(context, *options); });
}

void AddNewCommand(CLI::App& app, TContext& context) {
  auto options = std::make_shared<TDesignOptions>();
  auto* command = app.add_subcommand("new", "Create a project as the new-project wizard does, and save it");
  AddDesignOptions(command, *options);
  command->add_option("--box", options->Box, "closed, vented, bandpass4, bandpass6, pr or abc")->required();
  command->add_option("--name", options->Name, "Project name")->required();
  command->add_option("--alignment", options->Alignment, "Alignment text (default: the one the wizard preselects)");
  // One option is added per table row, each bound to its matching Radiator slot.
  for (std::size_t i = 0; i < kRadiatorOptionCount; ++i)
    command->add_option(kRadiatorOptions[i].Name, options->Radiator[i], kRadiatorOptions[i].Help);
  command->add_option("--pr-count", options->RadiatorCount, "Number of passive radiators, 1..100 (default 1)");
  command->add_option("-o", options->Output, "Project file to write (.bpr)")->required();
  command->callback([&context, options] { RunNew(context, *options); });
}

}  // namespace bextor::cli
