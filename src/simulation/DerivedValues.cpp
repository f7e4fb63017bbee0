#include "DerivedValues.h"

#include "project/Project.h"
#include "simulation/BoxMath.h"

namespace bextor {

namespace {

bool Store(double& target, double value) {
  if (target == value) return false;
  target = value;
  return true;
}

// The box types whose Fr is a reported resonance instead of a rear port's tuning.
bool ResonanceIsFr(int box_type) {
  return box_type == btClosed || box_type == btBandpass4 || box_type == btPassiveRadiator;
}

}  // namespace

bool ApplyDerivedValue(TProject& project, int code, double value) {
  TBox& box = project.Box;
  switch (code) {
    case icQtc: return Store(box.CurrQtc, value);
    case icResonance: {
      const bool fr_changed = ResonanceIsFr(box.BType) && Store(box.Fr, value);
      return Store(box.CurrFsc, value) || fr_changed;
    }
    case icPRResonance: return Store(box.PassiveRadiator.Fsm, value);
    default: return false;
  }
}

}  // namespace bextor
