#pragma once

#include "conditions/RunMonitor.h"
#include "host/DropDownListTable.h"
#include "host/Table.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace conditions {

// What the host hands over for the sales fields that the program reads, over the first records of
// the sales table: for a person to send when a lookup finds what it should not. Only reads.

// What a field's values are read as.
enum class FieldReading { Text, Number, Date };

// One field over the records read.
struct FieldSurvey {
    std::int16_t field = 0;
    std::string name; // "Sales record ID", "Forecasted Close Dates", ...
    FieldReading reading = FieldReading::Text;
    // How many values came as each of the host's types ("VT_BSTR", "text", ...).
    std::map<std::string, std::int64_t> types;
    // Values that are empty, and values that are not and read as the field's kind (every one for
    // a text field).
    std::int64_t empty = 0;
    std::int64_t readAsKind = 0;
    // The first value that is not empty, as it came, and what it read as, where it did.
    std::optional<host::TypedValue> first;
    std::optional<double> firstNumber;
    std::optional<host::LocalDateTime> firstDate;
};

struct SalesSurvey {
    std::int64_t records = 0;
    // Whether the table ended before the most records to read.
    bool wholeTable = false;
    std::vector<FieldSurvey> fields;
    // The calls made to the sales table, and how long they took.
    std::int64_t hostCalls = 0;
    std::chrono::steady_clock::duration elapsed{};
};

// Reads the first `mostRecords` records of the sales table, every field that the program reads
// of each, and notes what came. Texts in fields of numbers and dates are read as the table reads
// them (host::Table::textValueReader). The monitor hears of one pass, "Reading sales/opportunity
// records", and may stop it (RunStopped).
SalesSurvey surveySales(host::Table& sales, std::int64_t mostRecords,
                        RunMonitor& monitor = unmonitored());

// The item count of each drop-down list (Products, Types, Competitors), by its name.
std::vector<std::pair<std::string, std::int32_t>> listSizes(host::DropDownListTable& lists);

// The form of a date text without its figures, each part of the date named by its letter:
// "31.12.2024" read as 2024-12-31 is "dd.mm.yyyy", "12/31/24 10:30" is "mm/dd/yy 99:99". A part
// that could be the day or the month (1.1.2024) is "?"; letters are "a".
std::string dateForm(const std::string& text, host::LocalDateTime date);

} // namespace conditions
