#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

namespace conditionsfile {

// The first and last day of a stretch of days, both included.
struct DayRange {
    std::chrono::local_days first;
    std::chrono::local_days last;

    friend bool operator==(const DayRange&, const DayRange&) = default;
};

// One of the calendar periods a conditions file can name instead of two days: this, last or
// next month, quarter (January to March, April to June, July to September, October to December)
// or year, of the local calendar, taken around the day the conditions are read.
class DatePeriod {
public:
    // Every period's name: months, quarters and years, each this, last and next, in the order
    // they are listed to a user who misspelt one.
    static constexpr std::array<std::string_view, 9> Names{
        "this month",   "last month",   "next month",   "this quarter", "last quarter",
        "next quarter", "this year",    "last year",    "next year"};

    // The period named `name` (exactly one of Names); nothing for any other text.
    static std::optional<DatePeriod> parse(std::string_view name);

    // The period's days for a file read on `today`.
    DayRange resolve(std::chrono::local_days today) const;

private:
    enum class Unit { Month, Quarter, Year };

    DatePeriod(Unit unit, int step) : m_unit(unit), m_step(step) {}

    Unit m_unit;
    // -1 for the last period, 0 for this one, 1 for the next.
    int m_step;
};

} // namespace conditionsfile
