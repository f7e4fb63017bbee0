/*
 * Computes the Linkwitz transform's biquad (s² + (w0/Q0)·s + w0²)/(s² + (wp/Qp)·s + wp²), which
 * cancels the f0, Q0 resonance and puts fp, Qp in its place; the guard requires all four values
 * above 0.
 */
#include "filter_linkwitztransform.h"

#include "common/NumberFormat.h"

#include <numbers>

namespace bextor {

TFilter_LinkwitzTransform::TFilter_LinkwitzTransform() : TFilterBase(ftLinkwitzTransform) {
  FParams = {{&Ff0, "f0", "Hz"}, {&FQ0, "Q0", ""}, {&Ffp, "fp", "Hz"}, {&FQp, "Qp", ""}};
}

std::string TFilter_LinkwitzTransform::ParameterError() const {
  return NotPositiveError({{FQ0, "Q0"}, {Ff0, "f0"}, {FQp, "Qp"}, {Ffp, "fp"}});
}

void TFilter_LinkwitzTransform::Calculate() {
  if (!PassesGuard()) return;
  const double w0 = 2.0 * std::numbers::pi * Ff0;
  const double wp = 2.0 * std::numbers::pi * Ffp;
  TRationalCoeffs c;
  c.NumOrder = c.DenOrder = 2;
  // The DC gain is (f0/fp)²: the defaults 50 → 20 Hz give 6.25, about +15.9 dB; at high frequency
  // it tends to 1.
  c.Num = {w0 * w0, w0 / FQ0, 1.0};
  c.Den = {wp * wp, wp / FQp, 1.0};
  SetCoeffs(c);
}

std::string TFilter_LinkwitzTransform::GetDescription() const {
  return "f0=" + FixedText(Ff0, 2) + " Q0=" + FixedText(FQ0, 2) + " fp=" + FixedText(Ffp, 2) + " Qp=" + FixedText(FQp, 2);
}

}  // namespace bextor
