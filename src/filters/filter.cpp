/*
 * Holds what every filter type shares. The base class turns stored rational coefficients into a
 * response and a group delay. Each Calculate is guarded by the type's ParameterError through
 * PassesGuard before SetCoeffs takes new coefficients. Parameters are converted to and from the
 * project file's parameter string, and that code reaches a subclass's fields only through the
 * FParams pointers, which FStringOrder may reorder. CreateFilter maps a stored type index to a
 * concrete class, and SplitFilterString and RoundedOrder are the parsing and rounding helpers that
 * loading and saving rely on.
 */
#include "filter.h"

#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "filters/filter_allpass.h"
#include "filters/filter_highpass.h"
#include "filters/filter_linkwitztransform.h"
#include "filters/filter_lowpass.h"
#include "filters/filter_parametriceq.h"
#include "filters/filter_peakhighpass.h"
#include "filters/filter_raisedcosine.h"
#include "filters/filter_staticgain.h"
#include "common/IniValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace bextor {
namespace {

// d/dω arg P(jω) = Re(P'(jω)/P(jω)), in s. A factor s^k of P only adds the constant phase
// k·π/2, so its zero coefficients are skipped (also keeps ω = 0 finite). P and P' come from
// one pass of Horner's scheme. A zero of P on the jω axis (a phase jump, not a slope)
// counts as 0.
double PhaseSlope(const std::array<double, TRationalCoeffs::kMaxOrder + 1>& coeffs, std::int32_t order,
                  double omega) {
  // Clamping keeps an out-of-range order from indexing past the coefficient array; if every
  // coefficient below top is zero, p stays coeffs[top], slope stays 0 and the result is 0.
  const int top = std::clamp(order, 0, TRationalCoeffs::kMaxOrder);
  int lowest = 0;
  while (lowest < top && coeffs[static_cast<std::size_t>(lowest)] == 0.0) ++lowest;
  const TComplex s(0.0, omega);
  TComplex p = coeffs[static_cast<std::size_t>(top)], slope = 0.0;
  // Horner from top down to lowest: p ends as P(s)/s^lowest and slope as its derivative, both at s
  // = jω. Example P = 1 + s/w0: p = 1 + jω/w0 and slope = 1/w0, giving (1/w0)/(1 + ω²/w0²), which
  // is 1/w0 at ω = 0.
  for (int k = top - 1; k >= lowest; --k) {
    slope = slope * s + p;
    p = p * s + coeffs[static_cast<std::size_t>(k)];
  }
  const double magnitude2 = std::norm(p);
  if (magnitude2 == 0.0) return 0.0;
  // Re(slope·conj(p))/|p|² equals Re(slope/p) without a complex division.
  return (slope.real() * p.real() + slope.imag() * p.imag()) / magnitude2;
}

}  // namespace

// Indexed by TFilterType, so the entries must follow the enum's order.
const std::array<std::string_view, kFilterTypeCount> FilterTypeNames = {
    "Lowpass", "Highpass", "Allpass", "Linkwitz transform", "Parametric EQ",
    "Peaking 2nd order highpass", "Static gain", "DLP Raised Cosine"};

TFilterBase::TFilterBase(TFilterType type, std::vector<std::string> sub_type_names)
    : FFilterType(type), FSubTypeNames(std::move(sub_type_names)) {}

TComplex TFilterBase::GetResponse(double f) const {
  if (!FHasCoeffs) return {1.0, 0.0};
  // ω = 2πf in rad/s; a filter that never had coefficients accepted stays neutral.
  return EvalRational(FCoeffs, 2.0 * std::numbers::pi * f);
}

double TFilterBase::GetGroupDelay(double f) const {
  if (!FHasCoeffs) return 0.0;
  const double omega = 2.0 * std::numbers::pi * f;
  // The phase of Num/Den is arg Num − arg Den, so the delay is Den's slope minus Num's. Example,
  // order-1 allpass with w0 = 2/t: the denominator gives t/2 and the numerator −t/2, so t at 0 Hz.
  return PhaseSlope(FCoeffs.Den, FCoeffs.DenOrder, omega) - PhaseSlope(FCoeffs.Num, FCoeffs.NumOrder, omega);
}

bool TFilterBase::SetCoeffs(const TRationalCoeffs& coeffs) {
  const auto finite = [](const auto& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
  };
  // Every slot of Num and Den is tested, including those above the orders, and non-finite values
  // are reported before a zero denominator. On either rejection FCoeffs and FHasCoeffs keep their
  // earlier values.
  const bool zero_denominator = std::all_of(coeffs.Den.begin(), coeffs.Den.end(), [](double v) { return v == 0.0; });
  if (!finite(coeffs.Num) || !finite(coeffs.Den)) {
    Reject("its coefficients are not finite");
    return false;
  }
  if (zero_denominator) {
    Reject("its denominator is zero");
    return false;
  }
  FCoeffs = coeffs;
  FHasCoeffs = true;
  FRejection.clear();
  return true;
}

