#pragma once
// Measured curves a project is compared with: a frequency response (dB, optional phase) or an
// impedance (ohm, optional phase) read from a measurement file, with how the project shows it.
// The curve itself is read by persistence/MeasurementFile.h; here it is data and arithmetic.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bextor {

enum class TMeasurementKind { Response, Impedance };

struct TMeasuredPoint {
  double Frequency = 0.0;  // Hz, positive
  double Value = 0.0;      // dB for a response, ohm for an impedance
  double Phase = 0.0;      // degrees as measured (may run beyond ±180); 0 when the curve has no phase
};

struct TMeasuredCurve {
  std::vector<TMeasuredPoint> Points;  // at least two, frequencies strictly increasing
  bool HasPhase = false;               // every point's phase was in the file
};

// The curve's value at f Hz, linear between neighbouring points over the logarithm of the
// frequency; none outside the measured range.
std::optional<double> MeasuredValueAt(const TMeasuredCurve& curve, double f);
// The phase at f Hz in (-180, 180], interpolated the same way along the shorter way round
// the circle (179° and -179° meet at 180°, not at 0°); none outside the range or without phase.
std::optional<double> MeasuredPhaseAt(const TMeasuredCurve& curve, double f);

// A measurement of a project: the file it comes from and how the plot shows it.
struct TMeasurement {
  std::string Path;
  TMeasurementKind Kind = TMeasurementKind::Response;
  bool Shown = true;
  std::int32_t Color = 0;    // 0x00BBGGRR, drawn dashed
  double LevelOffset = 0.0;  // dB added to a response on the magnitude plots, for comparing shapes
  // What was read from Path; none while the file is missing or unreadable, and Problem then
  // says why ("path: file not found"). Never stored in the project file.
  std::shared_ptr<const TMeasuredCurve> Curve;
  std::string Problem;

  bool Missing() const { return !Curve; }
};

// The colour the index-th measurement of a project is given, from a short palette of colours
// that stand apart from each other and from the grid.
std::int32_t DefaultMeasurementColor(std::size_t index);

}  // namespace bextor
