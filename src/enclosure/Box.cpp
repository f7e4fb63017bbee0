/*
 * Builds a box with its air taken from the environment, copies whole boxes (vents and passive
 * radiator included) through the persistence interface, and re-derives port geometry. UpdateVents
 * computes the speed of sound once from the box's own T, p and phi, then feeds each vent its
 * chamber volume and tuning, and stores the total port area per chamber.
 */
#include "Box.h"

#include "settings/Settings.h"
#include "common/AirProperties.h"

namespace bextor {

TBox::TBox(const TEnvironment& environment)
    : T(environment.Temperature), p(environment.AirPressure), phi(environment.Humidy) {}

void TBox::Assign(const TPersistent& source) {
  const auto* box = dynamic_cast<const TBox*>(&source);
  // A source that is not a TBox is passed to the base class.
  if (!box) return TPersistent::Assign(source);
  *this = *box;
}

void UpdateVents(TBox& box) {
  const double c = box.GetSoundVelocity();
  // Writes the chamber's volume and tuning into the vent and clears its length before
  // CalculateVent; returns the area of all Num vents.
  const auto tune = [c](TVent& vent, double volume, double tuning) {
    vent.Vb = volume;
    vent.Fb = tuning;
    vent.len = 0.0;
    vent.CalculateVent(c);
    return vent.Num * vent.carea;
  };
  const TBoxTypeInfo& type = BoxTypeInfo(box.BType);
  if (type.FrontVent) box.Sdfport = tune(box.FrontVent, box.Vf, box.Ff);
  if (type.RearVent) box.Sdrport = tune(box.RearVent, box.Vr, box.Fr);
  if (type.IntraVent) {
    // The intra vent gets a fixed unit volume and zero tuning instead of chamber values.
    box.IntraVent.Vb = 1.0;
    box.IntraVent.Fb = 0.0;
    box.IntraVent.CalculateVent(c);
    box.Sdiport = box.IntraVent.Num * box.IntraVent.carea;
  }
}

double TBox::GetAirDensity() const { return AirDensity(T, p, phi); }

double TBox::GetSoundVelocity() const { return SoundVelocity(p, GetAirDensity()); }

}  // namespace bextor
