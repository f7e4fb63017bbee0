#include "Measurement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bextor {
namespace {

// The neighbours around f and f's position between them over log f (0 at the lower one).
struct TBracket {
  const TMeasuredPoint* Low;
  const TMeasuredPoint* High;
  double Fraction;
};

std::optional<TBracket> Bracket(const TMeasuredCurve& curve, double f) {
  const auto& points = curve.Points;
  if (points.size() < 2 || !(f >= points.front().Frequency && f <= points.back().Frequency)) return std::nullopt;
  auto high = std::lower_bound(points.begin(), points.end(), f,
                               [](const TMeasuredPoint& point, double frequency) { return point.Frequency < frequency; });
  if (high == points.begin()) ++high;
  const auto low = high - 1;
  const double fraction = std::log(f / low->Frequency) / std::log(high->Frequency / low->Frequency);
  return TBracket{&*low, &*high, fraction};
}

// An angle in degrees brought into (-180, 180].
double WrapDegrees(double degrees) {
  const double wrapped = std::remainder(degrees, 360.0);
  return wrapped <= -180.0 ? wrapped + 360.0 : wrapped;
}

}  // namespace

std::optional<double> MeasuredValueAt(const TMeasuredCurve& curve, double f) {
  const auto at = Bracket(curve, f);
  if (!at) return std::nullopt;
  return at->Low->Value + at->Fraction * (at->High->Value - at->Low->Value);
}

std::optional<double> MeasuredPhaseAt(const TMeasuredCurve& curve, double f) {
  if (!curve.HasPhase) return std::nullopt;
  const auto at = Bracket(curve, f);
  if (!at) return std::nullopt;
  const double step = WrapDegrees(at->High->Phase - at->Low->Phase);
  return WrapDegrees(at->Low->Phase + at->Fraction * step);
}

std::int32_t DefaultMeasurementColor(std::size_t index) {
  // Orange, sky blue, purple, green, brown, grey (0x00BBGGRR): each readable on a light or a
  // dark background.
  constexpr std::array<std::int32_t, 6> kPalette = {0x0080FF, 0xE0A000, 0xC000C0, 0x60A000, 0x004080, 0x808080};
  return kPalette[index % kPalette.size()];
}

}  // namespace bextor
