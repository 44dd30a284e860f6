/*
 * Finds condition fields by exact name and holds the shared condition record, created on first
 * use. A reset assigns to that same object, so references to it stay valid.
 */
#include "conditions/ConditionSet.h"

namespace conditions {

std::optional<ConditionField> conditionField(std::string_view name)
{
    for (const ConditionField& field : ConditionFields) {
        if (field.name == name)
            return field;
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
