#include "ImpedanceFit.h"

#include "common/MathConstants.h"
#include "common/NumberFormat.h"

#include <Eigen/Core>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <unsupported/Eigen/NumericalDiff>

#include <algorithm>
#include <cmath>
#include <string>

namespace bextor {
namespace {

constexpr std::size_t kMinPoints = 20;
constexpr double kPeakLow = 5.0;      // Hz, where a driver's resonance is looked for
constexpr double kPeakHigh = 1000.0;  // Hz
constexpr double kMinPeakRatio = 1.25;  // the peak's height over Re that still counts as one
constexpr double kMinPeakFall = 0.8;    // a peak's flanks fall below this share of it
constexpr double kMaxResidual = 25.0;   // percent, beyond which the model does not follow the sweep
constexpr double kMinLoadShift = 1.02;  // the second resonance must move at least this factor

const std::string kNoPeak = "no resonance peak between 5 Hz and 1 kHz";

TComplex CoilImpedance(const TSweepFit& fit, double w) {
  if (fit.KLe > 0.0) return fit.KLe * std::sqrt(TComplex(0.0, w));
  return {0.0, w * fit.Le};
}

TComplex Measured(const TImpedancePoint& point, bool has_phase) {
  return has_phase ? std::polar(point.Magnitude, point.Phase * kTwoPi / 360.0) : TComplex(point.Magnitude, 0.0);
}

// The fitted parameters as the solver sees them: the logarithms of Re, Fs, Qms and Qes (all
// stay positive) and the coil's square root relative to a scale where it matches Re at the
// sweep's top frequency (it may reach 0).
struct TParameterMap {
  TInductanceModel Model;
  double CoilScale;

  TSweepFit Fit(const Eigen::VectorXd& x) const {
    TSweepFit fit;
    fit.Re = std::exp(x[0]);
    fit.Fs = std::exp(x[1]);
    fit.Qms = std::exp(x[2]);
    fit.Qes = std::exp(x[3]);
    (Model == TInductanceModel::Semi ? fit.KLe : fit.Le) = CoilScale * x[4] * x[4];
    return fit;
  }
  Eigen::VectorXd Vector(const TSweepFit& fit) const {
    const double coil = Model == TInductanceModel::Semi ? fit.KLe : fit.Le;
    Eigen::VectorXd x(5);
    x << std::log(fit.Re), std::log(fit.Fs), std::log(fit.Qms), std::log(fit.Qes),
        std::sqrt(std::max(coil / CoilScale, 1e-4));
    return x;
  }
};

// Relative deviations of the model from the sweep: the complex difference over |Z| with a
// phase (two values per point), the magnitude's difference over |Z| without.
class TSweepResiduals : public Eigen::DenseFunctor<double> {
public:
  TSweepResiduals(const TImpedanceSweep& sweep, const TParameterMap& map)
      : Eigen::DenseFunctor<double>(5, static_cast<int>(sweep.Points.size() * (sweep.HasPhase ? 2 : 1))),
        FSweep(sweep), FMap(map) {}

  int operator()(const InputType& x, ValueType& residuals) const {
    const TSweepFit fit = FMap.Fit(x);
    Eigen::Index k = 0;
    for (const auto& point : FSweep.Points) {
      const TComplex model = FittedImpedance(fit, point.Frequency);
      if (FSweep.HasPhase) {
        const TComplex deviation = (model - Measured(point, true)) / point.Magnitude;
        residuals[k++] = Finite(deviation.real());
        residuals[k++] = Finite(deviation.imag());
      } else {
        residuals[k++] = Finite((std::abs(model) - point.Magnitude) / point.Magnitude);
      }
    }
    return 0;
  }

private:
  // A step into overflow counts as far off, so the solver turns back.
  static double Finite(double value) { return std::isfinite(value) ? value : 1e6; }

