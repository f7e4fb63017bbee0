#pragma once
// Whether a project can be simulated, and if not, why, in the user's words.

#include <string>

namespace bextor {

class TProject;

// Empty when the simulation routine of the project's box type prepares for it; otherwise
// the first reason it cannot, checked in this order: a section the project file lacked
// ("no [Box] section"), an unknown box type, a value that is not finite ("[Box] Vr is not a
// finite number"), air that cannot carry sound ("air temperature must be above 0 K"), what
// the driver model needs ("the driver has no Fs"), the box type's own conditions ("rear
// volume must be greater than 0"), and last what the routine itself refuses.
// Prepares the routine for the project as a plot does, so the driver's working values are
// those of this project afterwards.
std::string SimulationProblem(TProject& project);

}  // namespace bextor
