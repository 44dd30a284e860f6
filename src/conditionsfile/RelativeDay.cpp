/*
 * Reads the texts that name a day by its distance from today, taking off the leading word, then
 * the sign, then the digits.
 */
#include "conditionsfile/RelativeDay.h"

namespace conditionsfile {

namespace {

constexpr std::string_view Today = "today";

} // namespace

bool RelativeDay::isRelativeForm(std::string_view text)
{
    return text.starts_with(Today);
}

std::optional<RelativeDay> RelativeDay::parse(std::string_view text)
{
    if (!isRelativeForm(text))
        return std::nullopt;
    text.remove_prefix(Today.size());
    if (text.empty())
        return RelativeDay(0);
    // The text is not empty here, so front() is valid. "today-7" gives -1 and then 7, an offset of
    // -7; "today7" has no sign and is refused.
    const int sign = text.front() == '+' ? 1 : text.front() == '-' ? -1 : 0;
    text.remove_prefix(1);
    if (sign == 0 || text.empty())
        return std::nullopt;
    int days = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        days = days * 10 + (c - '0');
        // Stopped at once, so that no count of digits can overflow.
        if (days > MostDays)
            return std::nullopt;
    }
    return RelativeDay(sign * days);
}

} // namespace conditionsfile
