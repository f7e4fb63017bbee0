#pragma once
// Why a project draws no curve in a plot type, as the one line the plot shows instead: the
// plot type does not apply to its box type ("Front port - Gain: not applicable to Closed box
// H200"), or the project cannot be simulated or its driver lacks what the plot type needs
// ("Vented box 3: rear volume must be greater than 0"). The reasons are the core's own,
// the words bextor-cli gives. QtCore and the standard library only.

#include <string>

namespace bextor {

class TProject;
class TSettings;

// Empty when the project has a curve in plot type `plot_type`; otherwise the notice. The
// project is not changed: the simulation is tried on a copy.
std::string CurveNotice(const TSettings& settings, int plot_type, const TProject& project);

}  // namespace bextor
