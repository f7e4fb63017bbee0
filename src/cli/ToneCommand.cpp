// bextor-cli tone: the test tone on the default audio output for a few seconds.

#include "audio/SignalGenerator.h"
#include "cli/CliSupport.h"
#include "common/Errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace bextor::cli {
namespace {

struct TToneOptions {
  std::string Frequency;
  std::string Seconds = "2";
};

// Opens the default audio output with the system audio library's own diagnostics (the
// sound server's "cannot find card" lines) kept off the terminal: the command says in one
// line whether it could open a device.
std::unique_ptr<TSignalGenerator> OpenGeneratorQuietly() {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  auto generator = std::make_unique<TSignalGenerator>();
  if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
  for (int fd : {saved, null})
    if (fd >= 0) ::close(fd);
  return generator;
}

}  // namespace

void AddToneCommand(CLI::App& app, TContext&) {
  auto options = std::make_shared<TToneOptions>();
  auto* command = app.add_subcommand("tone", "Play a sine tone on the default audio output");
  command->add_option("frequency", options->Frequency, "Frequency in Hz")->required()->check(CheckNumber);
  command->add_option("--seconds", options->Seconds, "How long to play (default 2)")->check(CheckNumber);
  command->callback([options] {
    const double frequency = NumberOption(options->Frequency, "frequency");
    const double seconds = NumberOption(options->Seconds, "--seconds", 0.0, 86400.0);
    const auto generator = OpenGeneratorQuietly();
    if (generator->State() == TSignalGenerator::gsUnavailable) throw EBextorError("audio output unavailable");
    generator->SetFrequency(frequency);
    generator->Start();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    generator->Stop();
  });
}

}  // namespace bextor::cli
