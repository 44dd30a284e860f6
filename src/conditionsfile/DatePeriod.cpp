#include "conditionsfile/DatePeriod.h"

#include <algorithm>

namespace conditionsfile {

std::optional<DatePeriod> DatePeriod::parse(std::string_view name)
{
    // Names holds, for months, quarters and years in turn: this, last, next.
    const auto found = std::find(Names.begin(), Names.end(), name);
    if (found == Names.end())
        return std::nullopt;
    const auto index = std::size_t(found - Names.begin());
    constexpr std::array<int, 3> Steps{0, -1, 1};
    constexpr std::array<Unit, 3> Units{Unit::Month, Unit::Quarter, Unit::Year};
    return DatePeriod(Units[index / 3], Steps[index % 3]);
}

DayRange DatePeriod::resolve(std::chrono::local_days today) const
{
    using namespace std::chrono;
    const year_month_day day{today};
    const int monthsLong = m_unit == Unit::Month ? 1 : m_unit == Unit::Quarter ? 3 : 12;
    // The first month of the period that holds today: the month itself, the first month of its
    // quarter, or January.
    const unsigned monthOfDay = unsigned(day.month());
    const unsigned firstMonth = (monthOfDay - 1) / unsigned(monthsLong) * unsigned(monthsLong) + 1;
    const year_month start = day.year() / month{firstMonth} + months{m_step * monthsLong};
    const year_month end = start + months{monthsLong - 1};
    return {local_days{start / 1}, local_days{end / last}};
}

} // namespace conditionsfile
