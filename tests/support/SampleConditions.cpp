/*
 * Builds condition sets by filling slot 0 of a default ConditionSet, or slot 1 of one passed in.
 * What a builder does not name keeps its default. Both list builders go through setList(), so the
 * two slots are filled alike.
 */
#include "SampleConditions.h"

namespace sample {

using conditions::ConditionSet;

namespace {

void setList(ConditionSet& set, std::size_t slot, const std::string& field,
             std::vector<std::string> items, bool matchAny)
{
    set.strCondField[slot] = field;
    set.strCondItems[slot] = std::move(items);
    set.booCondMatchAny[slot] = matchAny;
}

} // namespace

ConditionSet listCondition(const std::string& field, std::vector<std::string> items,
                           bool matchAny)
{
    ConditionSet set;
    setList(set, 0, field, std::move(items), matchAny);
    return set;
}

ConditionSet dateCondition(host::LocalDateTime from, host::LocalDateTime to)
{
    ConditionSet set;
    set.strCondField[0] = "Forecasted Close Dates";
    set.datCondFrom[0] = from;
    set.datCondTo[0] = to;
    return set;
}

ConditionSet numericCondition(const std::string& field, const std::string& min,
                              const std::string& max)
{
    ConditionSet set;
    set.strCondField[0] = field;
    set.strCondMin[0] = min;
    set.strCondMax[0] = max;
    return set;
}

// The set is taken by value, so the caller's own stays as it was and slot 0 is carried over.
ConditionSet withSecondList(ConditionSet set, const std::string& field,
                            std::vector<std::string> items)
{
    // ReferenceLookup tests slot 1 only when this is 1.
    set.intApplySecond = 1;
    setList(set, 1, field, std::move(items), true);
    return set;
}

} // namespace sample