bool TFilterBase::PassesGuard() {
  // FRejection is overwritten on each call, so a passing guard clears an older rejection even
  // before SetCoeffs runs.
  FRejection = ParameterError();
  return FRejection.empty();
}

std::string TFilterBase::NotPositiveError(std::initializer_list<std::pair<double, const char*>> values) {
  for (const auto& [value, name] : values)
    if (!(value > 0.0)) return std::string(name) + " must be greater than 0";
  return {};
}

namespace {

// The order is the one integer parameter.
bool IsOrder(const TFilterParam& param) { return param.FName == "Order"; }

// "N/A" is used when FormatGeneral yields no text.
std::string OrderText(double order) { return "order " + FormatGeneral(order, DecimalSeparator()).value_or("N/A"); }

std::int32_t IntegerField(const std::string& piece) {
  const auto value = ParseInteger(piece);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
    throw EConvertError("'" + piece + "' is not a valid integer value");
  return static_cast<std::int32_t>(*value);
}

}  // namespace

std::string TFilterBase::OrderError(double order, int highest) {
  if (std::string error = NotPositiveError({{order, "order"}}); !error.empty()) return error;
  // Example: order 0.4 passes the positivity check but rounds to 0, and 10.6 rounds to 11, both
  // outside 1..10; an infinite order rounds to 0 and fails too.
  const int n = RoundedOrder(order);
  if (n < 1 || n > highest) return OrderText(order) + " is outside 1.." + std::to_string(highest);
  return {};
}

std::string TFilterBase::EntryError() const {
  if (std::string error = ParameterError(); !error.empty()) return error;
  for (const TFilterParam& param : FParams)
    if (IsOrder(param) && *param.FValue != std::nearbyint(*param.FValue))
      return OrderText(*param.FValue) + " is not a whole number";
  return {};
}

std::vector<const TFilterParam*> TFilterBase::StringParams() const {
  std::vector<const TFilterParam*> params;
  if (FStringOrder.empty()) {
    for (const auto& param : FParams) params.push_back(&param);
  } else {
    // at() throws std::out_of_range for an index past FParams.
    for (std::size_t i : FStringOrder) params.push_back(&FParams.at(i));
  }
  return params;
}

std::string TFilterBase::SaveToString() const {
  std::string text = std::to_string(FSubType) + ";" + (FEnabled ? "1" : "0");
  for (const TFilterParam* param : StringParams())
    text += ";" + (IsOrder(*param) ? std::to_string(RoundedOrder(*param->FValue))
                                   : FormatScientific17(*param->FValue, DecimalSeparator()));
  return text;
}

void TFilterBase::LoadFromString(std::string_view s) {
  const auto params = StringParams();
  const std::vector<std::string> pieces = SplitFilterString(s);
  // Pieces beyond the layout are ignored. Fields are assigned one by one, so an EConvertError on a
  // later field leaves the earlier ones already changed; coefficients are not recomputed here.
  if (pieces.size() < 2 + params.size()) return;
  FSubType = IntegerField(pieces[0]);
  FEnabled = IntegerField(pieces[1]) != 0;
  for (std::size_t i = 0; i < params.size(); ++i)
    *params[i]->FValue = IsOrder(*params[i]) ? IntegerField(pieces[2 + i]) : StrToFloatAny(pieces[2 + i]);
}

std::unique_ptr<TFilterBase> CreateFilter(int type_index, const TTransformStart& start) {
  switch (type_index) {
    case ftLowpass: return std::make_unique<TFilter_Lowpass>();
    case ftHighpass: return std::make_unique<TFilter_Highpass>();
    case ftAllpass: return std::make_unique<TFilter_Allpass>();
    case ftLinkwitzTransform: {
      auto transform = std::make_unique<TFilter_LinkwitzTransform>();
      // A start value of 0 or less leaves the class default.
      if (start.Resonance > 0.0) transform->Ff0 = start.Resonance;
      if (start.Qts > 0.0) transform->FQ0 = start.Qts;
      return transform;
    }
    case ftParametricEQ: return std::make_unique<TFilter_ParametricEQ>();
    case ftPeakHighpass: return std::make_unique<TFilter_PeakHighpass>();
    case ftStaticGain: return std::make_unique<TFilter_StaticGain>();
    case ftRaisedCosine: return std::make_unique<TFilter_RaisedCosine>();
    default: throw EBextorError("Filter class not found!");
  }
}

std::vector<std::string> SplitFilterString(std::string_view s) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Text up to the matching quote joins the current piece with its separators kept and the
    // quotes dropped; an unclosed quote takes the rest of the string. Example: 1;"a;b"c gives "1"
    // and "a;bc".
    if (c == '"' || c == '\'') {
      const std::size_t close = s.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? s.size() : close;
      piece.append(s.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == ';' || c == '\r' || c == '\n') {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

int RoundedOrder(double order) {
  if (!std::isfinite(order)) return 0;
  // nearbyint follows the current rounding mode (to nearest, ties to even, by default); the clamp
  // keeps the int conversion defined.
  return static_cast<int>(std::clamp(std::nearbyint(order), -1000.0, 1000.0));
}

}  // namespace bextor
