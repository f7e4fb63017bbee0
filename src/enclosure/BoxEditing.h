#pragma once
// The rules by which the project frame edits a box: the pages it offers per box type, which
// quantities a mouse drag over the box picture changes and by how much, the vent shapes,
// the end-correction choices and the diameter presets.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bextor {

class TBox;
class TVent;
struct TBoxTypeInfo;

// The frame's pages, in the order of its page stack.
enum class TFramePage { Driver, PassiveRadiator, Box, Vents, Signal, Filters, Advanced, Project, NoProject };

// Whether the box type offers the page (the Passive Radiator and Vents pages depend on it).
bool PageShown(TFramePage page, const TBoxTypeInfo& type);
// The page to show for a project of `type` when `current` is showing: the Driver page
// instead of the empty page or of a page the type does not offer, otherwise `current`.
TFramePage ChooseFramePage(TFramePage current, const TBoxTypeInfo& type);

// Which quantities a drag over the box picture changes.
struct TDragTargets {
  bool Vf = true;      // front volume
  bool Vr = true;      // rear volume
  bool Ff = true;      // front tuning
  bool Fr = true;      // rear tuning
  bool PRMass = true;  // the passive radiator's added mass
};

// The captions that choose the drag targets: lbVr, lbFr, lbVf, lbFf.
enum class TDragCaption { Vr, Fr, Vf, Ff };

// A click on a caption. The volume and the tuning of a chamber form a pair that always keeps
// one target on: a click turns its own target off or on while the other is on, and turns the
// other one on while it is off. The rear pair takes no clicks for the 4th-order bandpass,
// the front pair none for the types without a front chamber. True when the click counted.
bool ToggleDragTarget(TDragTargets& targets, TDragCaption caption, int box_type);

enum class TDragButton { Left, Right };

// The value edits that a drag with `button` changes, by object name (the frame colours them
// while the button is held). The right button drags only where there is a front chamber.
std::vector<std::string_view> DragTargetEdits(const TDragTargets& targets, TDragButton button, int box_type);

// One step of a drag: the mouse moved by (dx, dy) pixels since the last step. Sideways moves
// change a volume (left ×1.1, right ×0.9), vertical moves a tuning (up ×1.05, down ×0.95)
// or, for the passive radiator, its added mass (down ×1.05, up ×0.95); only the sign of a
// move counts. A step that would take a value out of [1e-9, 1e9] base units (or out of the
// finite numbers) is not taken. True when a value changed.
bool DragStep(TBox& box, const TDragTargets& targets, TDragButton button, int dx, int dy);

// A click on a vent's shape: a circular vent becomes rectangular with its second side equal
// to its diameter, a rectangular one circular. Returns the new shape (1 or 2).
int ToggleVentShape(TVent& vent);

// The end corrections a port's ends can have, per end in equivalent radii.
struct TEndCorrection {
  std::string_view Name;
  double k;
};
std::span<const TEndCorrection> EndCorrections();
// The position of `k` among the end corrections (within 1e-3), or none.
std::optional<int> EndCorrectionIndex(double k);
// How an end correction that is none of them shows: "k = 0.700".
std::string OtherEndCorrectionText(double k);

// The vent sizes the diameter lists offer, in metres.
constexpr std::array<double, 5> kVentDiameterPresets = {0.047, 0.068, 0.082, 0.102, 0.14};

}  // namespace bextor
