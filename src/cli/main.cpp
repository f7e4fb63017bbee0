// bextor-cli: the headless front end on the same core and plot libraries as the program.

#include "project/Project.h"
#include "project/VersionInfo.h"
#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "settings/Settings.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>

namespace {

// Drawing needs fonts, which need the GUI library (without a display: offscreen, where
// Qt's note about a missing runtime folder is of no use on a terminal).
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "plot") != 0) continue;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
      if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QStringLiteral("QStandardPaths:")))
        std::cerr << message.toStdString() << '\n';
    });
    return std::make_unique<QGuiApplication>(argc, argv);
  }
  return std::make_unique<QCoreApplication>(argc, argv);
}

// One line for a command line the parser refuses (status 2); help and version as asked.
int ReportParseError(const CLI::App& cli, const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::CallForHelp*>(&error) || dynamic_cast<const CLI::CallForAllHelp*>(&error) ||
      dynamic_cast<const CLI::CallForVersion*>(&error))
    return cli.exit(error);
  if (dynamic_cast<const CLI::RuntimeError*>(&error)) return error.get_exit_code();
  std::cerr << "error: " << error.what() << '\n';
  return 2;
}

// The command line run with the loaded settings; the exit status.
int Run(int argc, char* argv[]) {
  try {
    bextor::TSettings settings;
    for (const auto& warning : settings.LoadSettings()) std::cerr << "warning: " << warning << '\n';
    bextor::TProjectManager manager(settings);
    bextor::cli::TContext context{settings, manager};

    CLI::App cli{"Bextor command-line tool: loudspeaker enclosure design without the windows."};
    cli.set_version_flag("--version", [&settings] { return bextor::LoadVersionInfo(settings.FAllUsersFolder).Number; },
                         "Print the version number and exit");
    cli.require_subcommand(0, 1);
    bextor::cli::AddCurveCommand(cli, context);
    bextor::cli::AddPlotCommand(cli, context);
    bextor::cli::AddDriverCommand(cli, context);
    bextor::cli::AddFitCommand(cli, context);
    bextor::cli::AddAlignCommand(cli, context);
    bextor::cli::AddNewCommand(cli, context);
    bextor::cli::AddAirCommand(cli, context);
    bextor::cli::AddToneCommand(cli, context);

    try {
      cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
      return ReportParseError(cli, error);
    }
    if (cli.get_subcommands().empty()) bextor::cli::WriteStandardOutput(cli.help());
  } catch (const bextor::cli::EUsageError& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 2;
  } catch (const bextor::EBextorError& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "error: out of memory\n";
    return 1;
  } catch (const std::exception& error) {
    // Anything else a library raises is still one line and a failure, never an abort.
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A closed pipe is noticed where standard output is written, and ends the program quietly.
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit makes the write fail with "File too large", which is reported and
  // cleaned up, instead of killing the program with a temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // The audio library's own log lines are not for users of a terminal tool.
  if (qEnvironmentVariableIsEmpty("ALSOFT_LOGLEVEL")) qputenv("ALSOFT_LOGLEVEL", "0");
  const auto app = MakeApplication(argc, argv);
  bextor::InitDecimalSeparatorFromSystem();
  const int status = Run(argc, argv);
  // Help and version text go through the stream: a failed write of them is a failure too.
  if (!(std::cout << std::flush) && errno != EPIPE) {
    std::cerr << "error: standard output: " << std::strerror(errno) << '\n';
    return 1;
  }
  return status;
}
