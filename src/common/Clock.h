#pragma once
// "Now" for the whole core, as a date-time double: days since 1899-12-30 in local time,
// the fraction being the time of day. Tests fix it to make dates repeatable.

#include <optional>
#include <string>

namespace bextor {

using TDateTime = double;

TDateTime Now();
// Today at midnight.
TDateTime Today();
// Fixes Now() to the given moment; std::nullopt returns to the system clock.
void SetFixedNow(std::optional<TDateTime> moment);
// The moment as the system writes a date and time (short format); empty for no date (0 or
// less) or one the calendar cannot show.
std::string DateTimeText(TDateTime moment);
// The date alone, in the system's short date format; empty as for DateTimeText.
std::string DateText(TDateTime moment);

}  // namespace bextor
