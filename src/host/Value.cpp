/*
 * Holds one field value as nothing, a text, a number or a date. The factories choose the kind, and
 * the typed getters demand exactly that kind, throwing a type mismatch instead of converting. Only
 * toText crosses kinds, and an empty text counts as no value in isEmpty and in comparisons.
 */
#include "host/Value.h"

#include "host/Fault.h"

#include <charconv>
#include <cmath>

namespace host {

Value Value::fromText(std::string text)
{
    Value v;
    v.m_value = std::move(text);
    return v;
}

Value Value::fromNumber(double number)
{
    Value v;
    v.m_value = number;
    return v;
}

Value Value::fromDate(LocalDateTime date)
{
    Value v;
    v.m_value = date;
    return v;
}

Value::Kind Value::kind() const
{
    // Valid only while the enumerators of Kind stand in the same order as the alternatives of the
    // variant.
    return static_cast<Kind>(m_value.index());
}

const char* Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Empty:
        return "empty";
    case Kind::Text:
        return "text";
    case Kind::Number:
        return "number";
    case Kind::Date:
        return "date";
    }
    return "unknown";
}

bool Value::isEmpty() const
{
    if (std::holds_alternative<std::monostate>(m_value))
        return true;
    const auto* text = std::get_if<std::string>(&m_value);
    return text && text->empty();
}

const std::string& Value::text() const
{
    if (const auto* text = std::get_if<std::string>(&m_value))
        return *text;
    throw Fault(Fault::TypeMismatch, "Type mismatch");
}

double Value::number() const
{
    if (const auto* number = std::get_if<double>(&m_value))
        return *number;
    throw Fault(Fault::TypeMismatch, "Type mismatch");
}

LocalDateTime Value::date() const
{
    if (const auto* date = std::get_if<LocalDateTime>(&m_value))
        return *date;
    throw Fault(Fault::TypeMismatch, "Type mismatch");
}

std::string Value::toText() const
{
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return std::get<std::string>(m_value);
    case Kind::Number: {
        // Without this check, to_chars would write "inf" or "nan" as if it were a number.
        if (!std::isfinite(std::get<double>(m_value)))
            throw Fault(Fault::Overflow, "Overflow: a number that is not finite");
        char buffer[32];
        // Gives the shortest text that reads back as the same double, whatever the locale: 1234.5
        // becomes "1234.5". The result is not null-terminated, so its end pointer sets the length.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(m_value));
        return std::string(buffer, result.ptr);
    }
    case Kind::Date:
        return formatDateTime(std::get<LocalDateTime>(m_value));
    }
    return {};
}

bool operator==(const Value& a, const Value& b)
{
    // An empty text equals a value never set, although their kinds differ.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    // Otherwise the kinds must match too: the text "5" does not equal the number 5.
    return a.m_value == b.m_value;
}

} // namespace host
