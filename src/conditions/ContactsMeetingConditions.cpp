#include "conditions/ContactsMeetingConditions.h"

#include "conditions/ConditionEvaluators.h"
#include "host/Fields.h"

#include <utility>
#include <vector>

namespace conditions {

IdString contactsMeetingConditions(ConditionSet& conditions, host::Table& sales,
                                   RunMonitor& monitor)
{
    // Read once, before the first slot.
    const std::size_t conditionCount = conditions.appliedConditionCount();
    std::vector<RecordCondition> applied;
    bool canMeetAll = true;
    for (std::size_t slot = 0; slot < conditionCount; ++slot) {
        // Every slot is made ready, so that each numeric condition writes its default bound.
        auto condition = SlotCondition(conditions, slot);
        if (condition)
            applied.push_back(std::move(*condition));
        else
            canMeetAll = false;
    }
    if (!canMeetAll)
        return {};
    TableReader reader(sales, monitor);
    reader.beginTask(conditionCount == 1 ? "Checking the condition" : "Checking the conditions");
    return collectMeeting(applied, host::field::SaleContactId, reader);
}

} // namespace conditions
