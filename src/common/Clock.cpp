#include "Clock.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace bextor {
namespace {

std::optional<TDateTime> fixed_now;

constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace

TDateTime Now() {
  if (fixed_now) return *fixed_now;
  const QDateTime now = QDateTime::currentDateTime();
  const QDate epoch(1899, 12, 30);
  const double days = static_cast<double>(epoch.daysTo(now.date()));
  return days + now.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

TDateTime Today() { return std::floor(Now()); }

void SetFixedNow(std::optional<TDateTime> moment) { fixed_now = moment; }

std::string DateTimeText(TDateTime moment) {
  if (!(moment > 0.0) || !std::isfinite(moment) || moment > 2958466.0) return {};  // none, or past 9999
  const double days = std::floor(moment);
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::lround((moment - days) * kMillisecondsPerDay)));
  return QLocale::system().toString(QDateTime(date, time), QLocale::ShortFormat).toStdString();
}

}  // namespace bextor
