// Cost of fitting a driver's parameters to a measured impedance sweep of 500 points (the goal
// is under 200 ms), with and without a phase column, for the plain and the semi-inductance model.

#include "drivers/ImpedanceFit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// A woofer's impedance from 10 Hz to 20 kHz with 1 % complex noise from a fixed seed.
bextor::TImpedanceSweep WooferSweep(bool with_phase) {
  bextor::TSweepFit woofer;
  woofer.Re = 6.0;
  woofer.Le = 0.001;
  woofer.Fs = 30.0;
  woofer.Qms = 4.0;
  woofer.Qes = 0.4;
  std::mt19937 random(2026);
  std::normal_distribution<double> noise(0.0, 0.01);
  bextor::TImpedanceSweep sweep;
  sweep.HasPhase = with_phase;
  for (int i = 0; i < 500; ++i) {
    const double f = 10.0 * std::pow(2000.0, i / 499.0);
    const bextor::TComplex z = bextor::FittedImpedance(woofer, f) * bextor::TComplex(1.0 + noise(random), noise(random));
    sweep.Points.push_back({f, std::abs(z), std::arg(z) * 180.0 / std::numbers::pi});
  }
  return sweep;
}

void BM_FitSweep(benchmark::State& state) {
  const bextor::TImpedanceSweep sweep = WooferSweep(state.range(0) != 0);
  const auto model = state.range(1) != 0 ? bextor::TInductanceModel::Semi : bextor::TInductanceModel::Plain;
  for (auto _ : state) benchmark::DoNotOptimize(bextor::FitImpedanceSweep(sweep, model));
}

BENCHMARK(BM_FitSweep)->ArgNames({"phase", "semi"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
