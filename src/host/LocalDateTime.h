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

// "yyyy-mm-dd" at midnight, "yyyy-mm-dd hh:mm:ss" otherwise.
std::string formatDateTime(LocalDateTime value);

// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss". Gives nothing for any other
// shape and for a date or time that does not exist (2024-02-30, 24:00).
std::optional<LocalDateTime> parseDateTime(std::string_view text);

} // namespace host
