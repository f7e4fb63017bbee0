/*
 * Holds the helpers the bextor-cli commands share. It turns option text into numbers, raising
 * EUsageError on bad input. It loads drivers, projects and measurements, printing their warnings
 * to stderr. It sends output either to descriptor 1 or atomically into a file. Command-line faults
 * raise EUsageError, file faults EFileError, and a project that cannot be simulated raises
 * EBextorError.
 */
#include "CliSupport.h"

#include "persistence/OpenProject.h"
#include "simulation/ProjectChecks.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "persistence/DriverFile.h"
#include "persistence/MeasurementFile.h"
#include "plot/CurveEvaluator.h"
#include "plot/MeasurementOverlay.h"
#include "project/VersionInfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace bextor::cli {

double NumberOption(const std::string& text, const std::string& option) {
  const auto value = ParseDecimal(text);
  if (!value) throw EUsageError(option + ": '" + text + "' is not a number");
  return *value;
}

// The test is written negated so that a NaN value, which fails every comparison, is refused as
// well.
double NumberOption(const std::string& text, const std::string& option, double low, double high) {
  const double value = NumberOption(text, option);
  if (!(value >= low && value <= high))
    throw EUsageError(option + ": " + text + " is outside " + Number(low) + ".." + Number(high));
  return value;
}

// Only digits after an optional leading minus reach ParseInteger: "-12" passes, while "+12", "12
// ", "1e3" and "-" alone are all refused with the same message. A value that passes the range test
// lies within int's range, so the cast at the end cannot truncate.
int IntegerOption(const std::string& text, const std::string& option, int low, int high) {
  const std::string_view digits = std::string_view(text).substr(text.starts_with('-') ? 1 : 0);
  const bool decimal = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  const auto value = decimal ? ParseInteger(text) : std::nullopt;
  if (!value) throw EUsageError(option + ": '" + text + "' is not a whole number");
  if (*value < low || *value > high)
    throw EUsageError(option + ": " + text + " is outside " + std::to_string(low) + ".." + std::to_string(high));
  return static_cast<int>(*value);
}

std::string CheckNumber(const std::string& text) {
  return ParseDecimal(text) ? std::string() : "'" + text + "' is not a number";
}

// Load errors propagate to the caller; only the corrections collected in warnings are printed.
std::unique_ptr<TDriverObject> ReadDriverFile(const std::string& path, const TEnvironment& environment) {
  std::vector<std::string> warnings;
  auto driver = LoadDriverFile(path, environment, warnings);
  for (const auto& warning : warnings) std::cerr << "warning: " << warning << '\n';
  return driver;
}

// The simulation check runs before returning, so no command simulates a design that cannot be
// computed. The reason is prefixed with the path.
TProject& OpenProject(TContext& context, const std::string& path) {
  const TOpenedProject opened = OpenProjectFile(context.Manager, path);
  for (const auto& warning : opened.Warnings) std::cerr << "warning: " << warning << '\n';
  if (const auto problem = SimulationProblem(*opened.Project); !problem.empty()) throw EBextorError(path + ": " + problem);
  return *opened.Project;
}

// The colour index is the number of measurements accepted so far, so a skipped file uses no
// palette colour. With response A, impedance B (left out) and response C, A gets colour 0 and C
// gets colour 1.
std::vector<TMeasurement> ReadMeasurementOptions(const std::vector<std::string>& paths, int plot_type) {
  std::vector<TMeasurement> measurements;
  std::vector<std::string> warnings;
  for (const auto& path : paths) {
    TMeasurement measurement = MeasurementFromFile(path, DefaultMeasurementColor(measurements.size()), warnings);
    if (MeasurementApplies(measurement.Kind, plot_type)) {
      measurements.push_back(std::move(measurement));
    } else {
      const char* kind = measurement.Kind == TMeasurementKind::Impedance ? "an impedance" : "a response";
      warnings.push_back(path + ": " + kind + " has no curve in plot type " + std::to_string(plot_type) + " (" +
                         PlotTypeInfo(plot_type).Caption + "); left out");
    }
  }
  for (const auto& warning : warnings) std::cerr << "warning: " << warning << '\n';
  return measurements;
}

// A name's position in the list is its box type number: "closed" gives 0 and "abc" gives 5.
// Matching is exact and case-sensitive.
int BoxTypeByName(const std::string& name) {
  const std::vector<std::string> names = {"closed", "vented", "bandpass4", "bandpass6", "pr", "abc"};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  throw EUsageError("--box: '" + name + "' is not one of closed, vented, bandpass4, bandpass6, pr, abc");
}

namespace {

// The names of standard output are written through the descriptor the program got, so that
// a shell's ">>" keeps appending and a pipe is not reopened.
bool IsStandardOutput(const std::string& path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

}  // namespace

// Any stat failure is treated as a new file. Comparing device and inode catches the same file
// under another spelling or through a hard link, such as "./p.bpr" against "p.bpr".
void CheckOutput(const std::string& path, const std::vector<std::string>& inputs) {
  if (path.empty()) throw EUsageError("-o: the file name is empty");
  if (IsStandardOutput(path)) return;
  struct stat output {};
  if (::stat(path.c_str(), &output) != 0) return;  // a new file
  if (S_ISDIR(output.st_mode)) throw EFileError(path + ": is a directory");
  for (const auto& input : inputs) {
    struct stat read {};
    if (::stat(input.c_str(), &read) == 0 && read.st_dev == output.st_dev && read.st_ino == output.st_ino)
      throw EUsageError("output would overwrite the input " + input);
  }
}

void WriteOutput(const std::string& path, std::string_view bytes) {
  if (IsStandardOutput(path)) return WriteStandardOutput(bytes);
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error)) throw EFileError(path + ": " + error);
}

// Flushing std::cout first keeps earlier text written through the stream ahead of these bytes. The
// loop handles partial writes, retries EINTR, and ends with status 0 on EPIPE.
void WriteStandardOutput(std::string_view bytes) {
  std::cout.flush();
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) std::_Exit(0);
    if (n < 0) throw EFileError(std::string("standard output: ") + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Only EFileError becomes "unknown"; any other error propagates.
std::string ProgramVersion(const TSettings& settings) {
  try {
    return LoadVersionInfo(settings.FAllUsersFolder).Number;
  } catch (const EFileError&) {
    return "unknown";
  }
}

// Yields "nan" when FormatGeneral returns nothing.
std::string Number(double value) { return FormatGeneral(value, '.').value_or("nan"); }

}  // namespace bextor::cli
