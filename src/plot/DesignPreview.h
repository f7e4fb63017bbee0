#pragma once
// The designs the new-project wizard previews before anything is created: for each offered
// alignment the very project "Create" would make, with its lower -3 dB frequency, so the
// list can say what each alignment gives and the preview can draw it.

#include "project/NewProject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bextor {

class TCurveEvaluator;
class TSettings;

// The plot type the previews draw: the transfer function's magnitude.
constexpr int kPreviewPlotType = 1;

struct TPreviewDesign {
  std::string Alignment;  // the alignment list's entry the design is sized by
  std::unique_ptr<TProject> Project;
  std::optional<double> F3;  // Hz; none when the response is within 3 dB at the range's start
};

// One design per alignment of `alignments`, each the project FinishNewProject would build
// from `driver` and `choices` with that alignment (built for `manager`, not added to it),
// with its f3 over the settings' frequency range.
std::vector<TPreviewDesign> PreviewDesigns(TProjectManager& manager, const TSettings& settings,
                                           const TDriverObject& driver, TNewProjectChoices choices,
                                           const std::vector<std::string>& alignments);

// The lowest frequency in [from, to] at which the bound curve (in dB) comes within 3 dB of
// its highest value in that range, interpolated on the logarithmic frequency axis. None
// when the curve is already there at `from`, or gives no finite level.
std::optional<double> LowerCutoff(TCurveEvaluator& curve, double from, double to);

// The alignment list's line for a design: "QB3   f3 = 38.2 Hz", or the entry alone
// without an f3.
std::string PreviewEntryText(const TPreviewDesign& design);

}  // namespace bextor
