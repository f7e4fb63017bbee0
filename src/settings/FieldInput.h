#pragma once
// What the editing windows make of the text in a value field while the user types and when
// he leaves it: a complete number in range, a number still being typed, something that is
// no number, or a number the field cannot take. Also the arrow-key slide and the value
// editor's drag step, which both derive a new value from the one shown.

#include <optional>
#include <string>
#include <string_view>

namespace bextor {

// Every number typed into a field, and every value a drag reaches, is 0 or has a magnitude
// within these bounds (in the base unit): beyond them the simulation's sums over- or
// underflow.
constexpr double kSmallestEditedMagnitude = 1e-9;
constexpr double kLargestEditedMagnitude = 1e9;

// The values a field takes, in its base unit, within the bounds above.
enum class TValueRange {
  Any,          // every finite number (an angle, a temperature rise)
  NonNegative,  // 0 and above (an added mass, a series resistance)
  Positive,     // above 0 (a volume, a tuning, a diameter)
};

enum class TFieldTextState {
  Number,      // a finite number in range: Value holds it in the base unit
  Incomplete,  // empty, or the start of a number ("-", ".", "1e", "2e-"): still being typed
  NotANumber,  // letters, two decimal marks, "1e400", ...
  OutOfRange,  // a number the field cannot take, or one beyond the bounds (Value holds it)
};

struct TFieldText {
  TFieldTextState State = TFieldTextState::Incomplete;
  double Value = 0.0;
};

// Reads a field's text in unit `unit_index` of `kind` (either "." or "," is the decimal
// mark), without any message.
TFieldText ReadFieldText(std::string_view text, int kind, int unit_index, TValueRange range);

// The message for a field whose text is not a number or out of range, naming the field by
// its caption; empty for the other states.
std::string FieldTextMessage(const TFieldText& read, std::string_view caption, TValueRange range);

// The arrow-key slide: the shown value times 1.05 (`up`) or divided by 1.05, shown again in
// the same kind and unit. The ratio applies to the base value (kelvins for a temperature).
// A blank text is 0. None when the text is not a number or the result is not finite.
std::optional<std::string> SlideText(std::string_view text, int kind, int unit_index, bool up);

// A count typed into a list of counts (drivers, ports, radiators): the whole number, or 1
// for anything that is not a whole number of at least 1.
int CountOrOne(std::string_view text);

// The value editor's bounds: a value below `minimum`, or one that is no number, becomes
// `minimum`.
double ClampToMinimum(double value, double minimum);
// The value editor's drag step: moving the mouse up by one pixel adds 0.1, down subtracts
// it, clamped to `minimum`.
double ValueEditorStep(double value, int last_y, int y, double minimum);

}  // namespace bextor
