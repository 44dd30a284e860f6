/*
 * Parameterised tests of how text is quoted and shortened, how dates and numbers become text, and
 * how plain text is read as a number or a date. Each group pairs a case struct with a fixture and
 * a table of rows; the test body takes one row through GetParam and derives its checks from it. An
 * empty optional in a row means that there is no such text or value, and the body then expects an
 * overflow fault or an empty result.
 */
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"
#include "host/TextValueReader.h"
#include "host/Value.h"

#include "CaseName.h"
#include "HostFaultExpectation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// What the host's values look like in text, and the values that have no text form. These run on
// every platform: the date arithmetic and the number formatting come from the standard library of
// each.

using host::LocalDateTime;
using host::Value;

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct QuotingCase {
    const char* name;
    std::string text;
    std::string expected;
};

const std::string eighty(80, 'A');
// Two-byte characters: counted and cut as characters, never inside one.
const std::string umlauts100 = repeated("\xc3\xa4", 100);
// 160 bytes are 80 of these two-byte characters. Objects at namespace scope are initialised from
// top to bottom within a file, so this has to stay below umlauts100, which it cuts.
const std::string umlauts80 = umlauts100.substr(0, 160);

class QuotesAtMostAShortPiece : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(QuotesAtMostAShortPiece, QuotesAndShortens)
{
    const QuotingCase& c = GetParam();
    EXPECT_EQ(host::quoted(c.text), c.expected);
    // The expected shortened text is derived from the quoted one: substr drops the opening quote
    // and erase the closing one, which in a cut text stands before the character count. A row
    // whose own text held a quote would lose that too, so none does.
    std::string unquoted = c.expected.substr(1);
    std::erase(unquoted, '"');
    EXPECT_EQ(host::shortened(c.text), unquoted);
}

// The limit is 80 characters: a text of 80 comes back whole, one of 81 keeps its first 80,
// followed by "..." and the full count. The count is in characters, so 100 umlauts are reported as
// 100 although they take 200 bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotesAtMostAShortPiece,
    ::testing::Values(
        QuotingCase{"short", "Ann Lee", "\"Ann Lee\""}, QuotingCase{"empty", "", "\"\""},
        QuotingCase{"exactlyTheLimit", eighty, "\"" + eighty + "\""},
        QuotingCase{"oneOver", eighty + "B", "\"" + eighty + "...\" (81 characters)"},
        QuotingCase{"aMegabyte", std::string(1 << 20, 'A'),
                    "\"" + eighty + "...\" (1048576 characters)"},
        QuotingCase{"multiByteCharacters", umlauts100,
                    "\"" + umlauts80 + "...\" (100 characters)"},
        QuotingCase{"eightyMultiByteCharacters", umlauts80, "\"" + umlauts80 + "\""}),
    caseName<QuotingCase>);

struct DateCase {
    const char* name;
    std::int64_t secondsSinceEpoch;
    std::optional<std::string> text; // none: outside the years that have a text form
};

class FormatsDatesOfTheCalendarsYears : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatsDatesOfTheCalendarsYears, FormatsParsesOrOverflows)
{
    const DateCase& c = GetParam();
    const LocalDateTime date{std::chrono::seconds{c.secondsSinceEpoch}};
    EXPECT_EQ(host::isInTextRange(date), c.text.has_value());
    // A date with a text has to survive the way there and back. The return keeps such rows from
    // the overflow checks below, which are for dates outside the range.
    if (c.text) {
        EXPECT_EQ(host::formatDateTime(date), *c.text);
        EXPECT_EQ(Value::fromDate(date).toText(), *c.text);
        EXPECT_EQ(host::parseDateTime(*c.text), std::optional(date));
        return;
    }
    EXPECT_HOST_FAULT(host::Fault::Overflow, host::formatDateTime(date));
    EXPECT_HOST_FAULT(host::Fault::Overflow, Value::fromDate(date).toText());
}