  const TImpedanceSweep& FSweep;
  TParameterMap FMap;
};

double ResidualPercent(const TImpedanceSweep& sweep, const TSweepFit& fit) {
  double sum = 0.0;
  for (const auto& point : sweep.Points) {
    const TComplex model = FittedImpedance(fit, point.Frequency);
    const double deviation = sweep.HasPhase ? std::abs(model - Measured(point, true))
                                            : std::abs(std::abs(model) - point.Magnitude);
    sum += (deviation / point.Magnitude) * (deviation / point.Magnitude);
  }
  return 100.0 * std::sqrt(sum / static_cast<double>(sweep.Points.size()));
}

std::string Text(double value, int digits) { return FormatFixed(value, digits, '.').value_or("?"); }

// The sweep sorted by frequency after checking that every value can be used.
TImpedanceSweep CheckedSweep(const TImpedanceSweep& sweep) {
  if (sweep.Points.size() < kMinPoints)
    throw EFitError("the sweep is too coarse: " + std::to_string(sweep.Points.size()) + " points, at least " +
                    std::to_string(kMinPoints) + " are needed");
  for (std::size_t i = 0; i < sweep.Points.size(); ++i) {
    const auto& point = sweep.Points[i];
    const bool usable = std::isfinite(point.Frequency) && point.Frequency > 0.0 && std::isfinite(point.Magnitude) &&
                        point.Magnitude > 0.0 && (!sweep.HasPhase || std::isfinite(point.Phase));
    if (!usable) throw EFitError("point " + std::to_string(i + 1) + " of the sweep has no positive, finite frequency and impedance");
  }
  TImpedanceSweep sorted = sweep;
  std::ranges::sort(sorted.Points, {}, &TImpedancePoint::Frequency);
  return sorted;
}

// A passive impedance has a real part of at least 0: a phase whose cosine is negative at
// most points comes from leads connected the wrong way round.
void CheckPhaseSign(const TImpedanceSweep& sweep) {
  if (!sweep.HasPhase) return;
  const auto negative = std::ranges::count_if(
      sweep.Points, [](const TImpedancePoint& point) { return std::cos(point.Phase * kTwoPi / 360.0) < 0.0; });
  if (2 * static_cast<std::size_t>(negative) > sweep.Points.size())
    throw EFitError("the phase is off by 180°: the impedance's real part is negative at " + std::to_string(negative) +
                    " of " + std::to_string(sweep.Points.size()) + " points (check the phase column's sign convention)");
}

// Where the magnitude, walking from the peak by `step` points, falls below `level` (between two
// points, on a logarithmic frequency axis). A rise of 5 % over the lowest magnitude met, the
// coil's reactance lifting the curve before it falls that far, ends the walk at that lowest
// point, as does the end of the sweep. None when the curve does not fall from the peak by
// a fifth at least on the way.
std::optional<double> EdgeOfPeak(const std::vector<TImpedancePoint>& points, std::size_t peak, int step, double level) {
  std::size_t lowest = peak;
  for (auto i = static_cast<std::ptrdiff_t>(peak); i >= 0 && i < std::ssize(points); i += step) {
    const TImpedancePoint& point = points[static_cast<std::size_t>(i)];
    if (point.Magnitude < level) {
      const TImpedancePoint& before = points[static_cast<std::size_t>(i - step)];
      const double t = (before.Magnitude - level) / (before.Magnitude - point.Magnitude);
      return before.Frequency * std::pow(point.Frequency / before.Frequency, t);
    }
    if (point.Magnitude > 1.05 * points[lowest].Magnitude) break;
    if (point.Magnitude < points[lowest].Magnitude) lowest = static_cast<std::size_t>(i);
  }
  if (points[lowest].Magnitude > kMinPeakFall * points[peak].Magnitude) return std::nullopt;
  return points[lowest].Frequency;
}

// Starting values from the sweep's shape: Re its smallest magnitude, Fs and the Q values from
// the peak between 5 Hz and 1 kHz and the width where it stands √(peak·Re) high, Le from
// the reactance left at the top frequency. None without such a peak.
std::optional<TSweepFit> StartingValues(const TImpedanceSweep& sweep) {
  const auto& points = sweep.Points;
  const auto lowest = std::ranges::min_element(points, {}, &TImpedancePoint::Magnitude);
  std::size_t peak = points.size();
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].Frequency >= kPeakLow && points[i].Frequency <= kPeakHigh &&
        (peak == points.size() || points[i].Magnitude > points[peak].Magnitude))
      peak = i;
  if (peak == points.size()) return std::nullopt;
  TSweepFit fit;
  fit.Re = lowest->Magnitude;
  const double ratio = points[peak].Magnitude / fit.Re;
  if (ratio < kMinPeakRatio) return std::nullopt;
  const double level = fit.Re * std::sqrt(ratio);
  const std::optional<double> f1 = EdgeOfPeak(points, peak, -1, level), f2 = EdgeOfPeak(points, peak, 1, level);
  if (!f1 || !f2 || *f2 <= *f1) return std::nullopt;
  fit.Fs = std::sqrt(*f1 * *f2);
  fit.Qms = fit.Fs * std::sqrt(ratio) / (*f2 - *f1);
  fit.Qes = fit.Qms / (ratio - 1.0);
  const auto& top = points.back();
  const double reactance = std::sqrt(std::max(top.Magnitude * top.Magnitude - fit.Re * fit.Re, 0.0));
  fit.Le = reactance / (kTwoPi * top.Frequency);
  return fit;
}

