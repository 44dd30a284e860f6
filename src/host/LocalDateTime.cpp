/*
 * Converts between local date-times and their fixed-width text form. Both directions work on a
 * count of whole seconds, split at midnight into a calendar day and a time of day. Formatting
 * throws a fault for a date that the four-digit year cannot hold, while parsing reports bad text
 * by returning nothing.
 */
#include "host/LocalDateTime.h"

#include "host/Fault.h"

#include <charconv>
#include <cstdio>

namespace host {

namespace {

// Reads exactly `width` decimal digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t width)
{
    // Too short a text gives nothing, so no character past the end is read.
    if (pos + width > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

LocalDateTime makeDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    using namespace std::chrono;
    // The day is not checked: 30 February 2024 would silently become 1 March 2024, which is why
    // the caller must pass an existing date.
    const local_days date{year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                         std::chrono::day{day}}};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

bool isInTextRange(LocalDateTime value)
{
    using namespace std::chrono;
    constexpr local_days first{year{0} / January / 1};
    // An exclusive end, so that the whole of 9999-12-31 up to 23:59:59 still counts as in range.
    constexpr local_days afterLast{year{10000} / January / 1};
    // Compared in days, so that no conversion of an extreme count of seconds can overflow.
    const local_days date = floor<days>(value);
    return date >= first && date < afterLast;
}

std::string formatDateTime(LocalDateTime value)
{
    using namespace std::chrono;
    if (!isInTextRange(value))
        throw Fault(Fault::Overflow, "Overflow: a date outside the years 0000 to 9999");
    // Rounds down, not towards zero: one second before 1970 belongs to 1969-12-31 and leaves
    // 23:59:59, where truncation would leave a negative time.
    const local_days date = floor<days>(value);
    const year_month_day ymd{date};
    const hh_mm_ss time{value - date};
    char buffer[32];
    if (time.to_duration() == seconds{0}) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()),
                      unsigned(ymd.month()), unsigned(ymd.day()));
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()),
                      unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                      int(time.minutes().count()), int(time.seconds().count()));
    }
    return buffer;
}

std::optional<LocalDateTime> parseDateTime(std::string_view text)
{
    using namespace std::chrono;
    // The three accepted shapes have 10, 16 and 19 characters; this check also makes the fixed
    // positions indexed below exist.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19)
        return std::nullopt;
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    if (!y || !m || !d || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const year_month_day ymd{year{*y}, month{unsigned(*m)}, day{unsigned(*d)}};
    // Digits alone do not make a date: 2023-02-29 gets this far and is turned down here.
    if (!ymd.ok())
        return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (text.size() >= 16) {
        const auto hh = digits(text, 11, 2);
        const auto mm = digits(text, 14, 2);
        if (text[10] != ' ' || text[13] != ':' || !hh || !mm || *hh > 23 || *mm > 59)
            return std::nullopt;
        h = *hh;
        mi = *mm;
    }
    if (text.size() == 19) {
        const auto ss = digits(text, 17, 2);
        if (text[16] != ':' || !ss || *ss > 59)
            return std::nullopt;
        s = *ss;
    }
    return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

} // namespace host
