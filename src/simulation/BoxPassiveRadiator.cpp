// Passive-radiator box: one chamber tuned by Npr identical passive radiators, a series
// mass–compliance–resistance branch in parallel with the chamber.

#include "project/Project.h"
#include "common/MathConstants.h"
#include "simulation/BoxRoutines.h"

#include <cmath>

namespace bextor {
namespace {

class TPassiveRadiatorBox : public TBoxSimFunc {
public:
  TPassiveRadiatorBox() : TBoxSimFunc(btPassiveRadiator, Kinds({0, 1, 8, 9, 10, 11, 12, 13, 14})) {}

protected:
  bool Preconditions(const TProject& project) const override {
    const TBox& box = project.Box;
    const TPassiveRadiator& pr = box.PassiveRadiator;
    // Without radiators or their data the model has nothing to divide by.
    return box.Vr > 0.0 && box.Npr > 0 && pr.Vas > 0.0 && pr.fs > 0.0 && pr.Qms > 0.0 && pr.Sd > 0.0;
  }

  void PrepareBox(const TProject& project, const TSimInfoEvent& info) override {
    const TBox& box = project.Box;
    const TPassiveRadiator& pr = box.PassiveRadiator;
    FRadiatorArea = box.Npr * pr.Sd;
    FRadiatorXmax = pr.Xmax;
    // The Npr suspensions act in parallel, so their compliances add, with Npr·Vas converted as the
    // chamber volume is below.
    Cap = box.Npr * pr.Vas / (c * c * rho);
    const double wp = kTwoPi * pr.fs;
    // The loss resistance follows from the mechanical Q at the free resonance: Qms =
    // 1/(ωs·Rap·Cap).
    Rap = 1.0 / (wp * pr.Qms * Cap);
    // The first term is the mass that resonates with Cap at fs. The second adds Npr added masses
    // Me over the total area squared, which comes to Me/(Npr·Sd²).
    Map = 1.0 / (wp * Cap * wp) + box.Npr * pr.Me / (FRadiatorArea * FRadiatorArea);
    // This is the tuning including the added mass; with Me 0 it equals fs.
    const double Fsm = 1.0 / (kTwoPi * std::sqrt(Map * Cap));
    Cab = box.Vr / (c * c * rho);
    const double Ct = 1.0 / (1.0 / Cab + 1.0 / Cap);
    // A is 1/Z0 for the radiator mass against chamber and suspension in series, so leakage Ral =
    // Qlr·Z0 and absorption Rab = Z0/Qar.
    const double A = std::sqrt(Ct / Map);
    Ral = box.Qlr / A;
    Rab = 1.0 / (A * box.Qar);
    const double Fh = 1.0 / (kTwoPi * std::sqrt(Map * Ct));
    Report(info, project, icResonance, Fh);
    Report(info, project, icPRResonance, Fsm);
  }

  TNetwork Network(double w, const TProject&, bool) const override {
    const TComplex Zpr(Rap, w * Map - 1.0 / (w * Cap));
    const TComplex Zab(Rab, -1.0 / (w * Cab));
    TNetwork net{};
    net.Uo = Inv(Zab);
    net.Radiator = Inv(Zpr);
    // The radiator branch, the leakage and the chamber air are in parallel.
    net.Zload = Inv(net.Radiator + 1.0 / Ral + net.Uo);
    return net;
  }

private:
  double Cap = 0.0, Rap = 0.0, Map = 0.0, Cab = 0.0, Ral = 0.0, Rab = 0.0;
};

}  // namespace

std::unique_ptr<TBoxSimFunc> MakePassiveRadiatorRoutine() { return std::make_unique<TPassiveRadiatorBox>(); }

}  // namespace bextor
