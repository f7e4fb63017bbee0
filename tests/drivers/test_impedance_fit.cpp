/*
 * Tests fitting a driver's parameters to impedance sweeps. FitImpedanceSweep fits Re, Le or KLe,
 * Fs, Qms and Qes to one sweep, and FittedImpedance evaluates such a fit. FitDriver also takes a
 * second sweep, on a closed box or with added mass, and from it and Sd derives Vas, Mms, Cms and
 * BL. The sweeps are synthetic: a TSimulatedDriver evaluates the simulation model, and Sweep
 * samples it with seeded noise so each run sees the same data. Refusals throw EFitError, and the
 * tests match the start of its message.
 */
#include "drivers/ImpedanceFit.h"

#include "drivers/DriverModel.h"
#include "project/ProjectRecords.h"
#include "support/DriverFixtures.h"
#include "support/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

namespace bextor {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

using TImpedanceOf = std::function<TComplex(double f)>;

// `count` points from 10 Hz to 20 kHz, evenly spaced on a logarithmic axis, of `impedance`
// with 1 % complex noise from a fixed seed (none for noise 0).
TImpedanceSweep Sweep(const TImpedanceOf& impedance, bool with_phase, double noise = 0.01, int count = 500) {
  // A fixed seed, and two draws at every point even when noise is 0, keep the noise the same from
  // run to run.
  std::mt19937 random(2026);
  std::normal_distribution<double> normal;
  TImpedanceSweep sweep;
  sweep.HasPhase = with_phase;
  for (int i = 0; i < count; ++i) {
    // f = 10·2000^(i/(count − 1)): i = 0 gives 10 Hz, and the last point gives 20 kHz; count must
    // be at least 2.
    const double f = 10.0 * std::pow(2000.0, i / (count - 1.0));
    const double re = normal(random), im = normal(random);
    // The noise multiplies the impedance, so it is relative in both magnitude and phase.
    const TComplex z = impedance(f) * TComplex(1.0 + noise * re, noise * im);
    // Phase is stored in degrees, or as 0 when the sweep has no phase column.
    sweep.Points.push_back({f, std::abs(z), with_phase ? std::arg(z) * 360.0 / kTwoPi : 0.0});
  }
  return sweep;
}

// A driver prepared as a project simulates it, with the coil's inductance on and `mass` kg
// added to its cone; Zload is the acoustic load.
class TSimulatedDriver {
public:
  // The members are all constructed before the body runs, so the project records FDriver is
  // pointed at already exist.
  TSimulatedDriver(const TDriverObject& driver, double mass) : FDriver(driver) {
    FOptions.VCInd = true;
    FDriver.SetProjectRecords(&FSignal, &FOptions);
    FDriver.Sim.SimMed = mass;
    PrepareDriverModel(FDriver);
  }
  TComplex InFreeAir(double f) const { return ElectricalImpedance(FDriver, {}, f); }
  TComplex OnClosedBox(double volume, double f) const {
    // Cab = V/(ρc²) is the box's acoustic compliance, and −j/(ωCab) is its impedance.
    const double Cab = volume / (FDriver.Sim.SimRho * FDriver.Sim.SimC * FDriver.Sim.SimC);
    return ElectricalImpedance(FDriver, TComplex(0.0, -1.0 / (kTwoPi * f * Cab)), f);
  }

private:
  TDriverObject FDriver;
  TSignalSource FSignal;
  TSimulatorOptions FOptions;
};

struct TKnownDriver {
  double Fs, Qes, Qms, Vas;
};
// Fs from 18 to 400 Hz and Vas from 0.5 litres to 250 litres, to test the fit across very
// different drivers.
constexpr TKnownDriver kDrivers[] = {
    {30.0, 0.40, 4.0, 0.100},  // woofer
    {55.0, 0.50, 8.0, 0.020},  // mid-bass with a stiff suspension
    {18.0, 0.30, 2.5, 0.250},  // large, heavily damped woofer
    {400.0, 0.80, 3.0, 0.0005},  // dome midrange
};

TEST(ImpedanceFit, ModelIsTheSimulationsElectricalImpedance) {
  const TDriverObject driver = test::ConsistentDriver(42.0, 0.45, 5.5, 0.04);
  const TSimulatedDriver simulated(driver, 0.0);
  TSweepFit fit;
  fit.Re = driver.Data.Re;
  fit.Le = driver.Data.Le;
  fit.Fs = driver.Data.Fs;
  fit.Qms = driver.Data.Qms;
  fit.Qes = driver.Data.Qes;
  // The range reaches beyond the sweep's 10 Hz–20 kHz, and the two must still match to 1e-12.
  for (double f : {5.0, 20.0, 42.0, 100.0, 1000.0, 20000.0})
    EXPECT_NEAR_REL(FittedImpedance(fit, f), simulated.InFreeAir(f), 1e-12) << f;
}

// Free-air parameters within Fs 0.5 %, Re, Qms, Qes 2 %; Vas within 5 % from either second
// sweep; with and without the phase column.
TEST(ImpedanceFit, RecoversKnownDriversFromNoisySweeps) {
  const double box = 0.02;  // m³
  for (const auto& known : kDrivers) {
    for (bool with_phase : {true, false}) {
      SCOPED_TRACE(testing::Message() << "Fs " << known.Fs << (with_phase ? " with phase" : " magnitude only"));
      const TDriverObject driver = test::ConsistentDriver(known.Fs, known.Qes, known.Qms, known.Vas);
      const TDriverData& d = driver.Data;
      // The heavy copy carries half its own moving mass, enough to move the resonance clearly.
      const TSimulatedDriver free(driver, 0.0), heavy(driver, d.Mms * 0.5);
      const TImpedanceSweep free_sweep = Sweep([&](double f) { return free.InFreeAir(f); }, with_phase);
      // Only the dome's Vas is below 0.01 m³, and it gets a box of its own Vas instead of the 20
      // litres.
      const double volume = known.Vas < 0.01 ? known.Vas : box;
      const TImpedanceSweep box_sweep = Sweep([&](double f) { return free.OnClosedBox(volume, f); }, with_phase);
      const TImpedanceSweep mass_sweep = Sweep([&](double f) { return heavy.InFreeAir(f); }, with_phase);

      const TDriverFit by_box = FitDriver(free_sweep, TInductanceModel::Plain,
                                          TLoadedSweep{TLoadMethod::ClosedBox, volume, box_sweep}, d.Sd, d.roo, d.c);
      const TDriverFit by_mass = FitDriver(free_sweep, TInductanceModel::Plain,
                                           TLoadedSweep{TLoadMethod::AddedMass, d.Mms * 0.5, mass_sweep}, d.Sd, d.roo, d.c);
      // The free-air fit is checked from the box run only; both runs fit the same free sweep.
      const TSweepFit& fit = by_box.FreeAir;
      EXPECT_NEAR_REL(fit.Fs, d.Fs, 0.005);
      EXPECT_NEAR_REL(fit.Re, d.Re, 0.02);
      EXPECT_NEAR_REL(fit.Qms, d.Qms, 0.02);
      EXPECT_NEAR_REL(fit.Qes, d.Qes, 0.02);
      EXPECT_NEAR_REL(fit.Qts, d.Qts, 0.02);
      EXPECT_NEAR_REL(fit.Le, d.Le, 0.05);
      EXPECT_LT(fit.Residual, 2.0);
      for (const TDriverFit* method : {&by_box, &by_mass}) {
        EXPECT_NEAR_REL(method->Vas, d.Vas, 0.05);
        EXPECT_NEAR_REL(method->Mms, d.Mms, 0.05);
        EXPECT_NEAR_REL(method->Cms, d.Cms, 0.05);
        EXPECT_NEAR_REL(method->BL, d.BL, 0.05);
      }
    }
  }
}

// A lossy coil: the semi-inductance fit finds KLe and follows the sweep more closely than the
// plain inductance; fLe is where KLe·√ω meets ω·Le.
TEST(ImpedanceFit, SemiInductanceFitFindsTheLossyCoil) {
  TSweepFit lossy;
  lossy.Re = 5.6;
  // The coil has only the lossy term KLe, and no plain inductance is set.
  lossy.KLe = 0.02;
  lossy.Fs = 35.0;
  lossy.Qms = 4.5;
  lossy.Qes = 0.5;
  for (bool with_phase : {true, false}) {
    SCOPED_TRACE(with_phase ? "with phase" : "magnitude only");
    const TImpedanceSweep sweep = Sweep([&](double f) { return FittedImpedance(lossy, f); }, with_phase);
    const TSweepFit semi = FitImpedanceSweep(sweep, TInductanceModel::Semi);
    const TSweepFit plain = FitImpedanceSweep(sweep, TInductanceModel::Plain);
    EXPECT_NEAR_REL(semi.KLe, lossy.KLe, 0.02);
    EXPECT_NEAR_REL(semi.Fs, lossy.Fs, 0.005);
    EXPECT_NEAR_REL(semi.Re, lossy.Re, 0.02);
    EXPECT_NEAR_REL(semi.Qms, lossy.Qms, 0.02);
    EXPECT_NEAR_REL(semi.Qes, lossy.Qes, 0.02);
    EXPECT_EQ(plain.KLe, 0.0);
    // The plain model cannot follow the lossy coil, and its residual is more than twice the semi
    // model's.
    EXPECT_GT(plain.Residual, 2.0 * semi.Residual);
    EXPECT_DOUBLE_EQ(semi.Le, plain.Le);
    // KLe·√ω = ω·Le at ω = 2π·fLe, which gives KLe = Le·√(2π·fLe).
    EXPECT_NEAR_REL(semi.KLe, semi.Le * std::sqrt(kTwoPi * semi.fLe), 1e-12);
  }
  // A coil without losses keeps the plain inductance, which follows it more closely.
  const TSimulatedDriver woofer(test::ConsistentDriver(), 0.0);
  const TSweepFit plain = FitImpedanceSweep(Sweep([&](double f) { return woofer.InFreeAir(f); }, true),
                                            TInductanceModel::Semi);
  // The simulated woofer's coil has only the plain Le, so the semi model reports no lossy term and
  // no corner frequency.
  EXPECT_EQ(plain.KLe, 0.0);
  EXPECT_EQ(plain.fLe, 0.0);
  EXPECT_NEAR_REL(plain.Le, 0.001, 0.05);
}

// Takes the sweep by value and returns the shifted copy; the phase is in degrees.
TImpedanceSweep Phased(TImpedanceSweep sweep, double shift) {
  for (auto& point : sweep.Points) point.Phase += shift;
  return sweep;
}

TEST(ImpedanceFit, RefusesSweepsWithoutAUsableResonance) {
  const TSimulatedDriver woofer(test::ConsistentDriver(), 0.0);
  const auto driver = [&](double f) { return woofer.InFreeAir(f); };
  std::mt19937 random(7);
  std::uniform_real_distribution<double> level(2.0, 40.0);
  TImpedanceSweep noise = Sweep([](double) { return TComplex(1.0, 0.0); }, false, 0.0);
  // Random levels from 2 to 40 Ω with no phase, so any peak is only noise.
  for (auto& point : noise.Points) point.Magnitude = level(random);
  TImpedanceSweep broken = Sweep(driver, true);
  broken.Points[17].Magnitude = std::numeric_limits<double>::quiet_NaN();

  struct TCase {
    const char* name;
    TImpedanceSweep sweep;
    const char* message;
  };
  const TCase cases[] = {
      {"resistor", Sweep([](double) { return TComplex(8.0, 0.0); }, true), "no resonance peak between 5 Hz and 1 kHz"},
      {"noise", noise, "no resonance peak between 5 Hz and 1 kHz"},
      {"resonance at 2 kHz",
       Sweep([&](double f) { return woofer.InFreeAir(f * 30.0 / 2000.0); }, false), "no resonance peak between 5 Hz and 1 kHz"},
      {"coil without a resonance",
       Sweep([&](double f) { return woofer.InFreeAir(f * 2000.0 / 30.0); }, false), "no resonance peak between 5 Hz and 1 kHz"},
      {"10 points", Sweep(driver, true, 0.01, 10), "the sweep is too coarse: 10 points, at least 20 are needed"},
      {"phase off by 180°", Phased(Sweep(driver, true), 180.0), "the phase is off by 180°"},
      {"NaN magnitude", broken, "point 18 of the sweep has no positive, finite frequency and impedance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto model : {TInductanceModel::Plain, TInductanceModel::Semi}) {
      try {
        FitImpedanceSweep(c.sweep, model);
        ADD_FAILURE() << "accepted";
      } catch (const EFitError& error) {
        // rfind at 0 returns 0 only when the message starts with the expected text.
        EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
      }
    }
  }
  // A phase running beyond ±180° by whole turns is still the same impedance.
  EXPECT_NEAR_REL(FitImpedanceSweep(Phased(Sweep(driver, true), 360.0), TInductanceModel::Plain).Fs, 30.0, 0.005);
}

TEST(ImpedanceFit, RefusesASecondSweepThatDoesNotMoveTheResonance) {
  const TDriverObject driver = test::ConsistentDriver();
  const TSimulatedDriver simulated(driver, 0.0);
  const TImpedanceSweep free = Sweep([&](double f) { return simulated.InFreeAir(f); }, true);
  const TImpedanceSweep box = Sweep([&](double f) { return simulated.OnClosedBox(0.02, f); }, true);
  struct TCase {
    TLoadedSweep loaded;
    const char* message;
  };
  const TCase cases[] = {
      {{TLoadMethod::AddedMass, 0.01, free}, "loaded sweep: its resonance (30."},
      {{TLoadMethod::AddedMass, 0.01, box}, "loaded sweep: its resonance ("},
      {{TLoadMethod::ClosedBox, 0.02, free}, "loaded sweep: its resonance (30."},
      {{TLoadMethod::ClosedBox, 0.0, box}, "the closed box's volume must be above 0 m³"},
      {{TLoadMethod::AddedMass, -1.0, box}, "the added mass must be above 0 kg"},
      {{TLoadMethod::ClosedBox, 0.02, Sweep([](double) { return TComplex(8.0, 0.0); }, true)},
       "loaded sweep: no resonance peak"},
  };
  for (const auto& c : cases) {
    try {
      FitDriver(free, TInductanceModel::Plain, c.loaded, driver.Data.Sd, driver.Data.roo, driver.Data.c);
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const EFitError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

TEST(ImpedanceFit, WithoutSdTheClosedBoxGivesVasAndTheAddedMassMms) {
  const TDriverObject driver = test::ConsistentDriver();
  const TDriverData& d = driver.Data;
  const TSimulatedDriver free(driver, 0.0), heavy(driver, 0.02);
  const TImpedanceSweep free_sweep = Sweep([&](double f) { return free.InFreeAir(f); }, true);
  const TDriverFit by_box = FitDriver(free_sweep, TInductanceModel::Plain,
                                      TLoadedSweep{TLoadMethod::ClosedBox, 0.05,
                                                   Sweep([&](double f) { return free.OnClosedBox(0.05, f); }, true)},
                                      0.0, d.roo, d.c);
  EXPECT_NEAR_REL(by_box.Vas, d.Vas, 0.05);
  EXPECT_EQ(by_box.Mms, 0.0);
  // Without Sd the box gives only Vas, and Mms and BL stay 0.
  EXPECT_EQ(by_box.BL, 0.0);
  const TDriverFit by_mass = FitDriver(free_sweep, TInductanceModel::Plain,
                                       TLoadedSweep{TLoadMethod::AddedMass, 0.02,
                                                    Sweep([&](double f) { return heavy.InFreeAir(f); }, true)},
                                       0.0, d.roo, d.c);
  // Without Sd the added mass gives Mms and BL but no Vas.
  EXPECT_EQ(by_mass.Vas, 0.0);
  EXPECT_NEAR_REL(by_mass.Mms, d.Mms, 0.05);
  EXPECT_NEAR_REL(by_mass.BL, d.BL, 0.05);
}

}  // namespace
}  // namespace bextor
