/*
 * Holds the rules behind the project frame's editing of a box, each answered from the BoxTypeInfo
 * row of the box type. Drag targets are kept as caption-toggled pairs. DragTargetEdits tells the
 * frame which edits to highlight, and DragStep applies one multiplicative step per mouse move. A
 * step is refused when it would leave the editable range, which also rejects NaN and negative
 * values. The remaining functions cover the vent shape toggle and the end-correction table with
 * its lookup and text.
 */
#include "BoxEditing.h"

#include "common/NumberFormat.h"
#include "enclosure/Box.h"
#include "enclosure/BoxTypes.h"
#include "settings/FieldInput.h"

#include <cmath>

namespace bextor {
namespace {

// Multiplies `value` by `factor` unless that leaves the range a drag may reach.
bool Scale(double& value, double factor) {
  const double scaled = value * factor;
  // Returns false when the value does not change; the negated range test also rejects NaN, so e.g.
  // 1e9 × 1.1 is refused.
  if (!(scaled >= kSmallestEditedMagnitude && scaled <= kLargestEditedMagnitude) || scaled == value) return false;
  value = scaled;
  return true;
}

// Scales by `grow` for a negative move and by `shrink` for a positive one.
bool ScaleByMove(double& value, int move, double grow, double shrink) {
  // A zero move scales nothing; only the sign of a move chooses between the two factors.
  if (move == 0) return false;
  return Scale(value, move < 0 ? grow : shrink);
}

// A pair of targets of which one always stays on.
void TogglePair(bool& own, bool& other) {
  // With both on, a click turns `own` off; with `own` off, it turns `own` back on; with `other`
  // off, `own` must be on, so `other` is turned on.
  if (other) own = !own;
  else other = true;
}

// Per-end corrections in equivalent radii; EndCorrectionIndex returns positions in this table.
constexpr TEndCorrection kEndCorrections[] = {
    {"Two free ends", 0.613},
    {"One flanged end", 0.732},
    {"Two flanged ends", 0.850},
};

}  // namespace

bool PageShown(TFramePage page, const TBoxTypeInfo& type) {
  switch (page) {
    case TFramePage::PassiveRadiator: return type.ShowsRadiatorPage();
    case TFramePage::Vents: return type.ShowsVentsPage();
    // The empty page is never offered for a project.
    case TFramePage::NoProject: return false;
    default: return true;
  }
}

TFramePage ChooseFramePage(TFramePage current, const TBoxTypeInfo& type) {
  return PageShown(current, type) ? current : TFramePage::Driver;
}

bool ToggleDragTarget(TDragTargets& targets, TDragCaption caption, int box_type) {
  const TBoxTypeInfo& type = BoxTypeInfo(box_type);
  const bool rear = caption == TDragCaption::Vr || caption == TDragCaption::Fr;
  // Rear captions do nothing for the 4th-order bandpass, and front captions do nothing without a
  // front chamber; neither case touches the targets.
  if (rear ? box_type == btBandpass4 : !type.FrontChamber) return false;
  switch (caption) {
    case TDragCaption::Vr: TogglePair(targets.Vr, targets.Fr); break;
    case TDragCaption::Fr: TogglePair(targets.Fr, targets.Vr); break;
    case TDragCaption::Vf: TogglePair(targets.Vf, targets.Ff); break;
    case TDragCaption::Ff: TogglePair(targets.Ff, targets.Vf); break;
  }
  return true;
}

std::vector<std::string_view> DragTargetEdits(const TDragTargets& targets, TDragButton button, int box_type) {
  const TBoxTypeInfo& type = BoxTypeInfo(box_type);
  std::vector<std::string_view> edits;
  if (button == TDragButton::Right) {
    if (!type.FrontChamber) return edits;
    if (targets.Vf) edits.emplace_back("FeVolume");
    if (targets.Ff) edits.emplace_back("FeTune");
    return edits;
  }
  // For these types the rear volume and the passive radiator's mass edits are listed regardless of
  // the targets.
  if (!type.RearTuningIsInput() && box_type != btBandpass4) return {"ReVolume", "edPRDeltaMass"};
  if (targets.Vr) edits.emplace_back("ReVolume");
  if (targets.Fr && type.RearTuningIsInput()) edits.emplace_back("ReTune");
  return edits;
}

bool DragStep(TBox& box, const TDragTargets& targets, TDragButton button, int dx, int dy) {
  const TBoxTypeInfo& type = BoxTypeInfo(box.BType);
  bool changed = false;
  if (button == TDragButton::Right) {
    if (!type.FrontChamber) return false;
    // The `|=` operator does not short-circuit, so both scalings run even after the first one has
    // succeeded.
    if (targets.Vf) changed |= ScaleByMove(box.Vf, dx, 1.1, 0.9);
    if (targets.Ff) changed |= ScaleByMove(box.Ff, dy, 1.05, 0.95);
    return changed;
  }
  if (targets.Vr) changed |= ScaleByMove(box.Vr, dx, 1.1, 0.9);
  if (targets.Fr && type.RearTuningIsInput()) changed |= ScaleByMove(box.Fr, dy, 1.05, 0.95);
  // The factors are swapped relative to the tuning: an upward move (negative dy) multiplies the
  // mass by 0.95.
  if (targets.PRMass && type.PassiveRadiator) changed |= ScaleByMove(box.PassiveRadiator.Me, dy, 0.95, 1.05);
  return changed;
}

int ToggleVentShape(TVent& vent) {
  if (vent.Shape == 2) {
    vent.Shape = 1;
  } else {
    vent.Shape = 2;
    // Shape 2 is rectangular; its second side starts equal to the diameter.
    vent.dia2 = vent.dia1;
  }
  return vent.Shape;
}

std::span<const TEndCorrection> EndCorrections() { return kEndCorrections; }

std::optional<int> EndCorrectionIndex(double k) {
  // Returns the first row within 1e-3, e.g. 0.8505 matches "Two flanged ends".
  for (int i = 0; i < static_cast<int>(std::size(kEndCorrections)); ++i)
    if (std::fabs(kEndCorrections[i].k - k) <= 1e-3) return i;
  return std::nullopt;
}

std::string OtherEndCorrectionText(double k) { return "k = " + FixedText(k, 3); }

}  // namespace bextor
