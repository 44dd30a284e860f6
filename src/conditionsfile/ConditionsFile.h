#pragma once

#include "conditions/ConditionSet.h"
#include "conditionsfile/SmallFile.h"

#include <cstddef>
#include <filesystem>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conditionsfile {

// The conditions of a lookup as a script writes them: a versioned JSON text that holds one or two
// conditions, each on one of the eight fields by its display name.
//
//     {"version": 1,
//      "conditions": [
//        {"field": "Products", "items": ["Widget", "<<Empty>>"], "match": "any"},
//        {"field": "Forecasted Close Dates", "from": "2024-01-01", "to": "2024-03-31"}
//      ]}
//
// List fields take "items" (at least one; "<<Empty>>" for an empty value) and "match" ("any", the
// default, or "all"; the second condition takes "any" only). The date field takes "from" and "to"
// (yyyy-mm-dd, both required). Numeric fields take "min" and "max", texts of digits; a missing or
// empty minimum is 0, a missing or empty maximum means no upper bound.
//
// Version 2 also names days relative to the day the file is read, for lookups run on a schedule:
// "from" and "to" take "today", "today+N" and "today-N" as well, and "period" ("next quarter",
// see DatePeriod) can stand instead of both. A version-1 file refuses them, so that it means the
// same to a program that reads version 1 only.
struct ConditionsFile {
    // The version of files with fixed days only, and the one this program writes when every day
    // is fixed.
    static constexpr int FixedDaysVersion = 1;
    // The version that adds the days named from today.
    static constexpr int RelativeDaysVersion = 2;

    // Filled only when the text holds no problem: the conditions as the editor's Done stores
    // them, the second one applied when the file holds two, with the forms of the days counted
    // from today (conditions::ConditionSet::relativeDates).
    std::optional<conditions::ConditionSet> conditions;
    // Every problem, each with its place first ("conditions[0].items: ..."): what the parser
    // meets first, then each field in the order of the format.
    std::vector<std::string> problems;
};

// Reads the text of a conditions file and checks every field of it: the same rules as the
// editor's Done, with its wording where a rule is the same, and what a file can get wrong besides
// (its syntax, a misspelt or repeated field, a value of the wrong kind). Days named from today
// become the days they name on `today`, the local calendar's date when the run starts.
ConditionsFile readConditionsFile(std::string_view text, std::chrono::local_days today);

// A conditions file holds one or two conditions: a few kilobytes even with thousands of items.
// Anything larger is refused unread.
constexpr std::size_t LargestConditionsFile = std::size_t(1) << 20;

// Reads the conditions file at `path`: only a regular file of at most LargestConditionsFile
// bytes; what keeps it from being read is its one problem ("cannot be read: ...", "not a regular
// file", "too large: ..."); days named from today as readConditionsFile says. A reading that
// waits can be stopped (`stopRequested`, see readSmallFile).
ConditionsFile readConditionsFileAt(const std::filesystem::path& path,
                                   std::chrono::local_days today,
                                   const std::function<bool()>& stopRequested = {});

// Reads conditions with `readSome` (standard input) to their end, within the same limit: more is
// refused after LargestConditionsFile + 1 bytes have been read ("too large: ...").
ConditionsFile readConditionsStream(const ReadSome& readSome, std::chrono::local_days today);

} // namespace conditionsfile
