// 4th-order bandpass: a sealed rear chamber and a ported front chamber on either side of
// the driver, bridged by a leak; all sound leaves through the front port(s).

#include "project/Project.h"
#include "common/MathConstants.h"
#include "simulation/BoxRoutines.h"

#include <cmath>

namespace bextor {
namespace {

// Fourth-order bandpass routine. PrepareBox fills the element values that Network then reads at
// each frequency, so Network is only meaningful after a successful preparation.
class TBandpass4 : public TBoxSimFunc {
public:
  // Supported kinds: transfer, front port gain and velocity, excursion, impedance, max power,
  // group delay, SPL and max SPL.
  TBandpass4() : TBoxSimFunc(btBandpass4, Kinds({0, 2, 5, 8, 10, 11, 12, 13, 14})) {}

protected:
  bool Preconditions(const TProject& project) const override {
    const TBox& box = project.Box;
    // All three must be positive. Otherwise the base operator() marks the routine unprepared and
    // returns 0 + 0j.
    return box.Vr > 0.0 && box.Vf > 0.0 && box.Ff > 0.0;
  }

  void PrepareBox(const TProject& project, const TSimInfoEvent& info) override {
    const TBox& box = project.Box;
    const TDriverSimulation& s = project.Driver.Sim;
    Cr = box.Vr / (c * c * rho);
    Cf = box.Vf / (c * c * rho);
    const double wf = kTwoPi * box.Ff;
    // Tunes the front port to Ff against the front chamber: wf² = 1/(Mpf·Cf).
    Mpf = 1.0 / (wf * wf * Cf);
    // The driver's compliance in series with the rear chamber. Their resonance with Mas is
    // reported as icResonance.
    const double Cat = 1.0 / (1.0 / s.Cas + 1.0 / Cr);
    const double fc = 1.0 / (kTwoPi * std::sqrt(Cat * s.Mas));
    Report(info, project, icResonance, fc);
    const TChamberLosses front = ChamberLosses(Mpf, Cf, box.Qlf, box.Qaf, box.Qpf);
    Ralf = front.leakage;
    Rabf = front.absorption;
    Rapf = front.port;
    // The leak resistance is Qiclfr times sqrt(Mas/Cas).
    Ricl = box.Qiclfr / std::sqrt(s.Cas / s.Mas);
    Ralr = box.Qlr / (kTwoPi * fc * Cr);
    // Gives the rear chamber an absorption Q of Qar at fc: Rabr = sqrt(Mas/Cat)/Qar.
    Rabr = std::sqrt(s.Mas / (box.Qar * box.Qar * Cat));
  }

  TNetwork Network(double w, const TProject& project, bool with_ports) const override {
    const TVent& vent = project.Box.FrontVent;
    const TComplex Yabr = Inv(TComplex(Rabr, -1.0 / (w * Cr)));
    const TComplex Zr = Inv(1.0 / Ralr + Yabr);
    // With TLPorts the port becomes a transmission line rather than a lumped mass.
    const TComplex Zpf = project.Options.TLPorts ? LinePort(Rapf, w, vent.Num, vent.carea, vent.len)
                                                 : TComplex(Rapf, w * Mpf);
    const TComplex Ypf = Inv(Zpf);
    const TComplex Yabf = Inv(TComplex(Rabf, -1.0 / (w * Cf)));
    const TComplex Zf = Inv(Ypf + 1.0 / Ralf + Yabf);
    const TComplex U = Inv(Zf + Zr);  // through both chambers, per unit pressure
    TNetwork net{};
    // The series path through both chambers, in parallel with the leak Ricl.
    net.Zload = Inv(U + 1.0 / Ricl);
    net.Uo = U * (Zr * Yabr - Zf * Yabf);
    // The front port's flow is the chamber current times the front chamber's impedance times the
    // port's admittance.
    if (with_ports) net.Front = U * Zf * Ypf;
    return net;
  }

private:
  double Cr = 0.0, Cf = 0.0, Mpf = 0.0, Ralf = 0.0, Rabf = 0.0, Rapf = 0.0, Ricl = 0.0, Ralr = 0.0, Rabr = 0.0;
};

}  // namespace

std::unique_ptr<TBoxSimFunc> MakeBandpass4Routine() { return std::make_unique<TBandpass4>(); }

}  // namespace bextor
