#include "DerivedValues.h"

#include "enclosure/BoxTypes.h"
#include "project/Project.h"
#include "simulation/BoxMath.h"

namespace bextor {

namespace {

bool Store(double& target, double value) {
  if (target == value) return false;
  target = value;
  return true;
}

}  // namespace

bool ApplyDerivedValue(TProject& project, int code, double value) {
  TBox& box = project.Box;
  switch (code) {
    case icQtc: return Store(box.CurrQtc, value);
    case icResonance: {
      // Where the rear tuning is no input (no rear port), Fr shows the reported resonance.
      const bool fr_changed = IsBoxType(box.BType) && !BoxTypeInfo(box.BType).RearTuningIsInput() &&
                              Store(box.Fr, value);
      return Store(box.CurrFsc, value) || fr_changed;
    }
    case icPRResonance: return Store(box.PassiveRadiator.Fsm, value);
    default: return false;
  }
}

}  // namespace bextor
