#include "conditions/RecordTest.h"

#include "conditions/NumericBound.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace conditions {

namespace {

// A list field holds texts; a value of another kind is compared as the user would read it.
// `compare` gets the text, the host's own where it gave one, without a copy: a pass tests every
// record of the table.
template <typename Compare>
bool compareText(const host::Value& value, Compare&& compare)
{
    if (value.kind() == host::Value::Kind::Text)
        return compare(value.text());
    return compare(value.toText());
}

// A numeric field holds numbers. A text counts as the number that the host's reader reads in it
// (a host may hand a number over as text); any other text, a date and an undefined number lie in
// no range. An infinite number is a number beyond every bound: +infinity lies in a range without
// maximum, -infinity in none.
std::optional<double> numberOf(const host::Value& value, const host::TextValueReader& texts)
{
    std::optional<double> number;
    if (value.kind() == host::Value::Kind::Number)
        number = value.number();
    else if (value.kind() == host::Value::Kind::Text)
        number = texts.number(value.text());
    if (!number || std::isnan(*number))
        return std::nullopt;
    return number;
}

// A date field holds dates; a text counts as the date that the host's reader reads in it. The
// time of day plays no part, and nothing converts time zones: a close date is the calendar day it
// shows.
std::optional<std::chrono::local_days> dayOf(const host::Value& value,
                                             const host::TextValueReader& texts)
{
    std::optional<host::LocalDateTime> date;
    if (value.kind() == host::Value::Kind::Date)
        date = value.date();
    else if (value.kind() == host::Value::Kind::Text)
        date = texts.date(value.text());
    if (!date)
        return std::nullopt;
    return std::chrono::floor<std::chrono::days>(*date);
}

// The two ends of a range, written "low~high".
std::pair<std::string_view, std::string_view> rangeEnds(std::string_view valueText)
{
    const std::size_t tilde = valueText.find('~');
    if (tilde == std::string_view::npos)
        throw std::invalid_argument("a range is written low~high: " + host::quoted(valueText));
    return {valueText.substr(0, tilde), valueText.substr(tilde + 1)};
}

class Equals : public RecordTest {
public:
    explicit Equals(std::string item) : m_item(std::move(item)) {}
    // An empty field equals the empty text and nothing else.
    bool passes(const host::Value& value, const host::TextValueReader&) const override
    {
        return value.isEmpty()
                   ? m_item.empty()
                   : compareText(value, [this](const std::string& text) { return text == m_item; });
    }

private:
    std::string m_item;
};

// Whole items only: a value that is part of an item ("Widget" against "Widget Pro") or that joins
// two of them does not pass, and an item with "/" or "~" in it matches itself.
class Includes : public RecordTest {
public:
    explicit Includes(std::span<const std::string> items) : m_items(items.begin(), items.end()) {}
    bool passes(const host::Value& value, const host::TextValueReader&) const override
    {
        if (value.isEmpty())
            return m_items.count(std::string()) != 0;
        return compareText(value,
                           [this](const std::string& text) { return m_items.count(text) != 0; });
    }

private:
    std::unordered_set<std::string> m_items;
};

// Both ends inclusive; an empty high end means no upper bound, an empty low end 0.
class Between : public RecordTest {
public:
    explicit Between(std::string_view valueText) : Between(rangeEnds(valueText)) {}
    bool passes(const host::Value& value, const host::TextValueReader& texts) const override
    {
        if (value.isEmpty())
            return false;
        const auto number = numberOf(value, texts);
        return number && m_low.compare(*number) >= 0 && (!m_high || m_high->compare(*number) <= 0);
    }

private:
    explicit Between(std::pair<std::string_view, std::string_view> ends)
        : m_low(NumericBound::fromDigits(ends.first))
    {
        if (!ends.second.empty())
            m_high = NumericBound::fromDigits(ends.second);
    }

    NumericBound m_low;
    std::optional<NumericBound> m_high;
};

// From-day and to-day inclusive, each in the form yyyy-mm-dd.
class BetweenDate : public RecordTest {
public:
    explicit BetweenDate(std::string_view valueText)
    {
        const auto [from, to] = rangeEnds(valueText);
        m_from = day(from);
        m_to = day(to);
    }
    bool passes(const host::Value& value, const host::TextValueReader& texts) const override
    {
        const auto valueDay = dayOf(value, texts);
        return valueDay && m_from <= *valueDay && *valueDay <= m_to;
    }

private:
    static std::chrono::local_days day(std::string_view text)
    {
        const auto date = host::parseDateTime(text);
        if (!date)
            throw std::invalid_argument("not a date of the form yyyy-mm-dd: " +
                                        host::quoted(text));
        return std::chrono::floor<std::chrono::days>(*date);
    }

    std::chrono::local_days m_from;
    std::chrono::local_days m_to;
};

const std::string& onlyValue(std::string_view operatorName, std::span<const std::string> values)
{
    if (values.size() != 1)
        throw std::invalid_argument(std::string(operatorName) + " takes one value text");
    return values.front();
}

} // namespace

std::unique_ptr<RecordTest> RecordTest::forOperator(std::string_view operatorName,
                                                    std::span<const std::string> values)
{
    if (operatorName == "Equals")
        return std::make_unique<Equals>(onlyValue(operatorName, values));
    if (operatorName == "Includes")
        return std::make_unique<Includes>(values);
    if (operatorName == "Between")
        return std::make_unique<Between>(onlyValue(operatorName, values));
    if (operatorName == "BetweenDate")
        return std::make_unique<BetweenDate>(onlyValue(operatorName, values));
    return nullptr;
}

} // namespace conditions