// Levenberg–Marquardt from `start` over the sweep; the result with its residual.
TSweepFit Solve(const TImpedanceSweep& sweep, const TSweepFit& start, const TParameterMap& map) {
  TSweepResiduals residuals(sweep, map);
  Eigen::NumericalDiff<TSweepResiduals> differentiated(residuals);
  Eigen::LevenbergMarquardt<Eigen::NumericalDiff<TSweepResiduals>> solver(differentiated);
  solver.setMaxfev(2000);
  Eigen::VectorXd x = map.Vector(start);
  solver.minimize(x);
  TSweepFit fit = map.Fit(x);
  fit.Qts = fit.Qms * fit.Qes / (fit.Qms + fit.Qes);
  fit.Residual = ResidualPercent(sweep, fit);
  return fit;
}

bool Follows(const TSweepFit& fit) {
  for (double value : {fit.Re, fit.Le, fit.KLe, fit.Fs, fit.Qms, fit.Qes, fit.Residual})
    if (!std::isfinite(value)) return false;
  return fit.Fs >= kPeakLow && fit.Fs <= kPeakHigh && fit.Qms / fit.Qes >= kMinPeakRatio - 1.0 &&
         fit.Residual <= kMaxResidual;
}

// The semi-inductance fit from the plain one: KLe starts where its reactance matches Le's at
// the top frequency; fLe is where the two coils' reactances meet.
TSweepFit FitSemiInductance(const TImpedanceSweep& sweep, const TSweepFit& plain) {
  const double w_top = kTwoPi * sweep.Points.back().Frequency;
  const TParameterMap map{TInductanceModel::Semi, plain.Re / std::sqrt(w_top)};
  TSweepFit start = plain;
  start.KLe = std::sqrt(2.0) * plain.Le * std::sqrt(w_top);
  start.Le = 0.0;
  TSweepFit fit = Solve(sweep, start, map);
  fit.Le = plain.Le;
  fit.fLe = plain.Le > 0.0 ? (fit.KLe / plain.Le) * (fit.KLe / plain.Le) / kTwoPi : 0.0;
  if (!std::isfinite(fit.fLe)) fit.fLe = 0.0;
  return fit;
}

TSweepFit FitNamed(const TImpedanceSweep& sweep, TInductanceModel model, const std::string& name) {
  try {
    return FitImpedanceSweep(sweep, model);
  } catch (const EFitError& error) {
    throw EFitError(name + ": " + error.what());
  }
}

