// The filters' group delay against closed forms, from 0 Hz to 20 kHz. Each case names how far
// off the former phase difference over a fixed 1e-10 Hz step was (measured relative errors):
// its rounding noise, up to 3e-7 s, grew against the delay as the delay fell with frequency.

#include "filters/filter.h"

#include "filters/filter_allpass.h"
#include "filters/filter_crossover.h"
#include "filters/filter_linkwitztransform.h"
#include "filters/filter_parametriceq.h"
#include "support/ClosedFormDelay.h"
#include "support/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace bextor {
namespace {

using test::FirstOrderDelay;
using test::SecondOrderDelay;

constexpr double pi = std::numbers::pi;

std::unique_ptr<TFilterBase> Crossover(int type, int sub_type, double order, double cutoff) {
  auto filter = CreateFilter(type);
  auto& crossover = static_cast<TFilter_Crossover&>(*filter);
  crossover.FSubType = sub_type;
  crossover.FOrder = order;
  crossover.FCutoff = cutoff;
  crossover.Calculate();
  return filter;
}

std::unique_ptr<TFilterBase> Allpass(double order, double delay, double Q) {
  auto filter = std::make_unique<TFilter_Allpass>();
  filter->FOrder = order;
  filter->FDelay = delay;
  filter->FQ = Q;
  filter->Calculate();
  return filter;
}

std::unique_ptr<TFilterBase> Parametric(double fc, double Q, double gain) {
  auto filter = std::make_unique<TFilter_ParametricEQ>();
  filter->FCenter = fc;
  filter->FQ = Q;
  filter->FGain = gain;
  filter->Calculate();
  return filter;
}

std::unique_ptr<TFilterBase> Transform(double f0, double Q0, double fp, double Qp) {
  auto filter = std::make_unique<TFilter_LinkwitzTransform>();
  filter->Ff0 = f0;
  filter->FQ0 = Q0;
  filter->Ffp = fp;
  filter->FQp = Qp;
  filter->Calculate();
  return filter;
}

// Butterworth sections: Q = 1/(2·sin((2k − 1)·π/(2n))).
double ButterworthQ(int n, int k) { return 1.0 / (2.0 * std::sin((2.0 * k - 1.0) * pi / (2.0 * n))); }

// A fourth-order Butterworth low- or highpass (the numerator s⁴/ωc⁴ adds no delay): its two
// sections' delays.
double ButterworthFourDelay(double f, double fc) {
  return SecondOrderDelay(f, fc, ButterworthQ(4, 1)) + SecondOrderDelay(f, fc, ButterworthQ(4, 2));
}

TEST(FilterGroupDelay, MatchesTheClosedFormsFromZeroTo20kHz) {
  // The parametric EQ (boost, gain A = 10^(6/20)) is (s² + (A/Q)·ω0·s + ω0²)/(s² + (1/Q)·ω0·s + ω0²):
  // the denominator's section delay minus the numerator's, whose Q is Q/A. The second-order
  // allpass (ω0² − (ω0/Q)·s + s²)/(ω0² + (ω0/Q)·s + s²) has twice its denominator's delay,
  // the first-order one (1 − s·t/2)/(1 + s·t/2) twice that of a pole at 2/t. The Linkwitz
  // transform is the new section's delay minus the cancelled one's.
  const double A = std::pow(10.0, 6.0 / 20.0);
  const double f_allpass = 1.0 / (pi * 0.002);  // ω0 = 2/t for t = 2 ms
  const struct {
    const char* name;
    std::unique_ptr<TFilterBase> filter;
    std::function<double(double)> delay;
  } cases[] = {
      {"Butterworth lowpass n=2 at 50 Hz (old: 2e-3 off at 1 kHz, 0.22 at 5 kHz, 1.0 at 20 kHz)",
       Crossover(ftLowpass, caButterworth, 2, 50.0),
       [](double f) { return SecondOrderDelay(f, 50.0, ButterworthQ(2, 1)); }},
      {"Butterworth highpass n=2 at 20 Hz (old: 2e-5 off at 1 Hz, 7e-4 at 1 kHz)",
       Crossover(ftHighpass, caButterworth, 2, 20.0),
       [](double f) { return SecondOrderDelay(f, 20.0, ButterworthQ(2, 1)); }},
      {"Butterworth lowpass n=4 at 80 Hz (old: 0.012 off at 5 kHz, 0.020 at 20 kHz)",
       Crossover(ftLowpass, caButterworth, 4, 80.0),
       [](double f) { return ButterworthFourDelay(f, 80.0); }},
      {"Butterworth highpass n=4 at 80 Hz (old: 1.3e-3 off at 1 kHz, 0.037 at 20 kHz)",
       Crossover(ftHighpass, caButterworth, 4, 80.0),
       [](double f) { return ButterworthFourDelay(f, 80.0); }},
      {"Butterworth lowpass n=3 at 2 kHz (old: 4.8e-3 off at 5 kHz, 0.012 at 20 kHz)",
       Crossover(ftLowpass, caButterworth, 3, 2000.0),
       [](double f) { return FirstOrderDelay(f, 2000.0) + SecondOrderDelay(f, 2000.0, ButterworthQ(3, 1)); }},
      {"Allpass n=1, t=2 ms (old: 9e-4 off at 1 kHz, 0.13 at 5 kHz, 1.8 at 20 kHz)", Allpass(1, 0.002, 0.707),
       [=](double f) { return 2.0 * FirstOrderDelay(f, f_allpass); }},
      {"Allpass n=2, t=2 ms, Q=0.5 (old: 1e-4 off at 100 Hz, 8.8e-3 at 5 kHz)", Allpass(2, 0.002, 0.5),
       [=](double f) { return 2.0 * SecondOrderDelay(f, f_allpass, 0.5); }},
      {"Parametric EQ 30 Hz, Q=2, +6 dB (old: 5e-5 off at 100 Hz, 9.3e-3 at 20 kHz)", Parametric(30.0, 2.0, 6.0),
       [=](double f) { return SecondOrderDelay(f, 30.0, 2.0) - SecondOrderDelay(f, 30.0, 2.0 / A); }},
      {"Parametric EQ 1 kHz, Q=4, -6 dB (old: 2.7e-4 off at 1 kHz, 0.016 at 20 kHz)", Parametric(1000.0, 4.0, -6.0),
       [=](double f) { return SecondOrderDelay(f, 1000.0, 4.0 / A) - SecondOrderDelay(f, 1000.0, 4.0); }},
      {"Linkwitz transform 50 Hz/0.707 to 20 Hz/0.707 (old: 5e-4 off at 1 kHz, 6e-3 at 5 kHz)",
       Transform(50.0, 0.707, 20.0, 0.707),
       [](double f) { return SecondOrderDelay(f, 20.0, 0.707) - SecondOrderDelay(f, 50.0, 0.707); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (double f : {0.0, 1.0, 10.0, 100.0, 1000.0, 5000.0, 20000.0})
      EXPECT_NEAR_REL(c.filter->GetGroupDelay(f), c.delay(f), 1e-12) << f << " Hz";
  }
}

}  // namespace
}  // namespace bextor
