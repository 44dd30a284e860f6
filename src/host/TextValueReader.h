#pragma once

#include "host/LocalDateTime.h"

#include <optional>
#include <string_view>

namespace host {

// How a host's texts read as numbers and dates. A field that holds numbers or dates may come over
// as text (many automation hosts hand every field over so, in the user's own formats); the engine
// asks the table that gave the text how to read it, so that the rules of the platform stay in the
// host layer.
class TextValueReader {
public:
    virtual ~TextValueReader() = default;

    // The number that `text` stands for; nothing for a text that is no number.
    virtual std::optional<double> number(std::string_view text) const = 0;
    // The date (and time of day) that `text` stands for; nothing for a text that is no date.
    virtual std::optional<LocalDateTime> date(std::string_view text) const = 0;

    // The rules of the stand-in hosts, the same everywhere: a number is a text that reads wholly
    // as a decimal number in the C locale ("1234.5", "-3", "1e3"), a date is written as
    // parseDateTime reads it ("2024-12-31", with an optional time of day).
    static const TextValueReader& plain();

protected:
    TextValueReader() = default;
    TextValueReader(const TextValueReader&) = default;
    TextValueReader& operator=(const TextValueReader&) = default;
};

} // namespace host
