#pragma once

#include "conditions/ConditionSet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace conditionsfile {

// A date or numeric condition whose range starts after it ends ("from" 2024-03-31 "to"
// 2024-01-01, "today+30" to "today", "min" 500 "max" 100): it finds nothing whatever the records
// hold, which would otherwise look like a genuine empty result.
struct EmptyRange {
    std::size_t slot; // 0 for the first condition, 1 for the second
    bool dates;       // days, else numbers
    // The ends as a person reads them: days as yyyy-mm-dd, numbers as their digits.
    std::string from;
    std::string to;

    friend bool operator==(const EmptyRange&, const EmptyRange&) = default;
};

// The applied conditions of `set` whose range holds nothing, in the order of the conditions. A
// missing numeric minimum is 0 and a missing maximum no bound, as the run takes them.
std::vector<EmptyRange> emptyRanges(const conditions::ConditionSet& set);

// `condition 1: the range from 2024-03-31 to 2024-01-01 holds no day; nothing can match`.
std::string describe(const EmptyRange& range);

} // namespace conditionsfile
