#include "NewProject.h"

#include "project/Project.h"
#include "common/Clock.h"
#include "common/MessageSink.h"
#include "common/NumberFormat.h"
#include "enclosure/Alignments.h"
#include "enclosure/BoxTypes.h"
#include "settings/Settings.h"
#include "common/AirProperties.h"
#include "drivers/DriverModel.h"

#include <algorithm>
#include <cmath>

namespace bextor {
namespace {

constexpr double kDefaultAlfaVC = 0.0039;  // 1/K, copper
constexpr double kGaugeFullEBP = 110.0;     // Hz, the EBP that fills the gauge
constexpr std::uint32_t kGaugeBlue = 0x0000AF;

struct TTypeDefaults {
  double Vf, Vr, Ff, Fr;
  std::int32_t Color;  // 0x00BBGGRR
};

// Starting chamber values where no alignment sizes the box (closed and vented boxes take
// the driver's Fs as Fr when it has one), and every type's curve colour. The types with
// alignments start with a value for each volume and tuning an alignment would set.
constexpr TTypeDefaults kTypeDefaults[] = {
    {0.0, 0.05, 0.0, 35.0, 0xFF1F1F},   // closed: blue
    {0.0, 0.05, 0.0, 35.0, 0x14AF14},   // vented: green
    {0.02, 0.03, 25.0, 0.0, 0x1F1FFF},  // 4th-order bandpass: red
    {0.02, 0.03, 25.0, 35.0, 0xCFCF00}, // 6th-order bandpass: cyan
    {0.0, 0.05, 0.0, 0.0, 0x00CFCF},    // passive radiator: yellow
    {0.02, 0.03, 25.0, 35.0, 0x00CF00}, // ABC: green
};

bool Usable(double value) { return value > 0.0 && std::isfinite(value); }

// The loss factors of a new box; the alignments are sized with them.
void SetWizardLosses(TBox& box) {
  box.Qpr = box.Qar = 100.0;
  box.Qlr = 10.0;
  box.Qpf = box.Qaf = 100.0;
  box.Qlf = 10.0;
  box.Qiclfr = 100.0;
}

TAlignmentChoices NoAlignment(std::string reason) { return {{kNoAlignment}, 0, std::move(reason)}; }

// Whether the driver misses a value every alignment starts from, in its data or (after the
// preparation) among its working values.
bool LacksAlignmentValues(const TDriverObject& driver) {
  const TDriverSimulation& s = driver.Sim;
  return !AlignmentDriverProblem(driver).empty() || !Usable(s.FsT) || !Usable(s.QtsT) || !Usable(s.VasT);
}

// Whether alignment `text` gives a new box of `box_type` a finite value above 0 for every
// volume and tuning it sets.
bool GivesUsableBox(int box_type, const std::string& text, const TDriverObject& driver) {
  return AlignmentResultProblem(text, AlignedBox(box_type, text, driver)).empty();
}

const char* AlignmentKind(int box_type) {
  switch (box_type) {
    case btClosed: return "closed-box";
    case btVented: return "vented-box";
    default: return "4th-order bandpass";
  }
}

// The chamber values of a new box: the chosen alignment when the driver can use it, else
// the type's starting values, which the user tunes in the editing frame.
void SetChamberValues(TBox& box, const TDriverObject& driver, const TNewProjectChoices& choices) {
  const std::string& alignment = choices.Alignment;
  const std::vector<std::string> usable = AlignmentChoices(box.BType, driver).Entries;
  if (alignment != kNoAlignment && std::ranges::find(usable, alignment) != usable.end()) {
    ApplyAlignment(box.BType, alignment, driver, box);
    return;
  }
  const TTypeDefaults& start = kTypeDefaults[box.BType];
  box.Vf = start.Vf;
  box.Vr = start.Vr;
  box.Ff = start.Ff;
  box.Fr = start.Fr;
  if ((box.BType == btClosed || box.BType == btVented) && Usable(driver.Data.Fs)) box.Fr = driver.Data.Fs;
  const TBoxTypeInfo& type = BoxTypeInfo(box.BType);
  if (type.PassiveRadiator) box.Npr = std::max<std::int32_t>(choices.RadiatorCount, 1);
  if (type.IntraVent) box.IntraVent.len = 0.05;
}

}  // namespace

double ComputeEBP(const TDriverObject& driver) {
  const TDriverData& d = driver.Data;
  if (d.Fs == 0.0) return 0.0;
  double Qe = d.Qes;
  if (Qe == 0.0) {
    const double Qm = d.Qms != 0.0 ? d.Qms : 4.0;
    Qe = 1.0 / (1.0 / d.Qts - 1.0 / Qm);
  }
  const double ebp = d.Fs / Qe;
  return std::isfinite(ebp) && ebp > 0.0 ? ebp : 0.0;
}

int SuggestBoxType(double ebp) { return ebp >= kVentedEBP ? btVented : btClosed; }

std::vector<std::uint32_t> EbpGaugeRows(double ebp, int height) {
  std::vector<std::uint32_t> rows;
  if (!Usable(ebp) || height <= 0) return rows;
  const double top = std::min(ebp, kGaugeFullEBP) / (kGaugeFullEBP / height);  // the bar's top row above the bottom
  rows.reserve(static_cast<std::size_t>(height));
  for (int i = 1; i <= height; ++i) {
    const int t = height - i;  // rows above the bottom one
    const auto green = static_cast<std::uint32_t>(std::nearbyint(t * 255.0 / height));
    rows.push_back(t > top ? 0u : kGaugeBlue | green << 8);
  }
  return rows;
}

std::string EbpLabelText(double ebp) { return "EBP = " + (Usable(ebp) ? FixedText(ebp, 1) : std::string("N/A")); }

void PrepareWizardDriver(TDriverObject& driver, const TEnvironment& environment) {
  TDriverSimulation& s = driver.Sim;
  s.SimRg = 0.1;
  s.SimMed = 0.0;
  s.SimdTVC = 0.0;
  if (!(driver.Data.alfaVC > 0.0)) driver.Data.alfaVC = kDefaultAlfaVC;
  s.SimRho = AirDensity(environment.Temperature, environment.AirPressure, environment.Humidy);
  s.SimC = SoundVelocity(environment.AirPressure, s.SimRho);
  PrepareDriverModel(driver);
}

TAlignmentChoices AlignmentChoices(int box_type, const TDriverObject& driver) {
  std::vector<std::string> offered;
  int proposed = 0;
  switch (box_type) {
    case btClosed: proposed = FillClosedAlignments(offered, driver); break;
    case btVented: proposed = FillVentedAlignments(offered, driver); break;
    case btBandpass4: proposed = FillBandpassAlignments(offered, driver); break;
    default: return NoAlignment("Current version of Bextor can't calculate alignments for chosen box-type");
  }
  if (LacksAlignmentValues(driver)) return NoAlignment("This driver lacks Fs, Qts or Vas");
  TAlignmentChoices choices;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (!GivesUsableBox(box_type, offered[i], driver)) continue;
    if (static_cast<int>(i) == proposed) choices.Preselected = static_cast<int>(choices.Entries.size());
    choices.Entries.push_back(offered[i]);
  }
  if (choices.Entries.empty())
    return NoAlignment("No " + std::string(AlignmentKind(box_type)) + " alignment suits Qts = " + FixedText(driver.Sim.QtsT, 2));
  return choices;
}

