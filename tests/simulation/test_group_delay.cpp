// The boxes' group delay: against the closed form of a lossless closed box, smooth where the
// output is small, and everywhere the slope of the phase it comes from. The former phase
// difference over a fixed 1e-10 Hz step divided rounding noise by that step (the measured
// errors of that method are named in each test).

#include "simulation/BoxMath.h"

#include "project/Project.h"
#include "support/ClosedFormDelay.h"
#include "support/DriverFixtures.h"
#include "support/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace bextor {
namespace {

constexpr double pi = std::numbers::pi;
using test::Design;

// A prepared routine of the project's box type that evaluates one kind at any frequency.
class TSweep {
public:
  TSweep(TProject& project, int kind) : FProject(project), FRoutine(BoxMath_GetFunc(project.Box.BType)) {
    (*FRoutine)(kind, FProject);
  }
  TComplex operator()(double f) { return EvaluateAt(*FRoutine, FProject, f); }

private:
  TProject& FProject;
  std::unique_ptr<TBoxSimFunc> FRoutine;
};

// f, f·ratio, f·ratio², … up to `last`.
std::vector<double> LogGrid(double first, double last, double ratio) {
  std::vector<double> grid;
  for (double f = first; f <= last; f *= ratio) grid.push_back(f);
  return grid;
}

TEST(BoxGroupDelay, LosslessClosedBoxIsTheSecondOrderHighpass) {
  // Without losses and voice-coil inductance the closed box is s²/(s² + s·ωc/Qtc + ωc²) with
  // fc = Fs·sqrt(1 + Vas/Vb) and Qtc = Qts·sqrt(1 + Vas/Vb). Old method, relative error:
  // 4e-6 at 1 Hz, 8e-5 at 100 Hz, 1e-3 at 500 Hz, 0.022 at 2 kHz, 0.35 at 10 kHz, and 0
  // instead of 33 ns at 20 kHz.
  auto project = Design(btClosed);
  project->Driver.Assign(test::ConsistentDriver(30.0, 0.4, 4.0, 0.1));
  project->Driver.Data.Le = 0.0;
  TBox& box = project->Box;
  box.Vr = 0.05;
  box.Qlr = box.Qar = 1e12;  // losses far below the tolerance
  const double alpha = 1.0 + 0.1 / 0.05;
  const double fc = 30.0 * std::sqrt(alpha), Qtc = 1.0 / (1.0 / 0.4 + 1.0 / 4.0) * std::sqrt(alpha);
  TSweep delay(*project, skGroupDelay);
  for (double f : {1.0, 10.0, 52.0, 100.0, 500.0, 2000.0, 10000.0, 20000.0})
    EXPECT_NEAR_REL(delay(f).real(), test::SecondOrderDelay(f, fc, Qtc), 1e-6) << f << " Hz";
}

TEST(BoxGroupDelay, LossyBandpassIsSmoothWhereItsOutputIsSmall) {
  // Above 400 Hz the delay of this lossy bandpass stays within ±30 µs and crosses zero twice
  // (near 480 Hz and 1.9 kHz). Old method: 140 sign changes on this grid, and bends between
  // neighbours of up to 0.46 ms.
  auto project = Design(btBandpass4);
  TSweep delay(*project, skGroupDelay);
  const std::vector<double> grid = LogGrid(400.0, 20000.0, 1.01);
  std::vector<double> tau;
  for (double f : grid) tau.push_back(delay(f).real());
  int sign_changes = 0;
  for (std::size_t i = 1; i < tau.size(); ++i) sign_changes += (tau[i] > 0.0) != (tau[i - 1] > 0.0);
  EXPECT_EQ(sign_changes, 2);
  // On a 1 % grid this curve bends between neighbours by at most 0.05 µs.
  for (std::size_t i = 1; i + 1 < tau.size(); ++i)
    EXPECT_LT(std::abs(tau[i + 1] - 2.0 * tau[i] + tau[i - 1]), 0.3e-6) << grid[i] << " Hz";
}

TEST(BoxGroupDelay, EveryBoxTypeIntegratesToItsPhaseChange) {
  // The phase drop from fa to fb is the integral of 2π·τ(f) df, here by Simpson's rule in
  // ln f over a 0.1 % grid, against the transfer function's phase unwrapped along the grid.
  // Old method: 2e-5 to 1e-4 rad off, 0.05 rad for the 4th-order and 0.19 rad for the
  // 6th-order bandpass.
  for (int type = btClosed; type <= btABC; ++type) {
    SCOPED_TRACE(type);
    auto project = Design(type);
    TSweep delay(*project, skGroupDelay);
    TSweep transfer(*project, skTransfer);
    const std::vector<double> grid = LogGrid(10.0, 5000.0, 1.001);
    const std::size_t last = grid.size() % 2 == 1 ? grid.size() - 1 : grid.size() - 2;  // even count of steps
    double integral = 0.0, phase_drop = 0.0;
    for (std::size_t i = 0; i <= last; ++i) {
      const double weight = i == 0 || i == last ? 1.0 : i % 2 == 1 ? 4.0 : 2.0;
      integral += weight * 2.0 * pi * grid[i] * delay(grid[i]).real();
      if (i > 0) phase_drop -= std::arg(transfer(grid[i]) / transfer(grid[i - 1]));
    }
    integral *= std::log(1.001) / 3.0;
    EXPECT_NEAR(integral, phase_drop, 1e-6 * std::abs(phase_drop) + 1e-9);
  }
}

}  // namespace
}  // namespace bextor
