/*
 * Samples the sales table to show in what types and forms the host delivers its values.
 * surveySales builds one tally for each field, then walks the records from the first, passing each
 * value to note, which counts its type, tries to read it as the field's kind and keeps the first
 * value that is not empty. listSizes and dateForm stand apart from that walk: one counts the items
 * of the drop-down lists, the other turns a date text into a pattern without its figures.
 */
#include "conditions/SalesSurvey.h"

#include "conditions/ConditionSet.h"
#include "host/Fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace conditions {

namespace {

// The fields that a lookup reads of a sales record: the two IDs and the eight that conditions
// test.
std::vector<FieldSurvey> surveyedFields()
{
    std::vector<FieldSurvey> fields{
        {host::field::SaleId, "Sales record ID", FieldReading::Text, {}, 0, 0, {}, {}, {}},
        {host::field::SaleContactId, "Contact ID", FieldReading::Text, {}, 0, 0, {}, {}, {}},
    };
    for (const ConditionField& field : ConditionFields) {
        FieldSurvey survey;
        survey.field = field.testedField;
        survey.name = std::string(field.name);
        survey.reading = field.kind == FieldKind::Date      ? FieldReading::Date
                         : field.kind == FieldKind::Numeric ? FieldReading::Number
                                                            : FieldReading::Text;
        fields.push_back(std::move(survey));
    }
    return fields;
}

// A NaN counts as no number, and a text goes through the table's own reader, so the tally shows
// what that reader makes of it.
std::optional<double> numberOf(const host::Value& value, const host::TextValueReader& texts)
{
    if (value.kind() == host::Value::Kind::Number && !std::isnan(value.number()))
        return value.number();
    if (value.kind() == host::Value::Kind::Text)
        return texts.number(value.text());
    return std::nullopt;
}

std::optional<host::LocalDateTime> dateOf(const host::Value& value,
                                          const host::TextValueReader& texts)
{
    if (value.kind() == host::Value::Kind::Date)
        return value.date();
    if (value.kind() == host::Value::Kind::Text)
        return texts.date(value.text());
    return std::nullopt;
}

void note(FieldSurvey& field, host::TypedValue typed, const host::TextValueReader& texts)
{
    // Counted before the empty check, so a field's type counts add up to the number of values
    // noted, empty ones included.
    ++field.types[typed.type];
    if (typed.value.isEmpty()) {
        ++field.empty;
        return;
    }
    std::optional<double> number;
    std::optional<host::LocalDateTime> date;
    // Stays true for a text field, which has nothing to convert.
    bool readAsKind = true;
    if (field.reading == FieldReading::Number) {
        number = numberOf(typed.value, texts);
        readAsKind = number.has_value();
    } else if (field.reading == FieldReading::Date) {
        date = dateOf(typed.value, texts);
        readAsKind = date.has_value();
    }
    if (readAsKind)
        ++field.readAsKind;
    // Kept even when it did not read as its kind; number and date then stay unset. The value is
    // moved from here, so the conversions above must come first.
    if (!field.first) {
        field.first = std::move(typed);
        field.firstNumber = number;
        field.firstDate = date;
    }
}

} // namespace

SalesSurvey surveySales(host::Table& sales, std::int64_t mostRecords, RunMonitor& monitor)
{
    SalesSurvey survey;
    survey.fields = surveyedFields();
    const host::TextValueReader& texts = sales.textValueReader();
    monitor.passStarted("Reading sales/opportunity records");
    const auto started = std::chrono::steady_clock::now();
    sales.MoveFirst();
    ++survey.hostCalls;
    // The limit is tested before the end of the table: with a limit of 100, a table of exactly 100
    // records leaves wholeTable false.
    while (survey.records < mostRecords) {
        // Counted just before each call: with ten fields a record costs 12 calls, so a table of
        // two records read to its end makes 1 + 2 * 12 + 1 = 26.
        ++survey.hostCalls;
        if (sales.isEOF()) {
            survey.wholeTable = true;
            break;
        }
        for (FieldSurvey& field : survey.fields) {
            ++survey.hostCalls;
            note(field, sales.typedData(field.field), texts);
        }
        ++survey.records;
        ++survey.hostCalls;
        sales.MoveNext();
        // A stop leaves by exception, so the caller gets no partial survey.
        if (monitor.recordRead())
            throw RunStopped();
    }
    survey.elapsed = std::chrono::steady_clock::now() - started;
    return survey;
}

std::vector<std::pair<std::string, std::int32_t>> listSizes(host::DropDownListTable& lists)
{
    std::vector<std::pair<std::string, std::int32_t>> sizes;
    for (const ConditionField& field : ConditionFields) {
        if (!field.listScope)
            continue;
        std::int16_t scope = *field.listScope;
        lists.SetScope(scope);
        sizes.emplace_back(std::string(field.name), lists.RecordCount());
    }
    return sizes;
}

std::string dateForm(const std::string& text, host::LocalDateTime date)
{
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(date)};
    const long year = int(day.year());
    const long month = long(unsigned(day.month()));
    const long dayOfMonth = long(unsigned(day.day()));

    std::string form;
    int dateParts = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!std::isdigit(byte)) {
            // Works byte by byte: a letter stored as two bytes from 0x80 up becomes "aa".
            form += std::isalpha(byte) || byte >= 0x80 ? 'a' : text[i];
            ++i;
            continue;
        }
        std::size_t end = i;
        long value = 0;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            // The cap keeps a long run of digits from overflowing. "20240131" ends at 1000000,
            // matches no part of the date and comes out as "99999999".
            value = std::min(value * 10 + (text[end] - '0'), 1'000'000L);
            ++end;
        }
        const std::size_t length = end - i;
        char part = '9'; // a figure that is no part of the date: a time of day
        // The first three figures use up the date's places even when they match nothing; later
        // ones stay '9'.
        if (dateParts < 3) {
            ++dateParts;
            if (length >= 3 ? value == year : false)
                part = 'y';
            else if (value == dayOfMonth && value == month)
                part = '?';
            else if (value == dayOfMonth)
                part = 'd';
            else if (value == month)
                part = 'm';
            else if (value == year % 100)
                part = 'y';
        }
        // One letter for each digit keeps the width visible: "1.12.2024" gives "d.mm.yyyy".
        form.append(length, part);
        i = end;
    }
    return form;
}

} // namespace conditions
