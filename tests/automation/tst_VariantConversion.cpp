/*
 * Checks the conversions between OLE variants and the program's host::Value, and the helpers that
 * make or read booleans and integers. Most suites pair a table of cases with one parameterized
 * body. Texts and dates run through the same table in both directions, while the other tables
 * cover reading or refusal in one direction. Cases that start from a variant store a function, so
 * the variant is built when the test runs and lives through the conversion. Refusals are told
 * apart by the fault number they raise.
 */
#include "host/Fault.h"
#include "host/automation/VariantConversion.h"

#include "CaseName.h"
#include "HostFaultExpectation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>

using automation::Variant;
using host::Value;

namespace host {
// Lives in namespace host so that GoogleTest finds it for Value. A value without a text form makes
// toText throw, and the catch keeps that from ending the test while a failure is being printed.
void PrintTo(const Value& value, std::ostream* out)
{
    try {
        *out << "kind " << static_cast<int>(value.kind()) << " \"" << value.toText() << '"';
    } catch (const Fault&) {
        *out << "kind " << static_cast<int>(value.kind()) << " (no text form)";
    }
}
} // namespace host

namespace {

// A variant of one kind, made fresh for each use.
#define KIND(type, field, value)                                                                   \
    [] {                                                                                           \
        Variant variant;                                                                           \
        variant.get().field = value;                                                               \
        variant.get().vt = type;                                                                   \
        return variant;                                                                            \
    }

// The length is passed on explicitly, so embedded NULs and unpaired surrogates reach the BSTR
// unchanged. An empty view gives a BSTR of length zero, which differs from the null BSTR in the
// "nullText" case.
Variant textOf(std::wstring_view utf16)
{
    Variant variant;
    variant.get().bstrVal = SysAllocStringLen(utf16.data(), static_cast<UINT>(utf16.size()));
    variant.get().vt = VT_BSTR;
    return variant;
}

// Takes the raw integer, so the extremes LLONG_MIN and LLONG_MAX go in without passing through a
// double.
Variant currencyOf(std::int64_t tenThousandths)
{
    Variant variant;
    variant.get().cyVal.int64 = tenThousandths;
    variant.get().vt = VT_CY;
    return variant;
}

// The value is (hi * 2^64 + lo) / 10^scale with the sign apart: hi 0, lo 1, scale 28 and negative
// give -1e-28. The scale is not checked here, because a refusal case needs 29, one more than a
// DECIMAL allows.
Variant decimalOf(std::uint32_t hi, std::uint64_t lo, BYTE scale, bool negative)
{
    Variant variant;
    variant.get().decVal.Hi32 = hi;
    variant.get().decVal.Lo64 = lo;
    variant.get().decVal.scale = scale;
    variant.get().decVal.sign = negative ? DECIMAL_NEG : 0;
    variant.get().vt = VT_DECIMAL; // after decVal: the two share their first bytes
    return variant;
}

// Gives midnight when no time is passed. Years outside automation's range of 100 to 9999 are let
// through, since the refusal cases need 99 and 10000.
host::LocalDateTime at(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                       int second = 0)
{
    return host::makeDateTime(year, month, day, hour, minute, second);
}

// Both checks are non-fatal, so a wrong kind and a wrong content are reported together.
void expectSame(const Value& actual, const Value& expected)
{
    EXPECT_EQ(actual.kind(), expected.kind());
    EXPECT_EQ(actual, expected);
}

// ---- Values read from the host -----------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::function<Variant()> variant;
    // Numeric kinds all arrive as one number kind held in a double. 9007199254740991 is 2^53 - 1
    // and still exact, while LLONG_MAX becomes 2^63, the nearest double.
    Value expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadingValues : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingValues, giveTheValueTheProgramReads)
{
    const Variant variant = GetParam().variant();
    expectSame(automation::valueFromVariant(variant.get()), GetParam().expected);
}

