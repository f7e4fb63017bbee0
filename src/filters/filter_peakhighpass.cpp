/*
 * Builds a second-order highpass s²/(s² + (ω0/Q)·s + ω0²) from a wanted peak height and peak
 * frequency by solving for Q and ω0; the parameter string lists the frequency before the gain.
 */
#include "filter_peakhighpass.h"

#include "common/NumberFormat.h"

#include <cmath>
#include <numbers>

namespace bextor {

TFilter_PeakHighpass::TFilter_PeakHighpass() : TFilterBase(ftPeakHighpass) {
  FParams = {{&FPeakGain, "Peak mag", "dB"}, {&FPeakFreq, "Peak freq", "Hz"}};
  FStringOrder = {1, 0};  // the string stores the frequency first
}

std::string TFilter_PeakHighpass::ParameterError() const {
  return NotPositiveError({{FPeakFreq, "peak frequency"}, {FPeakGain, "peak gain"}});
}

void TFilter_PeakHighpass::Calculate() {
  if (!PassesGuard()) return;
  const double G = std::pow(10.0, FPeakGain / 20.0);
  // Solves G = Q/√(1 − 1/(4Q²)), the highpass's peak height, for Q. Example 6 dB: G ≈ 1.995, Q ≈
  // 1.93.
  const double Q = std::sqrt(G * G + std::sqrt(G * G * G * G - G * G)) / 1.4142135623730951;
  // The peak lies at ω0/√(1 − 1/(2Q²)), so ω0 sits below it: 20 Hz at 6 dB gives about 18.6 Hz. A
  // gain above 0 dB keeps both roots real.
  const double w0 = std::sqrt(1.0 - 1.0 / (2.0 * Q * Q)) * 2.0 * std::numbers::pi * FPeakFreq;
  TRationalCoeffs c;
  c.NumOrder = c.DenOrder = 2;
  c.Num = {0.0, 0.0, 1.0};
  c.Den = {w0 * w0, w0 / Q, 1.0};
  SetCoeffs(c);
}

std::string TFilter_PeakHighpass::GetDescription() const {
  return "Gpk=" + FixedText(FPeakGain, 2) + " dB fpk=" + FixedText(FPeakFreq, 2) + " Hz";
}

}  // namespace bextor
