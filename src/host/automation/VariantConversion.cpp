/*
 * Translates automation variants into the program's values and back. valueFromVariant picks a
 * conversion by the type tag and sends currency and decimals through parseDecimal, dates through
 * dateFromAutomation and texts through textFromBstr; variantFromValue goes the other way.
 * boolFromVariant and int32FromVariant take their own type directly and let valueFromVariant read
 * the rest, accepting numbers only. Input that cannot be converted ends in a host::Fault, a failed
 * BSTR allocation in std::bad_alloc.
 */
#include "host/automation/VariantConversion.h"

#include "host/Fault.h"
#include "host/automation/Utf16Text.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace automation {

namespace {

using namespace std::chrono;

// The day that an automation date counts from, and the days it can hold (the years 100 to 9999).
constexpr local_days DateZero{year{1899} / December / 30};
// Both limits are whole days and are compared with the day without its time, so 18:00 on the first
// day, -657434.75, is still in range.
constexpr double FirstDay = -657434.0;
constexpr double LastDay = 2958465.0;
constexpr double SecondsPerDay = 86400.0;

[[noreturn]] void throwTypeMismatch()
{
    throw host::Fault(host::Fault::TypeMismatch, "Type mismatch");
}

[[noreturn]] void throwDateOverflow()
{
    throw host::Fault(host::Fault::Overflow,
                      "Overflow: a date outside the years 100 to 9999 that automation dates hold");
}

// The nearest double to a decimal figure: the text form is read back correctly rounded, so a value
// is rounded once at most, whatever its size.
double parseDecimal(std::string_view digits, unsigned scale, bool negative)
{
    std::string text = negative ? "-" : "";
    // Puts the point `scale` digits from the right and pads with zeros when there are too few:
    // "12345" at scale 4 becomes 1.2345, "5" becomes 0.0005.
    if (digits.size() <= scale)
        text += "0." + std::string(scale - digits.size(), '0') + std::string(digits);
    else if (scale == 0)
        text += digits;
    else
        text += std::string(digits.substr(0, digits.size() - scale)) + "." +
                std::string(digits.substr(digits.size() - scale));
    double number = 0;
    // from_chars ignores the locale, so the point is read as one under every regional setting.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Currency: a 64-bit integer count of ten-thousandths.
double numberFromCurrency(CY currency)
{
    const std::int64_t scaled = currency.int64;
    // The magnitude as unsigned, so that the smallest value has one too.
    const std::uint64_t magnitude =
        scaled < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(scaled)
                   : static_cast<std::uint64_t>(scaled);
    // Ten-thousandths mean scale 4: a count of -25000 is read from the text "-2.5000".
    return parseDecimal(std::to_string(magnitude), 4, scaled < 0);
}

// The decimal digits of the 96-bit integer hi:lo.
std::string digitsOf96(std::uint32_t hi, std::uint64_t lo)
{
    // Most significant limb first, because the long division below carries each remainder down
    // into the next limb.
    std::array<std::uint32_t, 3> limbs{hi, static_cast<std::uint32_t>(lo >> 32),
                                       static_cast<std::uint32_t>(lo)};
    std::string reversed;
    while (limbs[0] != 0 || limbs[1] != 0 || limbs[2] != 0) {
        std::uint64_t remainder = 0;
        for (std::uint32_t& limb : limbs) {
            // The carried remainder is below 10, so `current` stays under 10 * 2^32 and the
            // quotient fits the limb again. For the limbs 0, 1, 0 (4294967296) the first pass
            // leaves 0, 0, 429496729 and yields the digit 6.
            const std::uint64_t current = (remainder << 32) | limb;
            limb = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        reversed += static_cast<char>('0' + remainder);
    }
    // Zero never enters the loop, so it has collected no digit by now.
    if (reversed.empty())
        return "0";
    return std::string(reversed.rbegin(), reversed.rend());
}

// Decimal: a 96-bit integer, a sign and a power of ten from 0 to 28 that divides it.
double numberFromDecimal(const DECIMAL& decimal)
{
    constexpr unsigned MaxScale = 28;
    // Checked before the digits are built, as the scale decides how many zeros parseDecimal pads
    // with.
    if (decimal.scale > MaxScale)
        throwTypeMismatch();
    return parseDecimal(digitsOf96(decimal.Hi32, decimal.Lo64), decimal.scale,
                        (decimal.sign & DECIMAL_NEG) != 0);
}

DATE automationFromDate(host::LocalDateTime date)
{
    // Counted in days first, so that no extreme date can overflow a count of seconds.
    const days wholeDays = floor<days>(date) - DateZero;
    const auto day = static_cast<double>(wholeDays.count());
    if (!(day >= FirstDay && day <= LastDay))
        throwDateOverflow();
    const seconds timeOfDay = date - floor<days>(date);
    const double fraction = static_cast<double>(timeOfDay.count()) / SecondsPerDay;
    // The time is added away from zero: 06:00 on 1899-12-29 is day -1 with fraction 0.25 and
    // becomes -1.25, which dateFromAutomation splits into the same two parts again.
    return wholeDays.count() < 0 ? day - fraction : day + fraction;
}

double numberFromBool(VARIANT_BOOL value)
{
    return value == VARIANT_FALSE ? 0.0 : -1.0;
}

} // namespace

host::LocalDateTime dateFromAutomation(DATE date)
{
    // Truncated, not floored: -1.25 means day -1, not day -2.
    const double wholeDays = std::trunc(date);
    // A negated range test also refuses NaN, for which both comparisons are false, before the
    // integer cast below.
    if (!(wholeDays >= FirstDay && wholeDays <= LastDay))
        throwDateOverflow();
    // Before the zero day the fraction is still the time after that day's midnight.
    const double fraction = std::fabs(date - wholeDays);
    // Rounding can reach a full 86400 seconds: 2.999999 gives about 86399.91, hence 86400, and the
    // sum below lands on midnight of day 3.
    const auto timeOfDay = static_cast<std::int64_t>(std::nearbyint(fraction * SecondsPerDay));
    return DateZero + std::chrono::days{static_cast<std::int64_t>(wholeDays)}
           + std::chrono::seconds{timeOfDay};
}

host::Value valueFromVariant(const VARIANT& variant)
{
    // The whole tag is compared, so a type combined with VT_BYREF or VT_ARRAY matches no case and
    // ends as a type mismatch.
    switch (variant.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_BSTR:
        return host::Value::fromText(textFromBstr(variant.bstrVal));
    case VT_I1:
        return host::Value::fromNumber(variant.cVal);
    case VT_UI1:
        return host::Value::fromNumber(variant.bVal);
    case VT_I2:
        return host::Value::fromNumber(variant.iVal);
    case VT_UI2:
        return host::Value::fromNumber(variant.uiVal);
    case VT_I4:
        return host::Value::fromNumber(variant.lVal);
    case VT_UI4:
        return host::Value::fromNumber(variant.ulVal);
    case VT_INT:
        return host::Value::fromNumber(variant.intVal);
    case VT_UINT:
        return host::Value::fromNumber(variant.uintVal);
    case VT_I8:
        // Beyond 2^53 not every integer has an exact double; the cast is the one rounding.
        return host::Value::fromNumber(static_cast<double>(variant.llVal));
    case VT_UI8:
        return host::Value::fromNumber(static_cast<double>(variant.ullVal));
    case VT_R4:
        return host::Value::fromNumber(variant.fltVal);
    case VT_R8:
        return host::Value::fromNumber(variant.dblVal);
    case VT_CY:
        return host::Value::fromNumber(numberFromCurrency(variant.cyVal));
    case VT_DECIMAL:
        return host::Value::fromNumber(numberFromDecimal(variant.decVal));
    case VT_BOOL:
        return host::Value::fromNumber(numberFromBool(variant.boolVal));
    case VT_DATE:
        return host::Value::fromDate(dateFromAutomation(variant.date));
    default:
        throwTypeMismatch();
    }
}

Variant variantFromValue(const host::Value& value)
{
    switch (value.kind()) {
    case host::Value::Kind::Empty:
        return {};
    case host::Value::Kind::Text:
        return textVariant(value.text());
    case host::Value::Kind::Number: {
        Variant number;
        number.get().vt = VT_R8;
        number.get().dblVal = value.number();
        return number;
    }
    case host::Value::Kind::Date: {
        Variant date;
        date.get().date = automationFromDate(value.date());
        date.get().vt = VT_DATE;
        return date;
    }
    }
    // Reached only by a kind that none of the cases above names.
    throwTypeMismatch();
}

std::string variantTypeName(VARTYPE type)
{
    static constexpr std::pair<VARTYPE, const char*> Names[] = {
        {VT_EMPTY, "VT_EMPTY"}, {VT_NULL, "VT_NULL"},       {VT_I2, "VT_I2"},
        {VT_I4, "VT_I4"},       {VT_R4, "VT_R4"},           {VT_R8, "VT_R8"},
        {VT_CY, "VT_CY"},       {VT_DATE, "VT_DATE"},       {VT_BSTR, "VT_BSTR"},
        {VT_DISPATCH, "VT_DISPATCH"}, {VT_ERROR, "VT_ERROR"}, {VT_BOOL, "VT_BOOL"},
        {VT_VARIANT, "VT_VARIANT"}, {VT_UNKNOWN, "VT_UNKNOWN"}, {VT_DECIMAL, "VT_DECIMAL"},
        {VT_I1, "VT_I1"},       {VT_UI1, "VT_UI1"},         {VT_UI2, "VT_UI2"},
        {VT_UI4, "VT_UI4"},     {VT_I8, "VT_I8"},           {VT_UI8, "VT_UI8"},
        {VT_INT, "VT_INT"},     {VT_UINT, "VT_UINT"},
    };
    // The mask drops the array and reference flags, which are appended again below: VT_ARRAY |
    // VT_UI1 gives "VT_UI1 | VT_ARRAY".
    const VARTYPE base = type & VT_TYPEMASK;
    std::string name = "VT_" + std::to_string(base);
    for (const auto& [known, knownName] : Names) {
        if (known == base)
            name = knownName;
    }
    if (type & VT_ARRAY)
        name += " | VT_ARRAY";
    if (type & VT_BYREF)
        name += " | VT_BYREF";
    return name;
}

Variant textVariant(std::string_view text)
{
    Variant variant;
    // The text goes in before the tag: if bstrFromText throws, the variant is still VT_EMPTY and
    // its destructor does not try to free an unset pointer.
    variant.get().bstrVal = bstrFromText(text);
    variant.get().vt = VT_BSTR;
    return variant;
}

Variant int16Variant(std::int16_t number)
{
    Variant variant;
    variant.get().vt = VT_I2;
    variant.get().iVal = number;
    return variant;
}

Variant boolVariant(bool value)
{
    Variant variant;
    variant.get().vt = VT_BOOL;
    variant.get().boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

std::string textFromBstr(BSTR text)
{
    // A null BSTR is the empty text.
    const std::wstring_view utf16(text ? text : L"", text ? SysStringLen(text) : 0);
    std::optional<std::string> utf8 = toUtf8(utf16);
    if (!utf8) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Automation error: the host gave a text that is not valid UTF-16");
    }
    return std::move(*utf8);
}

BSTR bstrFromText(std::string_view text)
{
    const std::wstring utf16 = toUtf16(text);
    // Allocated by length, not up to a terminator, so embedded NULs survive. An empty text gives a
    // zero-length BSTR and not null, so null means that the allocation failed.
    BSTR bstr = SysAllocStringLen(utf16.data(), static_cast<UINT>(utf16.size()));
    if (!bstr)
        throw std::bad_alloc();
    return bstr;
}

bool boolFromVariant(const VARIANT& variant)
{
    // Any stored value but 0 counts as true, not just VARIANT_TRUE.
    if (variant.vt == VT_BOOL)
        return variant.boolVal != VARIANT_FALSE;
    const host::Value value = valueFromVariant(variant);
    // Empty, text and date values stop here: even the text "1" is not read as true.
    if (value.kind() != host::Value::Kind::Number)
        throwTypeMismatch();
    return value.number() != 0;
}

std::int32_t int32FromVariant(const VARIANT& variant)
{
    if (variant.vt == VT_I4)
        return variant.lVal;
    const host::Value value = valueFromVariant(variant);
    if (value.kind() != host::Value::Kind::Number)
        throwTypeMismatch();
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double whole = std::nearbyint(value.number());
    // Tested after rounding, so 2147483647.4 still passes, and before the cast, which is undefined
    // for a double out of range. NaN fails the test too.
    if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
          whole <= std::numeric_limits<std::int32_t>::max()))
        throw host::Fault(host::Fault::Overflow, "Overflow");
    return static_cast<std::int32_t>(whole);
}

} // namespace automation
