/*
 * Builds a first- or second-order allpass from a delay time, with w0 = 2/t so the low-frequency
 * delay is t (order 1) or t/Q (order 2); the order is limited to 1..2 by the guard.
 */
#include "filter_allpass.h"

#include "common/NumberFormat.h"

namespace bextor {

TFilter_Allpass::TFilter_Allpass() : TFilterBase(ftAllpass) {
  FParams = {{&FOrder, "Order", ""}, {&FDelay, "Delay time", "s"}, {&FQ, "Q", ""}};
}

std::string TFilter_Allpass::ParameterError() const {
  std::string error = OrderError(FOrder, 2);
  return error.empty() ? NotPositiveError({{FDelay, "delay time"}, {FQ, "Q"}}) : error;
}

void TFilter_Allpass::Calculate() {
  if (!PassesGuard()) return;
  const double w0 = 2.0 / FDelay;
  TRationalCoeffs c;
  // Coefficients run from s^0 upward. Example t = 1 ms: w0 = 2000 rad/s. Order 2's mirrored w0/Q
  // terms give 1/(Q·w0) per side, 2/(Q·w0) = t/Q in all.
  if (RoundedOrder(FOrder) == 1) {
    c.NumOrder = c.DenOrder = 1;
    c.Num = {1.0, -1.0 / w0};
    c.Den = {1.0, 1.0 / w0};
  } else {
    c.NumOrder = c.DenOrder = 2;
    c.Num = {w0 * w0, -w0 / FQ, 1.0};
    c.Den = {w0 * w0, w0 / FQ, 1.0};
  }
  SetCoeffs(c);
}

std::string TFilter_Allpass::GetDescription() const {
  const int n = RoundedOrder(FOrder);
  std::string text = "n=" + std::to_string(n) + ", t=" + FixedText(FDelay, 3) + " s";
  if (n != 1) text += ", Q=" + FixedText(FQ, 2);
  return text;
}

}  // namespace bextor