// Mms, Cms, Vas and BL from the free-air fit and the loaded resonance.
void DeriveMechanics(TDriverFit& result, const TLoadedSweep& loaded, double Sd, double rho, double c) {
  const TSweepFit& free = result.FreeAir;
  const TSweepFit& load = *result.Loaded;
  const double ws = kTwoPi * free.Fs;
  const double air_stiffness = rho * c * c * Sd * Sd;  // N/m per m³ of volume compliance, times Sd²
  if (loaded.Method == TLoadMethod::AddedMass) {
    if (load.Fs * kMinLoadShift > free.Fs)
      throw EFitError("loaded sweep: its resonance (" + Text(load.Fs, 2) + " Hz) is not below the free-air one (" +
                      Text(free.Fs, 2) + " Hz); the added mass must lower it by at least 2 %");
    result.Mms = loaded.Amount / ((free.Fs / load.Fs) * (free.Fs / load.Fs) - 1.0);
    result.Cms = 1.0 / (ws * ws * result.Mms);
    if (Sd > 0.0) result.Vas = air_stiffness * result.Cms;
  } else {
    if (load.Fs < kMinLoadShift * free.Fs)
      throw EFitError("loaded sweep: its resonance (" + Text(load.Fs, 2) + " Hz) is not above the free-air one (" +
                      Text(free.Fs, 2) + " Hz); the closed box must raise it by at least 2 %");
    // The box's air adds stiffness, as in the simulation's closed box. The resonance alone
    // measures it: the loaded Q values also carry the box's absorption and leakage.
    const double ratio = load.Fs / free.Fs;
    result.Vas = loaded.Amount * (ratio * ratio - 1.0);
    if (Sd > 0.0) {
      result.Cms = result.Vas / air_stiffness;
      result.Mms = 1.0 / (ws * ws * result.Cms);
    }
  }
  if (result.Mms > 0.0) result.BL = std::sqrt(ws * result.Mms * free.Re / free.Qes);
}

}  // namespace

TComplex FittedImpedance(const TSweepFit& fit, double f) {
  const TComplex motional = fit.Re * fit.Qms / fit.Qes / TComplex(1.0, fit.Qms * (f / fit.Fs - fit.Fs / f));
  return fit.Re + CoilImpedance(fit, kTwoPi * f) + motional;
}

TSweepFit FitImpedanceSweep(const TImpedanceSweep& input, TInductanceModel model) {
  const TImpedanceSweep sweep = CheckedSweep(input);
  CheckPhaseSign(sweep);
  const std::optional<TSweepFit> start = StartingValues(sweep);
  if (!start) throw EFitError(kNoPeak);
  const double w_top = kTwoPi * sweep.Points.back().Frequency;
  TSweepFit fit = Solve(sweep, *start, TParameterMap{TInductanceModel::Plain, start->Re / w_top});
  if (Follows(fit) && model == TInductanceModel::Semi) {
    const TSweepFit semi = FitSemiInductance(sweep, fit);
    if (Follows(semi) && semi.Residual < fit.Residual) fit = semi;
  }
  if (!Follows(fit))
    throw EFitError(kNoPeak + " that the driver model follows" +
                    (std::isfinite(fit.Residual) ? " (the fit leaves " + Text(fit.Residual, 1) + " % deviation)" : ""));
  return fit;
}

TDriverFit FitDriver(const TImpedanceSweep& free_air, TInductanceModel model, const std::optional<TLoadedSweep>& loaded,
                     double Sd, double rho, double c) {
  TDriverFit result;
  result.FreeAir = FitNamed(free_air, model, "free-air sweep");
  if (!loaded) return result;
  if (!(loaded->Amount > 0.0) || !std::isfinite(loaded->Amount))
    throw EFitError(loaded->Method == TLoadMethod::AddedMass ? "the added mass must be above 0 kg"
                                                             : "the closed box's volume must be above 0 m³");
  result.Loaded = FitNamed(loaded->Sweep, model, "loaded sweep");
  DeriveMechanics(result, *loaded, Sd, rho, c);
  return result;
}

}  // namespace bextor
