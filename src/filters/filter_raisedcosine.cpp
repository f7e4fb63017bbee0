/*
 * Evaluates the raised-cosine boost directly in GetResponse. Calculate only guards the parameters
 * and passes StaticGainCoeffs(FGain) to SetCoeffs, whose acceptance makes HasCoeffs true so
 * GetResponse stops answering unity.
 */
#include "filter_raisedcosine.h"

#include "common/NumberFormat.h"

#include "filters/filter_staticgain.h"

#include <cmath>
#include <numbers>

namespace bextor {

TFilter_RaisedCosine::TFilter_RaisedCosine() : TFilterBase(ftRaisedCosine) {
  FParams = {{&FCenter, "Center freq", "Hz"}, {&FBandwidth, "Bandwidth", "oct"}, {&FGain, "Gain", "dB"}};
}

TComplex TFilter_RaisedCosine::GetResponse(double f) const {
  if (!HasCoeffs()) return {1.0, 0.0};
  // The fields may have changed since the last accepted Calculate, so values not above 0 are
  // replaced to keep the division finite.
  const double bandwidth = FBandwidth > 0.0 ? FBandwidth : 1e-6;
  const double center = FCenter > 0.0 ? FCenter : 1e-6;
  // x = log2(f/fc)/BW, ±1 at the band edges. A non-positive f gives −∞ or NaN, which fails the
  // test below and answers 1.
  const double x = std::log10(f / center) / (std::log10(2.0) * bandwidth);
  // The level in dB is Gain·(cos πx + 1)/2. Example fc 100 Hz, BW 1/3: f ≈ 112.2 Hz gives x = 0.5,
  // half the gain, 3 dB for 6 dB.
  if (x >= -1.0 && x <= 1.0) return {std::pow(10.0, (std::cos(std::numbers::pi * x) + 1.0) * (FGain / 20.0 * 0.5)), 0.0};
  return {1.0, 0.0};
}

std::string TFilter_RaisedCosine::ParameterError() const {
  return NotPositiveError({{FCenter, "center frequency"}, {FBandwidth, "bandwidth"}});
}

void TFilter_RaisedCosine::Calculate() {
  if (PassesGuard()) SetCoeffs(StaticGainCoeffs(FGain));
}

std::string TFilter_RaisedCosine::GetDescription() const {
  return "fc=" + FixedText(FCenter, 2) + " Hz, BW=" + FixedText(FBandwidth, 2) + " oct, Gain=" + FixedText(FGain, 2) + " dB";
}

}  // namespace bextor
