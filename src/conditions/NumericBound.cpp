#include "conditions/NumericBound.h"

#include "host/QuotedText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace conditions {

namespace {

// Every whole number below 10^15 is a double.
constexpr std::size_t DigitsExactAsDouble = 15;

// Negative, zero or positive as the whole number `a` is below, at or above `b` (both without
// leading zeros).
int compareDigits(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

NumericBound NumericBound::fromDigits(std::string_view digits)
{
    for (const char c : digits) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("a bound holds digits only: " + host::quoted(digits));
    }
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string_view::npos)
        return NumericBound("0");
    return NumericBound(std::string(digits.substr(firstSignificant)));
}

NumericBound::NumericBound(std::string digits) : m_digits(std::move(digits))
{
    if (m_digits.size() <= DigitsExactAsDouble) {
        m_exactAsDouble = true;
        std::from_chars(m_digits.data(), m_digits.data() + m_digits.size(), m_asDouble);
    }
}

int NumericBound::compare(double value) const
{
    if (m_exactAsDouble)
        return value < m_asDouble ? -1 : value > m_asDouble ? 1 : 0;
    return compareExactly(value);
}

int NumericBound::compare(const NumericBound& other) const
{
    return compareDigits(m_digits, other.m_digits);
}

// The whole part of `value` written out in full, compared digit by digit; on a tie the fraction
// decides.
int NumericBound::compareExactly(double value) const
{
    if (value < 0)
        return -1;
    if (std::isinf(value))
        return 1;
    const double whole = std::floor(value);
    // A finite double has at most 309 digits before the point.
    char buffer[std::numeric_limits<double>::max_exponent10 + 2];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    const int order = compareDigits(std::string_view(buffer, written.ptr), m_digits);
    if (order != 0)
        return order;
    return value > whole ? 1 : 0;
}

} // namespace conditions
