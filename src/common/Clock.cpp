/*
 * Supplies the core's clock as a day-count double and formats such moments through the system
 * locale. An optional fixed moment, set by SetFixedNow, overrides the system clock for Now and
 * therefore also for Today.
 */
#include "Clock.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace bextor {
namespace {

std::optional<TDateTime> fixed_now;

constexpr double kMillisecondsPerDay = 86400000.0;

// The calendar day of a moment; none for no date (0 or less) or one past the year 9999.
std::optional<QDate> DateOf(TDateTime moment) {
  // The negated comparison also rejects NaN, which fails every ordered comparison.
  if (!(moment > 0.0) || !std::isfinite(moment) || moment > 2958466.0) return std::nullopt;
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(moment)));
}

}  // namespace

TDateTime Now() {
  if (fixed_now) return *fixed_now;
  const QDateTime now = QDateTime::currentDateTime();
  const QDate epoch(1899, 12, 30);
  // Whole days come from the calendar date, so a daylight-saving shift never changes the day
  // count; for example, 1900-01-01 12:00 gives 2 + 0.5 = 2.5.
  const double days = static_cast<double>(epoch.daysTo(now.date()));
  return days + now.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

TDateTime Today() { return std::floor(Now()); }

void SetFixedNow(std::optional<TDateTime> moment) { fixed_now = moment; }

std::string DateTimeText(TDateTime moment) {
  const std::optional<QDate> date = DateOf(moment);
  if (!date) return {};
  const double days = std::floor(moment);
  // The fraction is rounded to whole milliseconds; for example, a fraction of 0.25 gives 21600000
  // ms, which is 06:00.
  const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::lround((moment - days) * kMillisecondsPerDay)));
  return QLocale::system().toString(QDateTime(*date, time), QLocale::ShortFormat).toStdString();
}

std::string DateText(TDateTime moment) {
  const std::optional<QDate> date = DateOf(moment);
  return date ? QLocale::system().toString(*date, QLocale::ShortFormat).toStdString() : std::string();
}

}  // namespace bextor