// The two ends are 315569520000 seconds apart, counting the last second: 3652425 days, or 10000
// years of 365.2425 days. One second beyond either end already has no text. Midnight is written as
// the day alone, so the first row shows no time.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatsDatesOfTheCalendarsYears,
    ::testing::Values(DateCase{"firstDay", -62167219200, "0000-01-01"},
                      DateCase{"lastSecond", 253402300799, "9999-12-31 23:59:59"},
                      DateCase{"aSecondBefore", -62167219201, std::nullopt},
                      DateCase{"aSecondAfter", 253402300800, std::nullopt},
                      DateCase{"smallestCount", std::numeric_limits<std::int64_t>::min(),
                               std::nullopt},
                      DateCase{"largestCount", std::numeric_limits<std::int64_t>::max(),
                               std::nullopt}),
    caseName<DateCase>);

struct NumberCase {
    const char* name;
    double number;
    std::optional<std::string> text; // none: no finite figure, an overflow
};

class NumbersWithoutTextAreAnOverflow : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumbersWithoutTextAreAnOverflow, FormatsOrOverflows)
{
    const NumberCase& c = GetParam();
    if (c.text)
        EXPECT_EQ(Value::fromNumber(c.number).toText(), *c.text);
    else
        EXPECT_HOST_FAULT(host::Fault::Overflow, Value::fromNumber(c.number).toText());
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumbersWithoutTextAreAnOverflow,
    ::testing::Values(
        NumberCase{"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        NumberCase{"fraction", 15.5, "15.5"},
        NumberCase{"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        NumberCase{"minusInfinity", -std::numeric_limits<double>::infinity(), std::nullopt},
        NumberCase{"notANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    caseName<NumberCase>);

// The stand-in hosts' reading of texts in fields of numbers and dates: whole C-locale decimals and
// the dates that parseDateTime reads, nothing in any user's own format.
struct PlainTextCase {
    const char* name;
    std::string text;
    std::optional<double> number;
    std::optional<std::string> date; // as formatDateTime writes it
};

class PlainTextReading : public ::testing::TestWithParam<PlainTextCase> {};

TEST_P(PlainTextReading, ReadsOnlyTheStandInForms)
{
    const PlainTextCase& c = GetParam();
    const host::TextValueReader& texts = host::TextValueReader::plain();
    // Optionals are equal when both are empty or both hold equal values. The doubles are compared
    // exactly, which works because 1234.5, -3 and 1000 have exact binary forms.
    EXPECT_EQ(texts.number(c.text), c.number);
    const auto date = texts.date(c.text);
    // ASSERT ends the test on a mismatch, so c.date is not dereferenced below when it is empty.
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) {
        EXPECT_EQ(host::formatDateTime(*date), *c.date);
    }
}

// Each text goes to both readers, so a row also states what the other one makes of it:
// "2024-02-29" must not be read as the number 2024. A time without seconds is written back with
// ":00", and 2023 is no leap year, so its 29 February is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainTextReading,
    ::testing::Values(
        PlainTextCase{"decimal", "1234.5", 1234.5, std::nullopt},
        PlainTextCase{"negative", "-3", -3.0, std::nullopt},
        PlainTextCase{"exponent", "1e3", 1000.0, std::nullopt},
        PlainTextCase{"grouped", "1,234.50", std::nullopt, std::nullopt},
        PlainTextCase{"decimalComma", "1234,5", std::nullopt, std::nullopt},
        PlainTextCase{"currency", "$12", std::nullopt, std::nullopt},
        PlainTextCase{"spaces", " 50 ", std::nullopt, std::nullopt},
        PlainTextCase{"empty", "", std::nullopt, std::nullopt},
        PlainTextCase{"isoDay", "2024-02-29", std::nullopt, "2024-02-29"},
        PlainTextCase{"isoDayAndTime", "2024-02-29 10:30", std::nullopt, "2024-02-29 10:30:00"},
        PlainTextCase{"dayFirst", "29.02.2024", std::nullopt, std::nullopt},
        PlainTextCase{"monthFirst", "02/29/2024", std::nullopt, std::nullopt},
        PlainTextCase{"noSuchDay", "2023-02-29", std::nullopt, std::nullopt}),
    caseName<PlainTextCase>);

} // namespace
