#pragma once

#include "host/Value.h"
#include "host/automation/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace automation {

// What the host's automation values mean to the program, and back.
//
// Texts: BSTR (UTF-16, counted, so embedded NULs are kept) and UTF-8 without loss. Numbers: every
// integer kind, the two floating kinds, currency, decimal and booleans (True is -1), as the nearest
// double: exact whenever a double can hold the value, rounded once otherwise. Dates: days since
// 1899-12-30 with the time as the fraction; before that day the whole part counts the days back
// and the fraction still runs forward from midnight; rounded to the second, no time zones. Empty
// and null read as the empty value. Anything else (objects, arrays, errors, references) is a
// type-mismatch fault.
host::Value valueFromVariant(const VARIANT& variant);
// Empty, BSTR, R8 or DATE.
Variant variantFromValue(const host::Value& value);

// The automation type of `variant` as automation names it: "VT_BSTR", "VT_CY", "VT_R8 | VT_BYREF";
// a type without a name as its number ("VT_73").
std::string variantTypeName(VARTYPE type);

// An automation date as a local date and time, as valueFromVariant reads it.
host::LocalDateTime dateFromAutomation(DATE date);

Variant textVariant(std::string_view text);
Variant int16Variant(std::int16_t number);
Variant boolVariant(bool value);

// A text from the host; one that is not valid UTF-16 is fault 440.
std::string textFromBstr(BSTR text);
// A fresh BSTR that the caller frees.
BSTR bstrFromText(std::string_view text);

// A result the program reads as a boolean or a count: True is any number but 0; a count is a
// number rounded to the nearest whole one (ties to even) within 32 bits, else an overflow fault.
// Another kind is a type mismatch.
bool boolFromVariant(const VARIANT& variant);
std::int32_t int32FromVariant(const VARIANT& variant);

} // namespace automation
