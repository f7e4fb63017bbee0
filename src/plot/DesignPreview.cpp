/*
 * Builds one project per alignment and rates each with a single curve evaluator, rebound to every
 * design in turn. The cutoff comes from sampling the bound curve on a logarithmic grid over the
 * plot's frequency range.
 */
#include "plot/DesignPreview.h"

#include "common/NumberFormat.h"
#include "plot/CurveEvaluator.h"
#include "plot/CurveUnits.h"
#include "project/Project.h"
#include "settings/Settings.h"

#include <cmath>

namespace bextor {
namespace {

// Consecutive samples are (to/from)^(1/399) apart: from 20 Hz to 20 kHz, about 1.75 percent.
constexpr int kCutoffSamples = 400;  // about 1/40 octave over the plot's usual 10 octaves
constexpr double kCutoffDrop = 3.0;  // dB

}  // namespace

std::vector<TPreviewDesign> PreviewDesigns(TProjectManager& manager, const TSettings& settings,
                                           const TDriverObject& driver, TNewProjectChoices choices,
                                           const std::vector<std::string>& alignments) {
  TCurveEvaluator curve;
  curve.SetPlotType(kPreviewPlotType, settings, ChosenCurveUnits(settings, kPreviewPlotType));
  const double from = settings.Plot.Limits.FreqStart(), to = settings.Plot.Limits.FreqEnd;
  std::vector<TPreviewDesign> designs;
  for (const std::string& alignment : alignments) {
    choices.Alignment = alignment;
    TPreviewDesign design{alignment, BuildNewProject(manager, driver, choices), std::nullopt};
    curve.Bind(design.Project.get());
    // Without a curve, or with a driver data problem, F3 stays none and the entry shows the
    // alignment alone.
    if (curve.HasCurve() && curve.DriverDataProblem().empty()) design.F3 = LowerCutoff(curve, from, to);
    designs.push_back(std::move(design));
  }
  curve.Bind(nullptr);
  return designs;
}

std::optional<double> LowerCutoff(TCurveEvaluator& curve, double from, double to) {
  if (!(from > 0.0 && to > from && std::isfinite(to))) return std::nullopt;
  std::vector<double> frequencies, levels;
  for (int k = 0; k < kCutoffSamples; ++k) {
    frequencies.push_back(from * std::pow(to / from, static_cast<double>(k) / (kCutoffSamples - 1)));
    levels.push_back(curve.Value(frequencies.back()));
  }
  double highest = -HUGE_VAL;
  for (double level : levels)
    if (std::isfinite(level)) highest = std::max(highest, level);
  if (!std::isfinite(highest)) return std::nullopt;
  const double target = highest - kCutoffDrop;
  // A first level already within 3 dB means there is no cutoff. A non-finite first level fails
  // this test, and the search goes on.
  if (levels[0] >= target) return std::nullopt;
  for (std::size_t k = 1; k < levels.size(); ++k) {
    if (!(levels[k] >= target)) continue;
    // The crossing between the two samples, linear in dB over log frequency.
    const double share = std::isfinite(levels[k - 1]) ? (target - levels[k - 1]) / (levels[k] - levels[k - 1]) : 1.0;
    return frequencies[k - 1] * std::pow(frequencies[k] / frequencies[k - 1], share);
  }
  return std::nullopt;
}

std::string PreviewEntryText(const TPreviewDesign& design) {
  if (!design.F3) return design.Alignment;
  return design.Alignment + "   f3 = " + FixedText(*design.F3, 1) + " Hz";
}

}  // namespace bextor
