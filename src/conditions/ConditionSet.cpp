#include "conditions/ConditionSet.h"

namespace conditions {

std::optional<std::size_t> conditionFieldIndex(std::string_view name)
{
    for (std::size_t i = 0; i < ConditionFields.size(); ++i) {
        if (ConditionFields[i].name == name)
            return i;
    }
    return std::nullopt;
}

ConditionSet& conditionSet()
{
    static ConditionSet record;
    return record;
}

void resetConditionSet()
{
    conditionSet() = ConditionSet{};
}

} // namespace conditions
