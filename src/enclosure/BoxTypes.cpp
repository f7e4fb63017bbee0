/*
 * Defines one constant row per box type, indexed by the TBoxType value, so row order must follow
 * the enum. Designated initializers leave every flag not named in a row false and every name not
 * named in a row empty. BoxTypeInfo returns a row for a valid type and an all-empty row for any
 * other value, so callers can query flags without checking the type first.
 */
#include "BoxTypes.h"

namespace bextor {
namespace {

constexpr TBoxTypeInfo kBoxTypes[kBoxTypeCount] = {
    {.Name = "closed", .WizardName = "Closed", .Description = "closed box", .Picture = "BMP1",
     .RearTuningCaption = "Fsc:", .ListeningAngle = true, .ShowsQtc = true, .FrontShownAsZero = true},
    {.Name = "vented", .WizardName = "Vented", .Description = "vented box", .Picture = "BMP2",
     .RearTuningCaption = "Tuning freq.:", .RearVent = true, .ListeningAngle = true},
    {.Name = "4th order bandpass", .WizardName = "4th order bandpass", .Description = "4th-order bandpass box",
     .Picture = "BMP3", .RearTuningCaption = "Frc:", .FrontChamber = true, .FrontVent = true},
    {.Name = "6th order bandpass", .WizardName = "6th order bandpass", .Description = "6th-order bandpass box",
     .Picture = "BMP4", .RearTuningCaption = "Tuning freq.:", .FrontChamber = true, .FrontVent = true,
     .RearVent = true},
    {.Name = "passive radiator", .WizardName = "Passive Radiator", .Description = "passive radiator box",
     .Picture = "BMP5", .RearTuningCaption = "Fh:", .PassiveRadiator = true, .ListeningAngle = true},
    {.Name = "ABC", .WizardName = "ABC", .Description = "ABC box", .Picture = "BMP6",
     .RearTuningCaption = "Tuning freq.:", .FrontChamber = true, .FrontVent = true, .RearVent = true,
     .IntraVent = true},
};

// All names empty and all flags false; returned for an out-of-range type.
constexpr TBoxTypeInfo kNoBoxType{};

}  // namespace

bool IsBoxType(int box_type) { return box_type >= 0 && box_type < kBoxTypeCount; }

// Negative values and values from 6 upwards fail IsBoxType and get kNoBoxType.
const TBoxTypeInfo& BoxTypeInfo(int box_type) { return IsBoxType(box_type) ? kBoxTypes[box_type] : kNoBoxType; }

}  // namespace bextor