// VT_NULL reads as no value, but a null BSTR reads as empty text. A nonzero VT_BOOL reads as -1,
// even when it holds 1. Dates round to the nearest second after the split into day and time:
// 45351.5 is noon on 2024-02-29, 0.4 s more stays at 12:00:00 and 0.6 s more gives 12:00:01. For
// -1.9999999999 the day is 1899-12-29 and the fraction runs forward almost to midnight, so
// rounding carries it to 1899-12-30, not back to the 28th.
const ReadCase readCases[] = {
    {"empty", [] { return Variant(); }, Value()},
    {"null", KIND(VT_NULL, lVal, 0), Value()},
    {"nullText", KIND(VT_BSTR, bstrVal, nullptr), Value::fromText("")},
    {"smallestI1", KIND(VT_I1, cVal, CHAR(-128)), Value::fromNumber(-128)},
    {"largestI1", KIND(VT_I1, cVal, CHAR(127)), Value::fromNumber(127)},
    {"largestUI1", KIND(VT_UI1, bVal, 255), Value::fromNumber(255)},
    {"smallestI2", KIND(VT_I2, iVal, SHRT_MIN), Value::fromNumber(-32768)},
    {"largestI2", KIND(VT_I2, iVal, SHRT_MAX), Value::fromNumber(32767)},
    {"largestUI2", KIND(VT_UI2, uiVal, USHRT_MAX), Value::fromNumber(65535)},
    {"smallestI4", KIND(VT_I4, lVal, LONG_MIN), Value::fromNumber(-2147483648.0)},
    {"largestI4", KIND(VT_I4, lVal, LONG_MAX), Value::fromNumber(2147483647.0)},
    {"largestUI4", KIND(VT_UI4, ulVal, ULONG_MAX), Value::fromNumber(4294967295.0)},
    {"smallestInt", KIND(VT_INT, intVal, INT_MIN), Value::fromNumber(-2147483648.0)},
    {"largestUInt", KIND(VT_UINT, uintVal, UINT_MAX), Value::fromNumber(4294967295.0)},
    // Beyond 2^53 a double holds the nearest value it can.
    {"smallestI8", KIND(VT_I8, llVal, LLONG_MIN), Value::fromNumber(-9223372036854775808.0)},
    {"largestI8", KIND(VT_I8, llVal, LLONG_MAX), Value::fromNumber(9223372036854775807.0)},
    {"exactI8", KIND(VT_I8, llVal, 9007199254740993LL - 2), Value::fromNumber(9007199254740991.0)},
    {"largestUI8", KIND(VT_UI8, ullVal, ULLONG_MAX), Value::fromNumber(18446744073709551615.0)},
    {"largestR4", KIND(VT_R4, fltVal, FLT_MAX), Value::fromNumber(FLT_MAX)},
    {"lowestR4", KIND(VT_R4, fltVal, -FLT_MAX), Value::fromNumber(-FLT_MAX)},
    {"tiniestR4", KIND(VT_R4, fltVal, FLT_TRUE_MIN), Value::fromNumber(FLT_TRUE_MIN)},
    {"fractionR4", KIND(VT_R4, fltVal, 0.1f), Value::fromNumber(double(0.1f))},
    {"largestR8", KIND(VT_R8, dblVal, DBL_MAX), Value::fromNumber(DBL_MAX)},
    {"lowestR8", KIND(VT_R8, dblVal, -DBL_MAX), Value::fromNumber(-DBL_MAX)},
    {"tiniestR8", KIND(VT_R8, dblVal, DBL_TRUE_MIN), Value::fromNumber(DBL_TRUE_MIN)},
    {"fractionR8", KIND(VT_R8, dblVal, 0.1), Value::fromNumber(0.1)},
    // Currency counts ten-thousandths; the result is the double nearest to the decimal figure.
    {"fractionCurrency", [] { return currencyOf(15000); }, Value::fromNumber(1.5)},
    {"smallestCurrencyStep", [] { return currencyOf(1); }, Value::fromNumber(0.0001)},
    {"negativeCurrencyStep", [] { return currencyOf(-1); }, Value::fromNumber(-0.0001)},
    {"largestCurrency", [] { return currencyOf(LLONG_MAX); },
     Value::fromNumber(922337203685477.5807)},
    {"smallestCurrency", [] { return currencyOf(LLONG_MIN); },
     Value::fromNumber(-922337203685477.5808)},
    {"wholeDecimal", [] { return decimalOf(0, 12345, 0, false); }, Value::fromNumber(12345)},
    {"fractionDecimal", [] { return decimalOf(0, 1, 1, false); }, Value::fromNumber(0.1)},
    {"finestDecimal", [] { return decimalOf(0, 1, 28, true); }, Value::fromNumber(-1e-28)},
    {"largestDecimal", [] { return decimalOf(UINT32_MAX, UINT64_MAX, 0, false); },
     Value::fromNumber(79228162514264337593543950335.0)},
    {"smallestDecimal", [] { return decimalOf(UINT32_MAX, UINT64_MAX, 0, true); },
     Value::fromNumber(-79228162514264337593543950335.0)},
    {"largestDecimalFraction", [] { return decimalOf(UINT32_MAX, UINT64_MAX, 28, false); },
     Value::fromNumber(7.9228162514264337593543950335)},
    {"trueBoolean", KIND(VT_BOOL, boolVal, VARIANT_TRUE), Value::fromNumber(-1)},
    {"falseBoolean", KIND(VT_BOOL, boolVal, VARIANT_FALSE), Value::fromNumber(0)},
    {"otherTrueBoolean", KIND(VT_BOOL, boolVal, 1), Value::fromNumber(-1)},
    // Before the zero day the whole part counts back and the fraction still runs forward.
    {"zeroDayBackwards", KIND(VT_DATE, date, -0.5), Value::fromDate(at(1899, 12, 30, 12))},
    {"roundsDownToTheSecond", KIND(VT_DATE, date, 45351.5 + 0.4 / 86400),
     Value::fromDate(at(2024, 2, 29, 12))},
    {"roundsUpToTheSecond", KIND(VT_DATE, date, 45351.5 + 0.6 / 86400),
     Value::fromDate(at(2024, 2, 29, 12, 0, 1))},
    {"roundsIntoTheNextDay", KIND(VT_DATE, date, 45351.9999999999),
     Value::fromDate(at(2024, 3, 1))},
    {"roundsIntoTheNextDayBackwards", KIND(VT_DATE, date, -1.9999999999),
     Value::fromDate(at(1899, 12, 30))},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingValues, testing::ValuesIn(readCases),
                         caseName<ReadCase>);

