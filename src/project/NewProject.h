#pragma once
// What the new-project wizard computes, shared by the wizard window and bextor-cli: the
// driver's efficiency-bandwidth product and the box type it suggests, the alignment list of
// a box type, and the building of the new project.

#include "enclosure/Box.h"
#include "enclosure/PassiveRadiator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bextor {

class TDriverObject;
class TEnvironment;
class TProject;
class TProjectManager;

constexpr const char* kNoAlignment = "<None available>";
constexpr double kVentedEBP = 55.0;  // from this EBP on, a vented box is suggested

// Fs/Qe in Hz, Qe being Qes or, without it, 1/(1/Qts − 1/Qm) with Qm = Qms (4 when
// missing). 0 when Fs is missing or no usable Q can be formed.
double ComputeEBP(const TDriverObject& driver);
// 1 (vented) for an EBP of 55 Hz and more, else 0 (closed).
int SuggestBoxType(double ebp);

// The EBP gauge, top row first, as 0x00RRGGBB: a bar from the bottom that fills ebp/110 of
// the height (all of it from 110 on), blue 175 with green growing from 0 at the bottom to
// about 255 at the top, black above it. Empty (nothing drawn) for an EBP that is not above
// 0 or not finite.
std::vector<std::uint32_t> EbpGaugeRows(double ebp, int height);
// "EBP = 80.0" (one decimal, the locale's separator); "EBP = N/A" without an EBP.
std::string EbpLabelText(double ebp);

// Prepares a driver on its own for simulation as the wizard shows it: 0.1 Ω series
// resistance, no added mass, no coil heating, alfaVC 0.0039 when missing, the air of
// `environment`.
void PrepareWizardDriver(TDriverObject& driver, const TEnvironment& environment);

// The alignments the wizard offers for a box type and a driver prepared for the new project:
// only those that give every volume and tuning they set a finite value above 0. When none
// is left (a driver without Fs, Qts or Vas, a Qts no alignment suits, a type without
// alignments) the list holds "<None available>" alone and Reason tells the user why.
struct TAlignmentChoices {
  std::vector<std::string> Entries;
  int Preselected = 0;  // the proposed alignment's position, or 0 when it is not offered
  std::string Reason;   // empty while alignments are offered
};
TAlignmentChoices AlignmentChoices(int box_type, const TDriverObject& driver);

// A new box of `box_type` with the wizard's loss factors, sized by alignment `text` (a box
// type without alignments keeps its volumes and tunings at 0).
TBox AlignedBox(int box_type, const std::string& text, const TDriverObject& driver);

// AlignmentChoices' entries into `list`; the position to preselect.
int FillAlignments(int box_type, const TDriverObject& driver, std::vector<std::string>& list);

struct TNewProjectChoices {
  int BoxType = 0;
  bool Isobarik = false;
  std::string DriverCount = "1";  // as typed; must be a whole number
  TPassiveRadiator PassiveRadiator;
  std::int32_t RadiatorCount = 1;  // the passive-radiator box's Npr, at least 1
  std::string Alignment;          // an entry of AlignmentChoices' list
  std::string Name;
  std::string Description;
  std::string Creator;
};

// The project FinishNewProject adds, built for `manager` but not added to it (the wizard's
// previews draw it).
std::unique_ptr<TProject> BuildNewProject(TProjectManager& manager, const TDriverObject& driver,
                                          const TNewProjectChoices& choices);

// Builds the new project with a copy of `driver` and the choices, and adds it to the
// manager (it becomes active) only when it is complete: a failing step leaves the list as it
// was. Every value the wizard does not ask takes its default. A closed, vented or 4th-
// order bandpass box is sized by the chosen alignment when AlignmentChoices offers it for
// the project's driver, else it starts from fixed values (closed and vented: Vr 0.05 m³,
// Fr the driver's Fs or 35 Hz; bandpass: Vf 0.02 m³, Vr 0.03 m³, Ff 25 Hz). A driver count that is
// not a whole number of at least 1 shows "Something went wrong when trying to start new
// design!" and uses 1. The project starts modified.
TProject* FinishNewProject(TProjectManager& manager, const TDriverObject& driver, const TNewProjectChoices& choices);

}  // namespace bextor
