#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// A calendar date with a time of day, read on the local wall clock. There are no time zones
// anywhere: the host stores what the user typed, and the program compares what it reads.
using LocalDateTime = std::chrono::local_seconds;

// Builds a date and time; the caller guarantees that the date exists.
LocalDateTime makeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                           int second = 0);

// The dates that the text form can show and read back: the years 0000 to 9999. A date read from
// a file made elsewhere can be anything the storage holds, far outside the calendar's years.
bool isInTextRange(LocalDateTime value);

// "yyyy-mm-dd" at midnight, "yyyy-mm-dd hh:mm:ss" otherwise. A date outside isInTextRange() is an
// overflow fault.
std::string formatDateTime(LocalDateTime value);

// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss". Gives nothing for any other
// shape and for a date or time that does not exist (2024-02-30, 24:00).
std::optional<LocalDateTime> parseDateTime(std::string_view text);

} // namespace host