// ---- Texts both ways ---------------------------------------------------------------------------

struct TextCase {
    const char* name;
    // The same text is spelled out in both encodings, so a mistake made alike in both directions
    // cannot cancel itself out.
    std::wstring utf16;
    std::string utf8;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class Texts : public testing::TestWithParam<TextCase> {};

TEST_P(Texts, keepEveryCharacterBothWays)
{
    const Variant fromHost = textOf(GetParam().utf16);
    expectSame(automation::valueFromVariant(fromHost.get()), Value::fromText(GetParam().utf8));

    const Variant toHost = automation::variantFromValue(Value::fromText(GetParam().utf8));
    // Fatal, because the next lines read bstrVal, which means nothing in a variant of another
    // kind.
    ASSERT_EQ(toHost.type(), VT_BSTR);
    // SysStringLen gives the stored length, so "a\0b" is compared in all its 3 units instead of
    // ending at the NUL; for a null BSTR it gives 0.
    EXPECT_EQ(std::wstring_view(toHost.get().bstrVal, SysStringLen(toHost.get().bstrVal)),
              GetParam().utf16);
}

// U+1D11E takes the surrogate pair D834 DD1E in UTF-16 and four bytes in UTF-8, so it tests
// joining and splitting pairs. The embedded NUL needs the explicit length 3, as a plain literal
// would end after "a".
const TextCase textCases[] = {
    {"empty", L"", ""},
    {"ascii", L"C00000000001", "C00000000001"},
    {"nonAscii", L"M\u00FCller \u2013 \u65E5\u672C",
     "M\xC3\xBCller \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC"},
    {"fourByteUtf8", L"\U0001D11E clef \U0001F600", "\xF0\x9D\x84\x9E clef \xF0\x9F\x98\x80"},
    {"embeddedNul", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Texts, testing::ValuesIn(textCases),
                         caseName<TextCase>);

// ---- Dates both ways ---------------------------------------------------------------------------

struct DateCase {
    const char* name;
    // Days since 1899-12-30. In a negative date the fraction still counts forward from midnight:
    // -1.25 is one day back and then 6 hours on, 1899-12-29 06:00.
    DATE automationDate;
    host::LocalDateTime date;
};

void PrintTo(const DateCase& c, std::ostream* out)
{
    *out << c.name;
}

class Dates : public testing::TestWithParam<DateCase> {};

TEST_P(Dates, countFromTheZeroDayBothWays)
{
    Variant fromHost;
    fromHost.get().date = GetParam().automationDate;
    fromHost.get().vt = VT_DATE;
    expectSame(automation::valueFromVariant(fromHost.get()), Value::fromDate(GetParam().date));

    const Variant toHost = automation::variantFromValue(Value::fromDate(GetParam().date));
    ASSERT_EQ(toHost.type(), VT_DATE);
    // The tolerance is a tenth of a second, in days: wide enough for the rounding of a division by
    // 86400, yet too narrow to let a wrong second pass.
    EXPECT_NEAR(toHost.get().date, GetParam().automationDate, 0.1 / 86400);
}

// The first and last rows in range mark the limits. The last second of 0100-01-01 is about
// -657434.99999, numerically below that day's midnight at -657434.0, so a plain comparison with
// -657434.0 would refuse a valid time.
const DateCase dateCases[] = {
    {"zeroDay", 0.0, at(1899, 12, 30)},
    {"zeroDayNoon", 0.5, at(1899, 12, 30, 12)},
    {"dayBeforeMorning", -1.25, at(1899, 12, 29, 6)},
    {"before1900Evening", -36522.75, at(1800, 1, 1, 18)},
    {"before1900Midnight", -36522.0, at(1800, 1, 1)},
    {"midnight1900", 2.0, at(1900, 1, 1)},
    {"leapDayLastSecond", 45351.0 + 86399.0 / 86400, at(2024, 2, 29, 23, 59, 59)},
    {"firstDay", -657434.0, at(100, 1, 1)},
    {"firstDayLastSecond", -657434.0 - 86399.0 / 86400, at(100, 1, 1, 23, 59, 59)},
    {"lastSecond", 2958465.0 + 86399.0 / 86400, at(9999, 12, 31, 23, 59, 59)},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Dates, testing::ValuesIn(dateCases),
                         caseName<DateCase>);

// ---- Refusals ----------------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::function<Variant()> variant;
    int fault;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedValues : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedValues, areFaults)
{
    const Variant variant = GetParam().variant();
    EXPECT_HOST_FAULT(GetParam().fault, automation::valueFromVariant(variant.get()));
}

// Needs static storage: the lambda made by KIND captures nothing, and the variant only points at
// this variable.
SHORT g_referenced = 1;

// The dates -657435.0 and 2958466.0 are the first whole days outside the range. NAN makes ordered
// comparisons false, so a check that only looks for "too small" or "too large" would let it
// through. The literal L"\xDD1E" L"b" is split because "b" would otherwise be read as another
// hexadecimal digit.
const RefusedCase refusedCases[] = {
    {"object", KIND(VT_DISPATCH, pdispVal, nullptr), host::Fault::TypeMismatch},
    {"unknownObject", KIND(VT_UNKNOWN, punkVal, nullptr), host::Fault::TypeMismatch},
    {"error", KIND(VT_ERROR, scode, DISP_E_PARAMNOTFOUND), host::Fault::TypeMismatch},
    {"array", KIND(VT_ARRAY | VT_I4, parray, SafeArrayCreateVector(VT_I4, 0, 2)),
     host::Fault::TypeMismatch},
    {"reference", KIND(VT_BYREF | VT_I2, piVal, &g_referenced), host::Fault::TypeMismatch},
    {"decimalScaleTooLarge", [] { return decimalOf(0, 1, 29, false); }, host::Fault::TypeMismatch},
    {"loneHighSurrogate", [] { return textOf(L"a\xD834"); }, host::Fault::HostCallFailed},
    {"loneLowSurrogate", [] { return textOf(L"\xDD1E" L"b"); }, host::Fault::HostCallFailed},
    {"dateBeforeYear100", KIND(VT_DATE, date, -657435.0), host::Fault::Overflow},
    {"dateAfterYear9999", KIND(VT_DATE, date, 2958466.0), host::Fault::Overflow},
    {"dateNotANumber", KIND(VT_DATE, date, NAN), host::Fault::Overflow},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedValues, testing::ValuesIn(refusedCases),
                         caseName<RefusedCase>);

struct RefusedToHostCase {
    const char* name;
    Value value;
    int fault;
};

void PrintTo(const RefusedToHostCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedToHost : public testing::TestWithParam<RefusedToHostCase> {};

// Malformed text going out is an InvalidArgument, whereas malformed text coming from the host is a
// HostCallFailed.
TEST_P(RefusedToHost, areFaults)
{
    EXPECT_HOST_FAULT(GetParam().fault, automation::variantFromValue(GetParam().value));
}

// Value::fromText has to accept these bytes, since the table is built before the tests run; the
// fault belongs to variantFromValue. FF occurs nowhere in UTF-8, C3 lacks its second byte, C0 AF
// spells "/" (2F) in two bytes instead of one, and ED A0 80 would be the surrogate D800. The two
// dates lie just outside the range on either side.
const RefusedToHostCase refusedToHostCases[] = {
    {"invalidByte", Value::fromText("a\xFF"), host::Fault::InvalidArgument},
    {"truncatedSequence", Value::fromText("\xC3"), host::Fault::InvalidArgument},
    {"overlongSlash", Value::fromText("\xC0\xAF"), host::Fault::InvalidArgument},
    {"encodedSurrogate", Value::fromText("\xED\xA0\x80"), host::Fault::InvalidArgument},
    {"dateBeforeYear100", Value::fromDate(at(99, 12, 31, 23, 59, 59)), host::Fault::Overflow},
    {"dateAfterYear9999", Value::fromDate(at(10000, 1, 1)), host::Fault::Overflow},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedToHost, testing::ValuesIn(refusedToHostCases),
                         caseName<RefusedToHostCase>);

// ---- The program's other values ----------------------------------------------------------------

TEST(ValuesToHost, keepTheirKind)
{
    // An empty value goes out as VT_EMPTY, so a VT_NULL that was read does not go back as VT_NULL.
    EXPECT_EQ(automation::variantFromValue(Value()).type(), VT_EMPTY);
    const Variant number = automation::variantFromValue(Value::fromNumber(-0.1));
    ASSERT_EQ(number.type(), VT_R8);
    EXPECT_EQ(number.get().dblVal, -0.1);
    const Variant yes = automation::boolVariant(true);
    ASSERT_EQ(yes.type(), VT_BOOL);
    // VARIANT_TRUE is -1, so storing C++'s true as 1 would fail here.
    EXPECT_EQ(yes.get().boolVal, VARIANT_TRUE);
    EXPECT_EQ(automation::boolVariant(false).get().boolVal, VARIANT_FALSE);
    const Variant field = automation::int16Variant(-32768);
    ASSERT_EQ(field.type(), VT_I2);
    EXPECT_EQ(field.get().iVal, -32768);
}

TEST(ResultsAsBooleansAndCounts, takeEveryNumberKind)
{
    // KIND yields a lambda, and the extra () calls it. The temporary variant lives until the end
    // of the full expression, so the reference from get() holds during the call.
    EXPECT_TRUE(automation::boolFromVariant(KIND(VT_BOOL, boolVal, VARIANT_TRUE)().get()));
    EXPECT_TRUE(automation::boolFromVariant(KIND(VT_BOOL, boolVal, 1)().get()));
    EXPECT_FALSE(automation::boolFromVariant(KIND(VT_BOOL, boolVal, VARIANT_FALSE)().get()));
    EXPECT_TRUE(automation::boolFromVariant(KIND(VT_I4, lVal, 2)().get()));
    EXPECT_FALSE(automation::boolFromVariant(KIND(VT_R8, dblVal, 0.0)().get()));

    EXPECT_EQ(automation::int32FromVariant(KIND(VT_I4, lVal, 100000)().get()), 100000);
    EXPECT_EQ(automation::int32FromVariant(KIND(VT_I2, iVal, 7)().get()), 7);
    EXPECT_EQ(automation::int32FromVariant(KIND(VT_R8, dblVal, 2.5)().get()), 2); // ties to even
    // Together with 2.5 giving 2, this rules out both truncation (3.5 would give 3) and rounding
    // halves up (2.5 would give 3).
    EXPECT_EQ(automation::int32FromVariant(KIND(VT_R8, dblVal, 3.5)().get()), 4);
}

TEST(ResultsAsBooleansAndCounts, refuseOtherKindsAndTooLargeCounts)
{
    const Variant empty;
    const Variant text = textOf(L"1");
    // 2^31, one more than the largest 32-bit signed integer.
    const Variant tooLarge = KIND(VT_R8, dblVal, 2147483648.0)();
    EXPECT_HOST_FAULT(host::Fault::TypeMismatch, automation::boolFromVariant(empty.get()));
    EXPECT_HOST_FAULT(host::Fault::TypeMismatch, automation::boolFromVariant(text.get()));
    EXPECT_HOST_FAULT(host::Fault::TypeMismatch, automation::int32FromVariant(text.get()));
    EXPECT_HOST_FAULT(host::Fault::Overflow, automation::int32FromVariant(tooLarge.get()));
}

} // namespace
