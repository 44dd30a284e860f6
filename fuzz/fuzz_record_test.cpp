// The record tests over the host's values: any value (empty, text, number, date) against any
// condition, checked against the plain rules of each test.
//
// The input: one byte that chooses the test and the kind of the value, then the test's value
// texts and last the value, separated by NUL bytes. A number or a date of exactly 8 bytes is
// taken as its bits (any double, any second), otherwise read from its text.
#include "FuzzChecks.h"

#include "conditions/RecordTest.h"
#include "host/Fault.h"
#include "host/LocalDateTime.h"
#include "host/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* Operators[] = {"Equals", "Includes", "Between", "BetweenDate"};

host::Value valueOf(unsigned kind, const std::string& piece)
{
    switch (kind) {
    case 0:
        return {};
    case 1:
        return host::Value::fromText(piece);
    case 2: {
        double number = 0;
        if (piece.size() == sizeof number)
            std::memcpy(&number, piece.data(), sizeof number);
        else
            std::from_chars(piece.data(), piece.data() + piece.size(), number);
        return host::Value::fromNumber(number);
    }
    default: {
        std::int64_t seconds = 0;
        if (piece.size() == sizeof seconds) {
            std::memcpy(&seconds, piece.data(), sizeof seconds);
            return host::Value::fromDate(host::LocalDateTime(std::chrono::seconds(seconds)));
        }
        return host::Value::fromDate(
            host::parseDateTime(piece).value_or(host::makeDateTime(2024, 2, 29)));
    }
    }
}

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A bound of digits as a double, where a double holds it exactly (up to 15 significant digits).
std::optional<double> exactBound(std::string_view digits)
{
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 15)
        return std::nullopt;
    return digits.empty() ? 0.0 : std::strtod(std::string(digits).c_str(), nullptr);
}

// A number as a person writes it: an optional minus, digits, and optional decimals.
std::optional<double> plainNumber(const std::string& text)
{
    std::size_t at = text.starts_with('-') ? 1 : 0;
    const std::size_t point = text.find('.', at);
    const std::string_view whole = std::string_view(text).substr(at, point - at);
    const std::string_view decimals =
        point == std::string::npos ? std::string_view() : std::string_view(text).substr(point + 1);
    if (whole.empty() || !isDigits(whole) || !isDigits(decimals)
        || (point != std::string::npos && decimals.empty()))
        return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

// What the test must answer for `value`, where the plain rule gives an answer.
std::optional<bool> expected(std::size_t op, const std::vector<std::string>& values,
                             const host::Value& value)
{
    const bool isText = value.kind() == host::Value::Kind::Text;
    const std::string text = isText ? value.text() : std::string();
    if (op == 0 && (value.isEmpty() || isText))
        return text == values.front();
    if (op == 1 && (value.isEmpty() || isText))
        return std::find(values.begin(), values.end(), text) != values.end();
    if (op < 2)
        return std::nullopt; // a number or a date against items: compared as its text
    const std::string& range = values.front();
    const std::size_t tilde = range.find('~');
    const std::string low = range.substr(0, tilde);
    const std::string high = range.substr(tilde + 1);
    if (op == 2) {
        if (value.isEmpty() || value.kind() == host::Value::Kind::Date)
            return false;
        std::optional<double> number;
        if (value.kind() == host::Value::Kind::Number)
            number = value.number();
        else
            number = plainNumber(text);
        const auto lowBound = exactBound(low);
        const auto highBound = high.empty() ? std::optional<double>(HUGE_VAL) : exactBound(high);
        if (!number || std::isnan(*number) || !lowBound || !highBound)
            return std::nullopt;
        return *lowBound <= *number && *number <= *highBound;
    }
    // BetweenDate: the calendar day of a date, or of a text in the host's date form.
    std::optional<host::LocalDateTime> date;
    if (value.kind() == host::Value::Kind::Date)
        date = value.date();
    else if (isText)
        date = host::parseDateTime(text);
    if (!date)
        return false;
    const auto day = std::chrono::floor<std::chrono::days>(*date);
    return std::chrono::floor<std::chrono::days>(*host::parseDateTime(low)) <= day
           && day <= std::chrono::floor<std::chrono::days>(*host::parseDateTime(high));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t op = data[0] % 4;
    const unsigned kind = (data[0] / 4) % 4;
    auto pieces = fuzz::piecesOf(fuzz::textOf(data + 1, size - 1));
    const host::Value value = valueOf(kind, pieces.back());
    pieces.pop_back();

    std::unique_ptr<conditions::RecordTest> test;
    try {
        test = conditions::RecordTest::forOperator(Operators[op], pieces);
    } catch (const std::invalid_argument& refused) {
        fuzz::requirePrintable(refused.what());
        return 0;
    }
    fuzz::require(test != nullptr, "each operator has its test");

    bool passes = false;
    try {
        passes = test->passes(value);
    } catch (const host::Fault& fault) {
        // A number that is no finite figure, or a date beyond the year 9999, has no text to
        // compare with a list's items.
        fuzz::require(fault.number() == host::Fault::Overflow && op < 2,
                      "only a value without a text form stops a list's test", fault.what());
        return 0;
    }
    if (const auto answer = expected(op, pieces, value))
        fuzz::require(passes == *answer, "the test answers as its plain rule says");
    return 0;
}
