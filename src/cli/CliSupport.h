#pragma once
// What the bextor-cli commands share: the loaded settings, reading drivers and projects as
// the program does, number options that accept "." or ",", and writing output files.

#include "project/Project.h"
#include "common/Errors.h"
#include "drivers/Driver.h"
#include "settings/Settings.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bextor::cli {

struct TContext {
  TSettings& Settings;
  TProjectManager& Manager;
};

// A command line that asks for something the command cannot do (a value out of range,
// options that contradict each other): status 2, as the option parser's own errors.
class EUsageError : public EBextorError {
public:
  using EBextorError::EBextorError;
};

// A number as every typed value is read: "." or "," as the decimal mark; EUsageError when
// the text is no number or lies outside [low, high].
double NumberOption(const std::string& text, const std::string& option);
double NumberOption(const std::string& text, const std::string& option, double low, double high);
// A whole number written in decimal digits (an optional minus sign; no "0x10", no "1e3"),
// within [low, high]; EUsageError otherwise.
int IntegerOption(const std::string& text, const std::string& option, int low, int high);
// CLI11 validator for such numbers.
std::string CheckNumber(const std::string& text);

// Reads a driver file as every reader does (a missing file, a folder, a FIFO, a file without
// a [Driver] section or with a malformed date raise EFileError "path: reason"), and prints
// its corrections to stderr.
std::unique_ptr<TDriverObject> ReadDriverFile(const std::string& path, const TEnvironment& environment);

// Opens a project as the program opens it (OpenProjectFile) and prints its load warnings to
// stderr. A design that cannot be simulated raises "path: why".
TProject& OpenProject(TContext& context, const std::string& path);

// The measurement files of --measurement for plot type `plot_type`, in the palette's colours
// in order. A file that cannot be read raises EFileError "path: reason"; skipped rows and
// files of a kind without a curve in the plot type (left out) are warned about on stderr.
std::vector<TMeasurement> ReadMeasurementOptions(const std::vector<std::string>& paths, int plot_type);

// Box types by their command-line names: closed vented bandpass4 bandpass6 pr abc.
int BoxTypeByName(const std::string& name);

// Where a command writes: standard output for an empty path or "-"; a device, FIFO or
// /dev/stdout directly; a file atomically. Refused before any work is done: a directory,
// and a target that is one of the command's `inputs` ("output would overwrite the input
// P.bpr").
void CheckOutput(const std::string& path, const std::vector<std::string>& inputs);
// Writes the bytes there; EFileError "path: reason" when any step fails.
void WriteOutput(const std::string& path, std::string_view bytes);
// Writes to standard output, every byte checked; a reader that went away (a closed pipe)
// ends the program quietly.
void WriteStandardOutput(std::string_view bytes);

// The program's version number from the installed version.ini; "unknown" when it cannot be read.
std::string ProgramVersion(const TSettings& settings);

// A float with "." and 15 significant digits.
std::string Number(double value);

void AddCurveCommand(CLI::App& app, TContext& context);
void AddDriverCommand(CLI::App& app, TContext& context);
void AddFitCommand(CLI::App& app, TContext& context);
void AddAlignCommand(CLI::App& app, TContext& context);
void AddNewCommand(CLI::App& app, TContext& context);
void AddPlotCommand(CLI::App& app, TContext& context);
void AddAirCommand(CLI::App& app, TContext& context);
void AddToneCommand(CLI::App& app, TContext& context);

}  // namespace bextor::cli
