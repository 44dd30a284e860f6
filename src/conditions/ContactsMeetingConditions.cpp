#include "conditions/ContactsMeetingConditions.h"

#include "conditions/ConditionEvaluators.h"
#include "conditions/SaleIdSets.h"

#include <array>
#include <string>
#include <utility>

namespace conditions {

namespace {

std::string conditionPass(std::size_t slot, std::size_t conditionCount)
{
    if (conditionCount == 1)
        return "Checking the condition";
    return "Checking condition " + std::to_string(slot + 1) + " of "
        + std::to_string(conditionCount);
}

} // namespace

IdString contactsMeetingConditions(ConditionSet& conditions, host::Table& sales,
                                   RunMonitor& monitor)
{
    TableReader reader(sales, monitor);
    // Read once, before the first slot: slot 1 counts only when the second condition applies.
    const bool secondApplies = conditions.intApplySecond != 0;
    const std::size_t conditionCount = secondApplies ? 2 : 1;
    std::array<IdString, ConditionSet::Slots> slotSales;
    for (std::size_t slot = 0; slot < conditionCount; ++slot) {
        reader.beginTask(conditionPass(slot, conditionCount));
        slotSales[slot] = EvaluateCondition(conditions, slot, reader);
    }
    const IdString saleIds =
        secondApplies ? IntersectConditions(slotSales[0], slotSales[1]) : std::move(slotSales[0]);
    reader.beginTask("Finding the contacts");
    return SalesToContacts(saleIds, reader);
}

} // namespace conditions
