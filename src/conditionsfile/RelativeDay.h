#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace conditionsfile {

// A day named by its distance from the day the conditions are read: "today", "today+N" or
// "today-N", N whole days. A scheduled lookup names its days this way, so that the same file
// keeps meaning "the coming week" week after week.
class RelativeDay {
public:
    // A hundred years either way: further than any plan a contact manager holds, and near enough
    // that a day named from any day of this era stays within the years a date is written in.
    static constexpr int MostDays = 36'500;

    // Whether `text` is written in the relative form at all (it starts with "today"): such a text
    // is a relative day or a mistake in that form, never a date.
    static bool isRelativeForm(std::string_view text);

    // The day `text` names; nothing unless it is "today", or "today+" or "today-" followed by
    // the digits of a number of days from 0 to MostDays.
    static std::optional<RelativeDay> parse(std::string_view text);

    // Days after today (before it when negative).
    int offset() const { return m_offset; }

    std::chrono::local_days resolve(std::chrono::local_days today) const
    {
        return today + std::chrono::days{m_offset};
    }

private:
    explicit RelativeDay(int offset) : m_offset(offset) {}

    int m_offset;
};

} // namespace conditionsfile
