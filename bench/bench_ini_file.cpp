// Reading INI files: one with very many sections (the time must grow with the size of the
// file, not with its square) and an ordinary driver file as the database scan reads it.

#include "persistence/DriverFile.h"
#include "common/IniFile.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// A file of `count` distinct sections with one key each, as a hostile .bdr could hold.
std::string WriteManySections(const std::string& path, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i ? "\r\n[Section" : "[Section") + std::to_string(i) + "]\r\nKey=" + std::to_string(i) + "\r\n";
  std::ofstream(path, std::ios::binary) << text;
  return "Section" + std::to_string(count - 1);
}

void BM_ReadManySections(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString() + "/sections.ini";
  const std::string last = WriteManySections(path, count);
  for (auto _ : state) {
    const bextor::TIniFile ini(path);
    if (ini.ReadString(last, "key", "") != std::to_string(count - 1)) state.SkipWithError("last section not read");
  }
}
BENCHMARK(BM_ReadManySections)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadDriverFile(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString() + "/";
  bextor::test::WriteDriverFiles(path, 1);
  const bextor::TEnvironment environment;
  std::vector<std::string> warnings;
  for (auto _ : state) benchmark::DoNotOptimize(bextor::LoadDriverFile(path + "driver0.bdr", environment, warnings));
}
BENCHMARK(BM_LoadDriverFile)->Unit(benchmark::kMicrosecond);

}  // namespace
