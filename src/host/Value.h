#pragma once

#include "host/LocalDateTime.h"

#include <string>
#include <variant>

namespace host {

// What a host table's Data returns for one field: an automation value that is empty, a text, a
// number or a date. An empty field reads as Empty and compares equal to the empty text.
class Value {
public:
    enum class Kind { Empty, Text, Number, Date };

    Value() = default;
    static Value fromText(std::string text);
    static Value fromNumber(double number);
    static Value fromDate(LocalDateTime date);

    Kind kind() const;
    // "empty", "text", "number" or "date".
    static const char* kindName(Kind kind);
    // True for the empty value and for the empty text.
    bool isEmpty() const;

    // Typed access; asking for the wrong kind is a type-mismatch fault.
    const std::string& text() const;
    double number() const;
    LocalDateTime date() const;

    // The value as the user would read it: "" when empty, the text itself, the shortest decimal
    // form of a number, a date as formatDateTime writes it. A number that is no finite figure and a
    // date outside the years 0000 to 9999 have no such form: an overflow fault.
    std::string toText() const;

    // Empty and "" are equal; otherwise kinds and contents must match.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, std::string, double, LocalDateTime> m_value;
};

} // namespace host
