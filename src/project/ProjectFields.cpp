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
template <auto Member>
TValueRef InBox(M m) { return &(m.Project.Box.*Member); }
// `Part` is one of the box's vents or its passive radiator.
template <auto Part, auto Member>
TValueRef InBoxPart(M m) { return &((m.Project.Box.*Part).*Member); }
template <auto Member>
TValueRef InSignal(M m) { return &(m.Project.Signal.*Member); }
template <auto Member>
TValueRef InAir(M m) { return &(m.Air.*Member); }

template <auto Member>
constexpr auto Rear = InBoxPart<&TBox::RearVent, Member>;
template <auto Member>
constexpr auto Front = InBoxPart<&TBox::FrontVent, Member>;
template <auto Member>
constexpr auto Intra = InBoxPart<&TBox::IntraVent, Member>;
template <auto Member>
constexpr auto Radiator = InBoxPart<&TBox::PassiveRadiator, Member>;

constexpr auto kNone = TFieldHandler::None;
constexpr auto kChanged = TFieldHandler::ValueChanged;
constexpr bool kArrows = true;
constexpr bool kNoArrows = false;

const std::array kFields = std::to_array<TProjectField>({
    // Driver page
    {"edBrand", 0, InDriver<&TDriverData::Brand>, "", kNone, kNoArrows},
    {"edModel", 0, InDriver<&TDriverData::Model>, "", kNone, kNoArrows},
    {"eddTVC", qkTempDifference, InBox<&TBox::dTVC>, "lblVCTRise", kChanged, kArrows},
    {"edAlfaVC", qkTempCoefficient, InBox<&TBox::alfaVC>, "lblAlfaVC", kChanged, kArrows},
    {"edDeltaMass", qkMass, InBox<&TBox::Med>, "lblDeltaMass", kChanged, kArrows},
    // Passive Radiator page
    {"edPRVas", qkVolume, Radiator<&TPassiveRadiator::Vas>, "lblPRVas", kChanged, kArrows},
    {"edPRQms", 0, Radiator<&TPassiveRadiator::Qms>, "", kChanged, kArrows},
    {"edPRFs", qkFrequency, Radiator<&TPassiveRadiator::fs>, "lblPRFs", kChanged, kArrows},
    {"edPRSd", qkArea, Radiator<&TPassiveRadiator::Sd>, "lblPRSd", kNone, kNoArrows},
    {"edPRXmax", qkLength, Radiator<&TPassiveRadiator::Xmax>, "lblPRXmax", kChanged, kArrows},
    {"edNumOfPR", 0, InBox<&TBox::Npr>, "", kChanged, kNoArrows},
    {"edPRDeltaMass", qkMass, Radiator<&TPassiveRadiator::Me>, "lblPRDeltaMass", kChanged, kArrows},
    {"edFsm", qkFrequency, Radiator<&TPassiveRadiator::Fsm>, "lblFsm", kChanged, kArrows},
    // Box page
    {"ReVolume", qkVolume, InBox<&TBox::Vr>, "lblReVolume", kChanged, kArrows},
    {"ReTune", qkFrequency, InBox<&TBox::Fr>, "lblReTune", kChanged, kArrows},
    {"FeVolume", qkVolume, InBox<&TBox::Vf>, "lblFeVolume", kChanged, kArrows},
    {"FeTune", qkFrequency, InBox<&TBox::Ff>, "lblFeTune", kChanged, kArrows},
    // Vents page: rear, front and intra vent
    {"RSVents", 0, Rear<&TVent::Num>, "", kChanged, kNoArrows},
    {"FSVents", 0, Front<&TVent::Num>, "", kChanged, kNoArrows},
    {"ISVents", 0, Intra<&TVent::Num>, "", kChanged, kNoArrows},
    {"RSDia", qkLength, Rear<&TVent::dia1>, "lblRsDia", kChanged, kNoArrows},
    {"FSDia", qkLength, Front<&TVent::dia1>, "lblFsDia", kChanged, kNoArrows},
    {"ISDia", qkLength, Intra<&TVent::dia1>, "lblIsDia", kChanged, kNoArrows},
    {"RSDia2", qkLength, Rear<&TVent::dia2>, "lblRsDia", kChanged, kNoArrows},
    {"FSDia2", qkLength, Front<&TVent::dia2>, "lblFsDia", kChanged, kNoArrows},
    {"ISDia2", qkLength, Intra<&TVent::dia2>, "lblIsDia", kChanged, kNoArrows},
    {"RSEndCorrection", qkLength, Rear<&TVent::k>, "", kNone, kNoArrows},
    {"FSEndCorrection", qkLength, Front<&TVent::k>, "", kNone, kNoArrows},
    {"ISEndCorrection", qkLength, Intra<&TVent::k>, "", kNone, kNoArrows},
    {"eRVentArea", qkArea, InBox<&TBox::Sdrport>, "lblRVentArea", kNone, kNoArrows},
    {"eFVentArea", qkArea, InBox<&TBox::Sdfport>, "lblFVentArea", kNone, kNoArrows},
    {"eIVentArea", qkArea, InBox<&TBox::Sdiport>, "lblIVentArea", kNone, kNoArrows},
    {"eRVentLen", qkLength, Rear<&TVent::len>, "lblRVentLen", kNone, kNoArrows},
    {"eFVentLen", qkLength, Front<&TVent::len>, "lblFVentLen", kNone, kNoArrows},
    {"eIVentLen", qkLength, Intra<&TVent::len>, "lblIVentLen", kChanged, kArrows},
    {"eRVent1stRes", qkFrequency, Rear<&TVent::FirstResonance>, "lblRVent1stRes", kNone, kNoArrows},
    {"eFVent1stRes", qkFrequency, Front<&TVent::FirstResonance>, "lblFVent1stRes", kNone, kNoArrows},
    {"eIVent1stRes", qkFrequency, Intra<&TVent::FirstResonance>, "lblIVent1stRes", kNone, kNoArrows},
    // Signal page
    {"edPower", qkPower, InSignal<&TSignalSource::P>, "lblPower", TFieldHandler::PowerChange, kArrows},
    {"edRg", qkResistance, InSignal<&TSignalSource::Rg>, "lblRg", kChanged, kArrows},
    {"edDist", qkLength, InBox<&TBox::d>, "lblDistance", kChanged, kArrows},
    {"edAngle", qkAngle, InBox<&TBox::theta>, "lblAngle", kChanged, kNoArrows},
    {"edInputVolts", qkVoltage, InSignal<&TSignalSource::U>, "lblInputVolts", TFieldHandler::InputVoltsChange,
     kArrows},
    // Advanced page
    {"edTemperature", qkTemperature, InBox<&TBox::T>, "lblTemp", kChanged, kArrows},
    {"edHumidy", qkPercent, InBox<&TBox::phi>, "lblHumidy", kChanged, kArrows},
    {"edAirPressure", qkPressure, InBox<&TBox::p>, "lblPressure", kChanged, kArrows},
    {"pnlAirSpeed", qkVelocity, InAir<&TFrameAir::FSoundVelocity>, "lblAirSpeed", kNone, kNoArrows},
    {"pnlAirDensity", qkDensity, InAir<&TFrameAir::FAirDensity>, "lblAirDensity", kNone, kNoArrows},
});

}  // namespace

std::span<const TProjectField> ProjectFields() { return kFields; }

}  // namespace bextor
