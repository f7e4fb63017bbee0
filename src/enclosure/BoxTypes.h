#pragma once
// The six box types and what each one has: its chambers, vents and passive radiator, and
// what the project frame shows for it. Every question of the form "does this box type have
// a front chamber / a rear port / ..." is answered by this one table.

#include <cstdint>

namespace bextor {

// Box types (a box's BType, also the position in the wizard's list).
enum TBoxType : std::int32_t {
  btClosed = 0,
  btVented = 1,
  btBandpass4 = 2,
  btBandpass6 = 3,
  btPassiveRadiator = 4,
  btABC = 5,
};

constexpr int kBoxTypeCount = 6;

struct TBoxTypeInfo {
  const char* Name = "";         // as the project frame shows it ("closed")
  const char* WizardName = "";   // in the new project wizard's list ("Closed")
  const char* Description = "";  // in messages ("does not apply to a closed box")
  const char* Picture = "";      // the frame's box picture resource
  const char* RearTuningCaption = "";  // the caption of ReTune
  bool FrontChamber = false;     // a second chamber in front of the cone (Vf, its losses, Qiclfr)
  bool FrontVent = false;        // ports of the front chamber, tuned to Ff
  bool RearVent = false;         // ports of the rear chamber, tuned to Fr
  bool IntraVent = false;        // ports between the chambers, given by their length
  bool PassiveRadiator = false;  // Npr radiators instead of a port
  bool ListeningAngle = false;   // the driver radiates alone, so the listening angle (theta) applies
  bool ShowsQtc = false;         // the frame shows the reported Qtc
  bool FrontShownAsZero = false; // FeVolume and FeTune show "0"; FeTune is disabled, its unit hidden

  // The rear tuning is an input where the rear chamber is ported; elsewhere ReTune shows the
  // resonance the simulation reports, and is disabled.
  bool RearTuningIsInput() const { return RearVent; }
  bool ShowsVentsPage() const { return FrontVent || RearVent || IntraVent; }
  bool ShowsRadiatorPage() const { return PassiveRadiator; }
  // The rear loss menu's port loss (Qpr) goes with a rear port, the leak between the
  // chambers (Qiclfr) with a front chamber; the leakage and absorption Qs are always offered.
  bool OffersRearPortLoss() const { return RearVent; }
  bool OffersChamberLeak() const { return FrontChamber; }
};

bool IsBoxType(int box_type);
// The row of a box type; for a type outside 0..5 a row that has nothing and empty names.
const TBoxTypeInfo& BoxTypeInfo(int box_type);

// The box type's name as the project frame shows it ("closed", "vented", ...); empty for a
// type outside 0..5.
inline const char* BoxTypeName(int box_type) { return BoxTypeInfo(box_type).Name; }
// The box type's name in messages ("closed box", "vented box", ...); empty for a type
// outside 0..5.
inline const char* BoxTypeDescription(int box_type) { return BoxTypeInfo(box_type).Description; }

}  // namespace bextor
