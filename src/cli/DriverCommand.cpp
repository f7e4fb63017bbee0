// bextor-cli driver: a driver file's section, completed by the solver and checked on request.

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "drivers/ConsistencyCheck.h"
#include "drivers/ParameterSolver.h"
#include "persistence/DriverFile.h"
#include "common/IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bextor::cli {
namespace {

struct TDriverOptions {
  std::string Path;
  bool Solve = false;
  bool Check = false;
};

// The section as a file holds it (CR LF) when standard output is a file; plain LF line
// ends on a terminal or into a pipe, where the CR would show or reach the next tool.
std::string TerminalLines(std::string text) {
  struct stat output {};
  if (::fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode)) return text;
  std::erase(text, '\r');
  return text;
}

}  // namespace

void AddDriverCommand(CLI::App& app, TContext& context) {
  auto options = std::make_shared<TDriverOptions>();
  auto* command = app.add_subcommand("driver", "Print a driver file's parameters, solved and checked on request");
  command->add_option("driver", options->Path, "Driver file (.bdr)")->required();
  command->add_flag("--solve", options->Solve, "Derive the missing parameters first");
  command->add_flag("--check", options->Check, "List the failing consistency relations (exit status 1 if any)");
  command->callback([&context, options] {
    auto driver = ReadDriverFile(options->Path, context.Settings.Environment);
    try {
      if (options->Solve) CalculateUnknowns(*driver, context.Settings.Environment);
    } catch (const EBextorError& error) {
      throw EBextorError(options->Path + ": " + error.what());
    }
    const char previous = DecimalSeparator();
    SetDecimalSeparator('.');
    TIniFile ini = TIniFile::FromText("");
    WriteDriverIni(ini, *driver);
    SetDecimalSeparator(previous);
    std::string text = TerminalLines(ini.Text());
    std::vector<std::string> failed;
    if (options->Check) {
      CheckConsistency(*driver);
      failed = FailedConsistencyGroups(*driver);
    }
    for (const auto& label : failed) text += "FAIL: " + label + "\n";
    WriteStandardOutput(text);
    if (!failed.empty()) throw CLI::RuntimeError(1);
  });
}

}  // namespace bextor::cli
