// Measured curves: reading a measurement file of the most points a measurement may have (as
// REW writes it), and the values at 1000 frequencies, as a plot or curve export asks for them.

#include "persistence/MeasurementFile.h"
#include "plot/MeasurementOverlay.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>

namespace {

// A response of `count` points from 10 Hz to 40 kHz, frequency, dB and phase per row.
std::string ResponseText(std::size_t count) {
  std::string text = "* Measurement data\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
  for (std::size_t i = 0; i < count; ++i) {
    const double f = 10.0 * std::pow(4000.0, static_cast<double>(i) / static_cast<double>(count - 1));
    text += std::to_string(f) + " " + std::to_string(85.0 + 5.0 * std::sin(f / 300.0)) + " " +
            std::to_string(std::fmod(f, 360.0) - 180.0) + "\n";
  }
  return text;
}

void BM_ReadMeasurementFile(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString() + "/big.frd";
  std::ofstream(path, std::ios::binary) << ResponseText(bextor::kMaxMeasurementPoints);
  for (auto _ : state) {
    const auto read = bextor::ReadMeasurementFile(path);
    if (read.Curve.Points.size() != bextor::kMaxMeasurementPoints) state.SkipWithError("points lost");
  }
}
BENCHMARK(BM_ReadMeasurementFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeasuredValuesAt1000Frequencies(benchmark::State& state) {
  bextor::TMeasurement measurement;
  measurement.Curve = std::make_shared<const bextor::TMeasuredCurve>(
      bextor::ParseMeasurement(ResponseText(bextor::kMaxMeasurementPoints), "big.frd").Curve);
  const int type = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < 1000; ++i)
      sum += bextor::MeasuredValue(measurement, type, 20.0 * std::pow(1000.0, i / 999.0)).value_or(0.0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MeasuredValuesAt1000Frequencies)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
