/*
 * Looks up only the unit index that the plot type's chosen unit needs. A plot type with no chosen
 * unit opens the unit-choice file but reads nothing, and both indices stay 0.
 */
#include "CurveUnits.h"

#include "plot/CurveEvaluator.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"

namespace bextor {

TCurveUnits ChosenCurveUnits(const TSettings& settings, int plot_type) {
  TCurveUnits units;
  const TUnitChoices choices(settings.UnitChoiceFileName());
  switch (PlotTypeChosenUnit(plot_type)) {
    case TChosenUnit::Excursion: units.Excursion = choices.GetUnitIndex("edExcursionEnd"); break;
    case TChosenUnit::Velocity: units.Velocity = choices.GetUnitIndex("edVelocityEnd"); break;
    case TChosenUnit::None: break;
  }
  return units;
}

}  // namespace bextor
