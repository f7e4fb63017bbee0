#pragma once
// Whether a project can be simulated, and if not, why, in the user's words.

#include <string>

namespace bextor {

class TProject;

// Empty when the simulation routine of the project's box type prepares for it and gives
// usable values; otherwise the first reason it cannot, checked in this order: a section the
// project file lacked ("no [Box] section"), an unknown box type, a value that is not finite
// ("[Box] Vr is not a finite number"), air that cannot carry sound ("air temperature must
// be above 0 K"), what the driver model needs ("the driver has no Fs"), the box type's own
// conditions ("rear volume must be greater than 0", "rear chamber leakage Q (Qlr) must be
// greater than 0", "listening distance must be greater than 0"), the input power, what the
// routine itself refuses, and last values that each are in range but whose results are not:
// the transfer function, the SPL, and where the driver's data allow them the impedance and
// the cone excursion must have a finite, non-zero magnitude at each third-octave centre from
// 10 Hz to 20 kHz ("the design's values are too extreme: its transfer function at 10 Hz is 0").
// Prepares the routine for the project as a plot does, so the driver's working values are
// those of this project afterwards; the project's working frequency is left as it was.
std::string SimulationProblem(TProject& project);

// Empty when air of temperature `T` (K), pressure `p` (Pa) and relative humidity `phi`
// (0..1) has a finite, positive density and speed of sound; otherwise why not.
std::string AirProblem(double T, double p, double phi);

}  // namespace bextor
