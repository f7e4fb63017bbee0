/*
 * Builds the project frame's field table as one constant array whose rows each bind a control name
 * to a function that, given the frame's model, returns a reference to the variable the control
 * shows. Small templates turn a pointer to a data member into such a function: one for the
 * driver's data, the box, a part of the box and the signal source, and one for the frame's air.
 * Rows then name their variable without a hand-written accessor. ProjectFields hands the array out
 * as a span in the order the rows are listed here.
 */
#include "ProjectFields.h"

#include "project/Project.h"
#include "settings/Units.h"

#include <array>

namespace bextor {
namespace {

using M = const TProjectFieldModel&;

// The variable `Member` of a part of the project.
template <auto Member>
TValueRef InDriver(M m) { return &(m.Project.Driver.Data.*Member); }
// Applies the member pointer to the box itself. This is why the temperature rise, temperature
// coefficient and added mass on the Driver page still live in the box and not in the driver's
// data.
template <auto Member>
TValueRef InBox(M m) { return &(m.Project.Box.*Member); }
// `Part` is one of the box's vents or its passive radiator.
template <auto Part, auto Member>
TValueRef InBoxPart(M m) { return &((m.Project.Box.*Part).*Member); }
// Points into the project's own signal source, which the driver also points at, so a value written
// through this reference is the one the simulation reads next.
template <auto Member>
TValueRef InSignal(M m) { return &(m.Project.Signal.*Member); }
// Reads from the model's air rather than from the project. Both rows using it have handler None,
// so they only display values the frame derives.
template <auto Member>
TValueRef InAir(M m) { return &(m.Air.*Member); }

// Rear, Front, Intra and Radiator each hold a pointer to the InBoxPart instance for one part of
// the box. A row can then write Rear<&TVent::Num> and still fit the row's Member field.
template <auto Member>
constexpr auto Rear = InBoxPart<&TBox::RearVent, Member>;
template <auto Member>
constexpr auto Front = InBoxPart<&TBox::FrontVent, Member>;
template <auto Member>
constexpr auto Intra = InBoxPart<&TBox::IntraVent, Member>;
template <auto Member>
constexpr auto Radiator = InBoxPart<&TBox::PassiveRadiator, Member>;

// Short names for the row columns, so that each row stays on one line.
constexpr auto kNone = TFieldHandler::None;
constexpr auto kChanged = TFieldHandler::ValueChanged;
constexpr bool kArrows = true;
constexpr bool kNoArrows = false;
// A range is checked on the value in its base unit. For example, kPositive rejects 0 for a volume,
// while kNonNegative lets an added mass of 0 through.
constexpr auto kAny = TValueRange::Any;
constexpr auto kNonNegative = TValueRange::NonNegative;
constexpr auto kPositive = TValueRange::Positive;

// std::to_array deduces the length from the list, so adding a row needs no count. The RSDia and
// RSDia2 rows both name lblRsDia, so the later row, the second diameter, decides the unit that
// label shows. Rows with kind 0 hold texts or whole numbers: the brand, the model and the counts.
const std::array kFields = std::to_array<TProjectField>({
    // Driver page
    {"edBrand", 0, InDriver<&TDriverData::Brand>, "", kNone, kNoArrows, kAny},
    {"edModel", 0, InDriver<&TDriverData::Model>, "", kNone, kNoArrows, kAny},
    {"eddTVC", qkTempDifference, InBox<&TBox::dTVC>, "lblVCTRise", kChanged, kArrows, kAny},
    {"edAlfaVC", qkTempCoefficient, InBox<&TBox::alfaVC>, "lblAlfaVC", kChanged, kArrows, kAny},
    {"edDeltaMass", qkMass, InBox<&TBox::Med>, "lblDeltaMass", kChanged, kArrows, kAny},
    // Passive Radiator page
    {"edPRVas", qkVolume, Radiator<&TPassiveRadiator::Vas>, "lblPRVas", kChanged, kArrows, kPositive},
    {"edPRQms", 0, Radiator<&TPassiveRadiator::Qms>, "", kChanged, kArrows, kPositive},
    {"edPRFs", qkFrequency, Radiator<&TPassiveRadiator::fs>, "lblPRFs", kChanged, kArrows, kPositive},
    {"edPRSd", qkArea, Radiator<&TPassiveRadiator::Sd>, "lblPRSd", kChanged, kNoArrows, kPositive},
    {"edPRXmax", qkLength, Radiator<&TPassiveRadiator::Xmax>, "lblPRXmax", kChanged, kArrows, kNonNegative},
    {"edNumOfPR", 0, InBox<&TBox::Npr>, "", kChanged, kNoArrows, kPositive},
    {"edPRDeltaMass", qkMass, Radiator<&TPassiveRadiator::Me>, "lblPRDeltaMass", kChanged, kArrows, kNonNegative},
    {"edFsm", qkFrequency, Radiator<&TPassiveRadiator::Fsm>, "lblFsm", kNone, kNoArrows, kPositive},
    // Box page
    {"ReVolume", qkVolume, InBox<&TBox::Vr>, "lblReVolume", kChanged, kArrows, kPositive},
    {"ReTune", qkFrequency, InBox<&TBox::Fr>, "lblReTune", kChanged, kArrows, kPositive},
    {"FeVolume", qkVolume, InBox<&TBox::Vf>, "lblFeVolume", kChanged, kArrows, kPositive},
    {"FeTune", qkFrequency, InBox<&TBox::Ff>, "lblFeTune", kChanged, kArrows, kPositive},
    // Vents page: rear, front and intra vent
    {"RSVents", 0, Rear<&TVent::Num>, "", kChanged, kNoArrows, kPositive},
    {"FSVents", 0, Front<&TVent::Num>, "", kChanged, kNoArrows, kPositive},
    {"ISVents", 0, Intra<&TVent::Num>, "", kChanged, kNoArrows, kPositive},
    {"RSDia", qkLength, Rear<&TVent::dia1>, "lblRsDia", kChanged, kNoArrows, kPositive},
    {"FSDia", qkLength, Front<&TVent::dia1>, "lblFsDia", kChanged, kNoArrows, kPositive},
    {"ISDia", qkLength, Intra<&TVent::dia1>, "lblIsDia", kChanged, kNoArrows, kPositive},
    {"RSDia2", qkLength, Rear<&TVent::dia2>, "lblRsDia", kChanged, kNoArrows, kPositive},
    {"FSDia2", qkLength, Front<&TVent::dia2>, "lblFsDia", kChanged, kNoArrows, kPositive},
    {"ISDia2", qkLength, Intra<&TVent::dia2>, "lblIsDia", kChanged, kNoArrows, kPositive},
    {"eRVentArea", qkArea, InBox<&TBox::Sdrport>, "lblRVentArea", kNone, kNoArrows, kNonNegative},
    {"eFVentArea", qkArea, InBox<&TBox::Sdfport>, "lblFVentArea", kNone, kNoArrows, kNonNegative},
    {"eIVentArea", qkArea, InBox<&TBox::Sdiport>, "lblIVentArea", kNone, kNoArrows, kNonNegative},
    {"eRVentLen", qkLength, Rear<&TVent::len>, "lblRVentLen", kNone, kNoArrows, kNonNegative},
    {"eFVentLen", qkLength, Front<&TVent::len>, "lblFVentLen", kNone, kNoArrows, kNonNegative},
    {"eIVentLen", qkLength, Intra<&TVent::len>, "lblIVentLen", kChanged, kArrows, kPositive},
    {"eRVent1stRes", qkFrequency, Rear<&TVent::FirstResonance>, "lblRVent1stRes", kNone, kNoArrows, kNonNegative},
    {"eFVent1stRes", qkFrequency, Front<&TVent::FirstResonance>, "lblFVent1stRes", kNone, kNoArrows, kNonNegative},
    {"eIVent1stRes", qkFrequency, Intra<&TVent::FirstResonance>, "lblIVent1stRes", kNone, kNoArrows, kNonNegative},
    // Signal page
    {"edPower", qkPower, InSignal<&TSignalSource::P>, "lblPower", TFieldHandler::PowerChange, kArrows, kPositive},
    {"edRg", qkResistance, InSignal<&TSignalSource::Rg>, "lblRg", kChanged, kArrows, kNonNegative},
    {"edDist", qkLength, InBox<&TBox::d>, "lblDistance", kChanged, kArrows, kPositive},
    {"edAngle", qkAngle, InBox<&TBox::theta>, "lblAngle", kChanged, kNoArrows, kAny},
    {"edInputVolts", qkVoltage, InSignal<&TSignalSource::U>, "lblInputVolts", TFieldHandler::InputVoltsChange,
     kArrows, kPositive},
    // Advanced page
    {"edTemperature", qkTemperature, InBox<&TBox::T>, "lblTemp", kChanged, kArrows, kPositive},
    {"edHumidy", qkPercent, InBox<&TBox::phi>, "lblHumidy", kChanged, kArrows, kNonNegative},
    {"edAirPressure", qkPressure, InBox<&TBox::p>, "lblPressure", kChanged, kArrows, kPositive},
    {"pnlAirSpeed", qkVelocity, InAir<&TFrameAir::FSoundVelocity>, "lblAirSpeed", kNone, kNoArrows, kAny},
    {"pnlAirDensity", qkDensity, InAir<&TFrameAir::FAirDensity>, "lblAirDensity", kNone, kNoArrows, kAny},
});

}  // namespace

// The span views the static array, so it stays valid for the whole run and copies no rows.
std::span<const TProjectField> ProjectFields() { return kFields; }

}  // namespace bextor
