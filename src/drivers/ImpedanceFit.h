#pragma once
// Driver parameters from measured impedance sweeps: the simulation's own electrical
// impedance of a driver,
//   Z(f) = Re + jωLe + Re·(Qms/Qes) / (1 + jQms·(f/Fs − Fs/f)),
// fitted by least squares to a free-air sweep (over the magnitude, and the phase when the
// sweep has one), and from a second sweep with a known added mass or in a known closed box
// the compliance and mass. For voice coils whose inductance is lossy, the semi-inductance
// model replaces jωLe by KLe·√(jω).

#include "common/Errors.h"
#include "common/Rational.h"

#include <optional>
#include <vector>

namespace bextor {

// A sweep that no driver parameters can be taken from; the message says why.
class EFitError : public EBextorError {
public:
  using EBextorError::EBextorError;
};

struct TImpedancePoint {
  double Frequency = 0.0;  // Hz
  double Magnitude = 0.0;  // Ω
  double Phase = 0.0;      // degrees; ignored when the sweep has no phase
};

struct TImpedanceSweep {
  std::vector<TImpedancePoint> Points;
  bool HasPhase = false;
};

enum class TInductanceModel { Plain, Semi };

// The parameters of one fitted sweep. Le is the plain model's inductance; the
// semi-inductance fit adds KLe and fLe, the frequency at which KLe·√ω equals ω·Le.
struct TSweepFit {
  double Re = 0.0;   // Ω
  double Le = 0.0;   // H
  double KLe = 0.0;  // H·√Hz, semi-inductance fit only
  double fLe = 0.0;  // Hz, semi-inductance fit only
  double Fs = 0.0;   // Hz
  double Qms = 0.0;
  double Qes = 0.0;
  double Qts = 0.0;
  double Residual = 0.0;  // RMS of the relative deviation from the sweep, percent
};

enum class TLoadMethod { AddedMass, ClosedBox };

// The second sweep: the driver with `Amount` kg added to its cone, or mounted on a closed
// box of `Amount` m³.
struct TLoadedSweep {
  TLoadMethod Method = TLoadMethod::AddedMass;
  double Amount = 0.0;
  TImpedanceSweep Sweep;
};

struct TDriverFit {
  TSweepFit FreeAir;
  std::optional<TSweepFit> Loaded;
  // From the second sweep; 0 where it cannot be known (no second sweep, Sd not given).
  double Vas = 0.0;  // m³
  double Mms = 0.0;  // kg
  double Cms = 0.0;  // m/N
  double BL = 0.0;   // T·m
};

// The model's impedance at f Hz with the fitted parameters (the semi-inductance when KLe > 0).
TComplex FittedImpedance(const TSweepFit& fit, double f);

// Fits one sweep. Raises EFitError for a sweep with fewer than 20 points ("too coarse"), a
// point that is not finite or not above 0, a phase column off by 180° (the impedance's real
// part negative at most points), and a sweep without a resonance the model follows ("no
// resonance peak between 5 Hz and 1 kHz"). Every value of the result is finite. The
// semi-inductance fit is kept only where it follows the sweep more closely than the plain
// inductance; otherwise KLe and fLe stay 0.
TSweepFit FitImpedanceSweep(const TImpedanceSweep& sweep, TInductanceModel model);

// Fits the free-air sweep and, with a second sweep, derives Vas, Mms, Cms and BL; Sd in m²
// (0 when unknown) and the air's density (kg/m³) and speed of sound (m/s) convert between
// Vas and Cms. EFitError as FitImpedanceSweep, naming which sweep, and when the second
// resonance does not move the way its method moves it.
TDriverFit FitDriver(const TImpedanceSweep& free_air, TInductanceModel model, const std::optional<TLoadedSweep>& loaded,
                     double Sd, double rho, double c);

}  // namespace bextor
