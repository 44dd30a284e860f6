#pragma once

#include <string>
#include <string_view>

namespace conditions {

// A bound of a numeric condition: a whole number written in decimal digits, of any length, that
// compares exactly with a field value. Long bounds are not rounded to the nearest double, so
// 9007199254740993 does not take 9007199254740992.
class NumericBound {
public:
    // Digits 0 to 9 only, leading zeros allowed ("0010" is 10); "" is 0. Anything else is no
    // bound the condition editor could have stored: std::invalid_argument.
    static NumericBound fromDigits(std::string_view digits);

    // Negative, zero or positive as `value` is below, at or above the bound. `value` is no NaN.
    int compare(double value) const;
    // Negative, zero or positive as this bound is below, at or above `other`.
    int compare(const NumericBound& other) const;

private:
    explicit NumericBound(std::string digits);
    int compareExactly(double value) const;

    std::string m_digits;
    // Up to 15 digits a double holds the bound exactly, and the comparison is a plain one.
    bool m_exactAsDouble = false;
    double m_asDouble = 0;
};

} // namespace conditions
