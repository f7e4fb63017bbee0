/*
 * Builds the parametric EQ's biquad from centre, Q and gain after the guard has checked that
 * centre and Q are above 0.
 */
#include "filter_parametriceq.h"

#include "common/NumberFormat.h"

#include <cmath>
#include <numbers>

namespace bextor {

TFilter_ParametricEQ::TFilter_ParametricEQ() : TFilterBase(ftParametricEQ) {
  FParams = {{&FCenter, "Center freq", "Hz"}, {&FQ, "Q", ""}, {&FGain, "Gain", "dB"}};
}

std::string TFilter_ParametricEQ::ParameterError() const {
  return NotPositiveError({{FCenter, "center frequency"}, {FQ, "Q"}});
}

void TFilter_ParametricEQ::Calculate() {
  if (!PassesGuard()) return;
  const double w0 = 2.0 * std::numbers::pi * FCenter;
  const double A = std::pow(10.0, std::abs(FGain) / 20.0);
  TRationalCoeffs c;
  c.NumOrder = c.DenOrder = 2;
  // At s = jω0 the Q·ω0² and Q·s² terms cancel, leaving boost/cut: A for a boost, 1/A for a cut.
  // Example +6 dB: A ≈ 1.995. Swapping the two makes −6 dB the exact inverse; far from fc the
  // response tends to 1.
  const double boost = FGain >= 0.0 ? A : 1.0, cut = FGain >= 0.0 ? 1.0 : A;
  c.Num = {FQ * w0 * w0, boost * w0, FQ};
  c.Den = {FQ * w0 * w0, cut * w0, FQ};
  SetCoeffs(c);
}

std::string TFilter_ParametricEQ::GetDescription() const {
  return "fc=" + FixedText(FCenter, 2) + " Hz, Q=" + FixedText(FQ, 2) + ", Gain=" + FixedText(FGain, 2) + " dB";
}

}  // namespace bextor
