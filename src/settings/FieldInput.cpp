/*
 * Turns field text into values in the base unit. ReadFieldText lets unfinished input pass as
 * Incomplete, then parses the text with either decimal mark, converts it from the shown unit, and
 * checks the result against the global magnitude bounds and the field's range. FieldTextMessage
 * turns that state into a message. SlideText and ValueEditorStep derive a new value from the shown
 * one.
 */
#include "FieldInput.h"

#include "common/NumberFormat.h"
#include "settings/NumberText.h"
#include "settings/Units.h"

#include <cmath>
#include <limits>

namespace bextor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for a text that a number could still grow from: blanks around, an optional sign,
// digits with at most one decimal mark, and an exponent that lacks its digits, or nothing
// at all after the sign or decimal mark.
bool IsStartOfNumber(std::string_view text) {
  // Blanks alone count as an unfinished number, so an emptied field reads as Incomplete and not as
  // an error.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return true;
  const auto last = text.find_last_not_of(" \t");
  std::string_view body = text.substr(first, last - first + 1);
  std::size_t i = 0;
  if (body[i] == '+' || body[i] == '-') ++i;
  bool digits = false, mark = false;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (IsDigit(c)) {
      digits = true;
    } else if ((c == '.' || c == ',') && !mark) {
      mark = true;
    } else {
      break;
    }
  }
  // When the text ends after the mantissa, a digit makes it complete ("3", "12,"), so this returns
  // false and the parser reads it.
  if (i == body.size()) return !digits;  // "", "-", ".", "-,": no digit typed yet
  // Trace "2.5E-": the loop stops at 'E' with digits set, the sign is skipped and the end is
  // reached, so the result is true. "1x" stops at 'x' and gives false.
  if (!digits || (body[i] != 'e' && body[i] != 'E')) return false;
  ++i;
  if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
  return i == body.size();  // "1e", "2.5E-": the exponent's digits are still to come
}

bool InRange(double value, TValueRange range) {
  const double magnitude = std::fabs(value);
  // Zero passes the magnitude test. A value of 5e-10, by contrast, fails even for Any.
  if (magnitude != 0.0 && (magnitude < kSmallestEditedMagnitude || magnitude > kLargestEditedMagnitude)) return false;
  switch (range) {
    case TValueRange::Any: return true;
    case TValueRange::NonNegative: return value >= 0.0;
    case TValueRange::Positive: return value > 0.0;
  }
  return false;
}

}  // namespace

TFieldText ReadFieldText(std::string_view text, int kind, int unit_index, TValueRange range) {
  // Tested before parsing, so "-" or "1e" is not reported as no number while it is being typed.
  if (IsStartOfNumber(text)) return {TFieldTextState::Incomplete, 0.0};
  const auto display = ParseDecimal(text);
  if (!display) return {TFieldTextState::NotANumber, 0.0};
  const double value = FromDisplay(kind, unit_index, *display);
  // The unit conversion can overflow to infinity, which counts as no number.
  if (!std::isfinite(value)) return {TFieldTextState::NotANumber, 0.0};
  return {InRange(value, range) ? TFieldTextState::Number : TFieldTextState::OutOfRange, value};
}

std::string FieldTextMessage(const TFieldText& read, std::string_view caption, TValueRange range) {
  const std::string name(caption);
  if (read.State == TFieldTextState::NotANumber) return name + ": Can't convert floating point number";
  if (read.State != TFieldTextState::OutOfRange) return {};
  // The sign tests come first: -5 in a Positive field gets "greater than 0". Otherwise the
  // magnitude decides, so 2e9 is too large and 5e-10 too small.
  if (range == TValueRange::Positive && read.Value <= 0.0) return name + ": the value must be greater than 0";
  if (range == TValueRange::NonNegative && read.Value < 0.0) return name + ": the value must not be negative";
  return name + (std::fabs(read.Value) > kLargestEditedMagnitude ? ": the value is too large" : ": the value is too small");
}

std::optional<std::string> SlideText(std::string_view text, int kind, int unit_index, bool up) {
  double value = 0.0;  // a blank text is 0, in any unit
  if (text.find_first_not_of(" \t") != std::string_view::npos) {
    const auto display = ParseDecimal(text);
    if (!display) return std::nullopt;
    value = FromDisplay(kind, unit_index, *display);
  }
  // The ratio works on the base value. For example, 20 °C is 293.15 K, and sliding up gives
  // 307.8075 K, about 34.66 °C. A value of 0 stays 0.
  const double slid = up ? value * 1.05 : value / 1.05;
  // Checked in the shown unit, because Val2Str prints the result there.
  if (!std::isfinite(ToDisplay(kind, unit_index, slid))) return std::nullopt;
  return Val2Str(kind, unit_index, slid);
}

int CountOrOne(std::string_view text) {
  const auto count = ParseInteger(text);
  // The upper bound keeps the cast within int. "0" and "-3" both give 1.
  return count && *count >= 1 && *count <= std::numeric_limits<int>::max() ? static_cast<int>(*count) : 1;
}

// A NaN fails the comparison and so becomes minimum.
double ClampToMinimum(double value, double minimum) { return value >= minimum ? value : minimum; }

double ValueEditorStep(double value, int last_y, int y, double minimum) {
  // Screen y grows downward, so last_y - y is positive when moving up. Moving from y 100 to 97
  // adds 0.3.
  return ClampToMinimum(value + (last_y - y) * 0.1, minimum);
}

}  // namespace bextor