TBox AlignedBox(int box_type, const std::string& text, const TDriverObject& driver) {
  TBox box{TEnvironment()};
  box.BType = box_type;
  SetWizardLosses(box);
  ApplyAlignment(box_type, text, driver, box);
  return box;
}

int FillAlignments(int box_type, const TDriverObject& driver, std::vector<std::string>& list) {
  TAlignmentChoices choices = AlignmentChoices(box_type, driver);
  list = std::move(choices.Entries);
  return choices.Preselected;
}

std::unique_ptr<TProject> BuildNewProject(TProjectManager& manager, const TDriverObject& driver,
                                          const TNewProjectChoices& choices) {
  std::unique_ptr<TProject> project = manager.CreateProject();
  project->ProjectInfo.CreateDate = project->ProjectInfo.ModifyDate = Now();
  project->ProjectInfo.Creator = choices.Creator;
  project->Name = choices.Name;
  project->ProjectInfo.Description = choices.Description;
  project->Driver.Assign(driver);

  TBox& box = project->Box;
  box.BType = IsBoxType(choices.BoxType) ? choices.BoxType : btClosed;
  project->Signal.P = 1.0;
  project->Signal.Rg = 0.1;
  box.d = 1.0;
  project->Options = TSimulatorOptions();
  box.alfaVC = driver.Data.alfaVC > 0.0 ? driver.Data.alfaVC : kDefaultAlfaVC;
  box.dTVC = 0.0;
  SetWizardLosses(box);
  box.theta = 0.0;
  box.Isobarik = choices.Isobarik;
  box.PassiveRadiator.Assign(choices.PassiveRadiator);

  const auto count = ParseInteger(choices.DriverCount);
  if (count && *count >= 1 && *count <= 1000000) {
    box.Nd = static_cast<std::int32_t>(*count);
  } else {
    ShowMessage("Something went wrong when trying to start new design!");
    box.Nd = 1;  // a box without drivers could not be simulated at all
  }

  TDriverObject& own = project->Driver;
  own.Sim.SimNd = box.Nd;
  own.Sim.SimIsobarik = box.Isobarik;
  PrepareDriverModel(own);

  SetChamberValues(box, own, choices);
  project->Color = kTypeDefaults[box.BType].Color;
  return project;
}

TProject* FinishNewProject(TProjectManager& manager, const TDriverObject& driver, const TNewProjectChoices& choices) {
  // Built off the list, so that a failure in any step leaves no half-built project there.
  TProject* added = manager.AdoptProject(BuildNewProject(manager, driver, choices));
  added->SetModified(true);
  return added;
}

}  // namespace bextor
