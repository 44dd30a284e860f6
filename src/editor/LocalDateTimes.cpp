/*
 * Converts by calendar and clock fields, not by instants, so no time zone shifts the value;
 * fractions of a second are dropped.
 */
#include "editor/LocalDateTimes.h"

#include <chrono>

namespace editor {

host::LocalDateTime toLocalDateTime(const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    return host::makeDateTime(date.year(), static_cast<unsigned>(date.month()),
                              static_cast<unsigned>(date.day()), time.hour(), time.minute(),
                              time.second());
}

QDateTime toQDateTime(host::LocalDateTime value)
{
    using namespace std::chrono;
    // floor rounds down even before 1970, keeping the time of day non-negative: one hour before
    // the epoch gives December 31 and 23:00.
    const auto day = floor<days>(value);
    const year_month_day date{day};
    const hh_mm_ss time{value - day};
    return {QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))),
            QTime(int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()))};
}

} // namespace editor
