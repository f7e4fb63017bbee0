#pragma once
// Closed-form group delays of the low-order sections, for checking computed ones.

#include <numbers>

namespace bextor::test {

// Group delay in s at f Hz of the second-order lowpass 1/(1 + s/(ω0·Q) + s²/ω0²), ω0 = 2π·f0,
// and of the highpass with numerator s²/ω0² (whose phase is constant):
// (1/(ω0·Q))·(1 + x²) / ((1 − x²)² + x²/Q²), x = f/f0.
inline double SecondOrderDelay(double f, double f0, double Q) {
  const double x = f / f0;
  const double w0 = 2.0 * std::numbers::pi * f0;
  return (1.0 + x * x) / (w0 * Q * ((1.0 - x * x) * (1.0 - x * x) + x * x / (Q * Q)));
}

// The same for the first-order lowpass 1/(1 + s/ω0): (1/ω0) / (1 + x²).
inline double FirstOrderDelay(double f, double f0) {
  const double x = f / f0;
  return 1.0 / (2.0 * std::numbers::pi * f0 * (1.0 + x * x));
}

}  // namespace bextor::test
