#pragma once
// The display units the user chose for the plot's cone-excursion and air-velocity curves:
// those of the options dialog's excursion and velocity limits, kept in the unit-choice file.
// The curve evaluator is handed them and reads no file itself.

namespace bextor {

class TSettings;

// Indices into the unit table: the length unit of cone excursion, the velocity unit of air
// velocity in ports.
struct TCurveUnits {
  int Excursion = 0;
  int Velocity = 0;
};

// The unit `plot_type` shows its values in, read from the settings' unit-choice file (under
// "edExcursionEnd" or "edVelocityEnd") only for a type that has one, since a read adds a
// missing name to the file; the other index stays 0.
TCurveUnits ChosenCurveUnits(const TSettings& settings, int plot_type);

}  // namespace bextor
