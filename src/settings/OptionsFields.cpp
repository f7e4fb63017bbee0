/*
 * Maps each number edit of the options dialog to one TEnvironment or TLimits member through a pair
 * of captureless get and set lambdas, held in two static tables: the three environment fields and
 * the limit rows of start and end edits. ReadOptions walks both tables in order. It turns each
 * edit's text into a base value with OptionsFieldValue, checks it and writes it into a local
 * TOptionsValues, so values are returned only when every edit has passed. EnvironmentFieldProblem
 * applies the same parsing and checks to a single edit.
 */
#include "OptionsFields.h"

#include "common/AirProperties.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"

#include <cmath>

namespace bextor {
namespace {

// A field showing the environment's or the limits' `Member`.
template <auto Member>
constexpr TOptionsField EnvironmentField(std::string_view edit, std::string_view caption, int kind) {
  // The lambdas capture nothing, so they convert to the plain function pointers that TOptionsField
  // stores; Member is a pointer to a double member, fixed at compile time.
  return {edit, caption, kind, [](const TOptionsValues& values) { return values.Environment.*Member; },
          [](TOptionsValues& values, double value) { values.Environment.*Member = value; }};
}
template <auto Member>
constexpr TOptionsField LimitField(std::string_view edit, std::string_view caption, int kind) {
  return {edit, caption, kind, [](const TOptionsValues& values) { return values.Limits.*Member; },
          [](TOptionsValues& values, double value) { values.Limits.*Member = value; }};
}
// A row of plain numbers (kind 0) or of numbers with a unit.
template <auto Start, auto End>
constexpr TOptionsRange Range(std::string_view caption, std::string_view start_edit, std::string_view end_edit,
                              int kind = 0) {
  // Both edits of a row share the row's kind and are captioned "Start" and "End", so ReadOptions
  // can build messages such as "SPL, Start".
  return {caption, LimitField<Start>(start_edit, "Start", kind), LimitField<End>(end_edit, "End", kind)};
}

// ReadOptions checks and reports the edits in this order.
const TOptionsField kEnvironmentFields[] = {
    EnvironmentField<&TEnvironment::Temperature>("edTemperature", "Temperature", qkTemperature),
    EnvironmentField<&TEnvironment::Humidy>("edHumidy", "Relative humidity", qkPercent),
    EnvironmentField<&TEnvironment::AirPressure>("edAirPressure", "Air pressure", qkPressure),
};

// The start frequency goes through its setter (0 or below becomes 10 Hz).
constexpr TOptionsField kFreqStartField{
    "edFreqStart", "Start", 0, [](const TOptionsValues& values) { return values.Limits.FreqStart(); },
    [](TOptionsValues& values, double value) { values.Limits.SetFreqStart(value); }};

using L = TLimits;
// The frequency row is built by hand because FreqStart is private behind a getter and a setter;
// every other row maps straight to two public members.
const TOptionsRange kOptionsRanges[] = {
    {"Frequency range", kFreqStartField, LimitField<&L::FreqEnd>("edFreqEnd", "End", 0)},
    Range<&L::GainStart, &L::GainEnd>("Transfer func. magn.", "edGainStart", "edGainEnd"),
    Range<&L::FilterEQGainMin, &L::FilterEQGainMax>("EQ transfer func mag", "edEQtfmagmin", "edEQtfmagmax"),
    Range<&L::GainPhaseStart, &L::GainPhaseEnd>("Transfer func. phase", "edGainPhaseStart", "edGainPhaseEnd"),
    Range<&L::SPLStart, &L::SPLEnd>("SPL", "edSPLStart", "edSPLEnd"),
    Range<&L::ExcursionStart, &L::ExcursionEnd>("Cone excursion", "edExcursionStart", "edExcursionEnd", qkLength),
    Range<&L::ImpedanceStart, &L::ImpedanceEnd>("Impedance", "edImpedanceStart", "edImpedanceEnd"),
    Range<&L::ImpedancePhaseStart, &L::ImpedancePhaseEnd>("Impedance phase", "edImpedancePhaseStart",
                                                          "edImpedancePhaseEnd"),
    Range<&L::DelayStart, &L::DelayEnd>("Group delay", "edDelayStart", "edDelayEnd"),
    Range<&L::MaxPowerStart, &L::MaxPowerEnd>("Maximum power", "edMaxPowerStart", "edMaxPowerEnd"),
    Range<&L::VelocityStart, &L::VelocityEnd>("Air velocity", "edVelocityStart", "edVelocityEnd", qkVelocity),
};

// An empty text counts as blank too, because find_first_not_of then returns npos; only spaces and
// tabs are skipped.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

std::string NotANumber(std::string_view name) { return std::string(name) + ": Can't convert floating point number"; }

// Why an environment value cannot be taken; empty when it can.
std::string EnvironmentValueProblem(const TOptionsField& field, double value) {
  // The value has already been converted from the display unit, so the humidity is compared as a
  // fraction; any kind other than temperature or percent, here the pressure, only needs to be
  // positive.
  switch (field.Kind) {
    case qkTemperature:
      if (value < kMinAirTemperature || value > kMaxAirTemperature)
        return "Temperature must have a value between 174 and 373 kelvins!";
      break;
    case qkPercent:
      if (value < 0.0 || value > 1.0) return "Relative humidity must have an value between 0 and 100!";
      break;
    default:
      if (value <= 0.0) return std::string(field.Caption) + ": the value must be greater than 0";
      break;
  }
  return {};
}

}  // namespace

std::span<const TOptionsField> EnvironmentFields() { return kEnvironmentFields; }

std::span<const TOptionsRange> OptionsRanges() { return kOptionsRanges; }

std::optional<double> OptionsFieldValue(const TOptionsField& field, const TTypedField& typed) {
  // Only an edit with a unit maps blank to 0; a plain edit (kind 0) goes on to ParseDecimal, which
  // decides.
  if (field.Kind != 0 && IsBlank(typed.Text)) return 0.0;
  const auto display = ParseDecimal(typed.Text);
  if (!display) return std::nullopt;
  // FromDisplay converts from the unit the edit is shown in to the base unit; a result that is
  // infinite or NaN is refused below, just like unparsable text.
  const double value = FromDisplay(field.Kind, typed.Unit, *display);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string EnvironmentFieldProblem(const TOptionsField& field, const TTypedField& typed) {
  const auto value = OptionsFieldValue(field, typed);
  // The bare caption names the edit here, as in ReadOptions for the environment fields, which
  // belong to no row.
  return value ? EnvironmentValueProblem(field, *value) : NotANumber(field.Caption);
}

TOptionsReading ReadOptions(const std::function<TTypedField(std::string_view edit)>& typed) {
  TOptionsValues values;
  // Each refusal carries no values, the edit's object name so the caller can point at it, and the
  // message.
  const auto refuse = [](const TOptionsField& field, std::string message) {
    return TOptionsReading{std::nullopt, field.Edit, std::move(message)};
  };
  for (const TOptionsField& field : EnvironmentFields()) {
    const auto value = OptionsFieldValue(field, typed(field.Edit));
    if (!value) return refuse(field, NotANumber(field.Caption));
    if (auto problem = EnvironmentValueProblem(field, *value); !problem.empty()) return refuse(field, problem);
    field.Set(values, *value);
  }
  for (const TOptionsRange& range : OptionsRanges()) {
    // Both edits of a row are parsed and stored before the order check, so an unparsable End is
    // reported before any order problem.
    for (const TOptionsField* field : {&range.Start, &range.End}) {
      const auto value = OptionsFieldValue(*field, typed(field->Edit));
      if (!value) return refuse(*field, NotANumber(std::string(range.Caption) + ", " + std::string(field->Caption)));
      field->Set(values, *value);
    }
    // The comparison reads back through Get, so the frequency start is compared after SetFreqStart
    // has replaced 0 or below with 10 Hz: Start 0 and End 5 fail because 10 is not below 5. Equal
    // values fail too.
    if (!(range.Start.Get(values) < range.End.Get(values)))
      return refuse(range.Start, std::string(range.Caption) + ": Start must be below End");
  }
  // On success Edit and Message stay empty.
  return {values, {}, {}};
}

std::optional<double> PreviewSoundVelocity(double T, double p, double h) {
  if (!(T > 0.0)) return std::nullopt;  // the air formulas need an absolute temperature
  // The density from temperature, pressure and humidity feeds the velocity; a non-finite result
  // gives no preview instead of a number.
  const double velocity = SoundVelocity(p, AirDensity(T, p, h));
  if (!std::isfinite(velocity)) return std::nullopt;
  return velocity;
}

void ResetUnitChoicesToMetric(const TSettings& settings) {
  // Installing first gives the reset a defaults file to find; the install failure is kept only to
  // explain a reset that then finds nothing.
  const auto install_failure = InstallDefaultUnitChoices(settings.FAllUsersFolder, settings.FSettingsFolder);
  bool reset = false;
  try {
    reset = ResetUnitsToMetric(settings.FSettingsFolder);
  } catch (const EFileError& error) {
    // A read or write error during the reset is passed on with the same suffix as the other
    // failures.
    throw EFileError(std::string(error.what()) + "; the unit choices were not reset");
  }
  // When no defaults file was found, the install failure explains why if there was one; otherwise
  // the message names the path where the file was expected.
  if (!reset)
    throw EFileError(install_failure.value_or(settings.FSettingsFolder +
                                              "unitindex_default_metric.dat: No such file or directory") +
                     "; the unit choices were not reset");
}

}  // namespace bextor
