/*
 * Turns the two chambers' volumes into compliances and their tunings into port masses, then
 * derives each chamber's loss resistances for Chambers to use. PrepareChambers divides by the
 * values that ChambersPresent checks, so the check has to come first.
 */
#include "project/Project.h"
#include "common/MathConstants.h"
#include "simulation/BoxRoutines.h"

#include <cmath>

namespace bextor {

bool TTwoChamberBox::ChambersPresent(const TProject& project) const {
  const TBox& box = project.Box;
  return box.Vr > 0.0 && box.Vf > 0.0 && box.Ff > 0.0 && box.Fr > 0.0;
}

void TTwoChamberBox::PrepareChambers(const TProject& project) {
  const TBox& box = project.Box;
  const TDriverSimulation& s = project.Driver.Sim;
  Cr = box.Vr / (c * c * rho);
  Cf = box.Vf / (c * c * rho);
  // The port mass is the one that resonates with its chamber at the tuning, from Ff =
  // 1/(2π·sqrt(M·C)).
  Mpf = 1.0 / ((kTwoPi * box.Ff) * (kTwoPi * box.Ff) * Cf);
  Mpr = 1.0 / ((kTwoPi * box.Fr) * (kTwoPi * box.Fr) * Cr);
  front = ChamberLosses(Mpf, Cf, box.Qlf, box.Qaf, box.Qpf);
  rear = ChamberLosses(Mpr, Cr, box.Qlr, box.Qar, box.Qpr);
  // The inter-chamber leak is scaled by the driver's working Z0 = sqrt(Mas/Cas), so the driver
  // simulation must already hold this project's values.
  Ricl = box.Qiclfr / std::sqrt(s.Cas / s.Mas);
}

}  // namespace bextor
