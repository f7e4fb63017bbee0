#pragma once
// What the options dialog adds to the settings: which edit shows which environment value and
// plot range, what the texts typed into them give when the user presses OK (every field read
// and checked before anything is stored), the checks when leaving the temperature and
// humidity edits, the sound-velocity preview and the reset of the unit choices.

#include "settings/Settings.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bextor {

// What OK stores.
struct TOptionsValues {
  TEnvironment Environment;
  TLimits Limits;
};

// One number edit of the options dialog.
struct TOptionsField {
  std::string_view Edit;     // object name, also its key in the unit-choice file
  std::string_view Caption;  // how messages name it ("Start" or "End" within a limit row)
  int Kind;                  // quantity kind; 0 for a plain number in the fixed unit beside it
  double (*Get)(const TOptionsValues& values);
  void (*Set)(TOptionsValues& values, double value);
};

// One row of the limits table: its caption and its two edits; messages name an edit by both
// captions ("Frequency range, Start").
struct TOptionsRange {
  std::string_view Caption;
  TOptionsField Start, End;
};

// The environment edits in reading order: temperature, relative humidity, air pressure.
std::span<const TOptionsField> EnvironmentFields();
// The rows of the limits table, top to bottom.
std::span<const TOptionsRange> OptionsRanges();

// What an edit holds: its text and the unit it is shown in (0 for a plain number).
struct TTypedField {
  std::string Text;
  int Unit = 0;
};

// The edit's text as a base value, silently; none when it is no number. A blank text is 0 in
// an edit with a unit (as wherever values are typed) and no number in a plain one.
std::optional<double> OptionsFieldValue(const TOptionsField& field, const TTypedField& typed);

// The outcome of reading every edit: the new values, or the first edit (in reading order)
// that cannot be taken with the message that says why.
struct TOptionsReading {
  std::optional<TOptionsValues> Values;
  std::string_view Edit;
  std::string Message;
};

// Reads every edit through `typed` (asked by edit name) with OptionsFieldValue. Either "."
// or "," is the decimal mark. The
// temperature must lie between 174 and 373 K, the humidity between 0 and 100 %, the pressure
// above 0; a start frequency of 0 or below becomes 10 Hz; each range's start must lie below
// its end ("Frequency range: Start must be below End", naming the start edit).
TOptionsReading ReadOptions(const std::function<TTypedField(std::string_view edit)>& typed);

// The check when the user leaves an environment edit: the message, or empty when the text
// is taken (the temperature and humidity messages are the ones OK shows too).
std::string EnvironmentFieldProblem(const TOptionsField& field, const TTypedField& typed);

// The sound velocity of air at T (K), p (Pa) and relative humidity h (fraction) in m/s, or
// none when it cannot be computed from these values.
std::optional<double> PreviewSoundVelocity(double T, double p, double h);

// Replaces the unit choices with the metric defaults in the settings folder, installing the
// defaults delivered with the program there first when they went missing. Raises EFileError
// ("path: reason; the unit choices were not reset"), changing nothing, when neither is there
// or a file cannot be read or written.
void ResetUnitChoicesToMetric(const TSettings& settings);

}  // namespace bextor
