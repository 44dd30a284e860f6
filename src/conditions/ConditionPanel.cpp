#include "conditions/ConditionPanel.h"

namespace conditions {

namespace {

// The text of both messages is two lines, joined by CR LF on every platform, so that the texts
// are the same everywhere; the message box breaks the line there.
constexpr const char* LineBreak = "\r\n";

std::optional<FieldKind> kindOf(const std::string& field)
{
    if (const auto index = conditionFieldIndex(field))
        return ConditionFields[*index].kind;
    return std::nullopt;
}

ConditionProblem firstConditionProblem()
{
    return {std::string("You need to choose an item from the list for the 1st condition.") +
                LineBreak +
                "Or if you don't want to apply a condition, click Cancel to exit the Define a "
                "condition window.",
            "The first condition is not properly defined"};
}

ConditionProblem secondConditionProblem()
{
    return {std::string("You need to choose an item from the list for the 2nd condition") +
                LineBreak +
                "Or if you don't want to apply a second condition, uncheck Apply a second "
                "condition.",
            "The second condition is not properly defined."};
}

// True when a condition on `field` needs at least one selected item: the four list fields, and
// any text that is none of the eight fields (it cannot be stored without items either).
bool needsSelectedItems(const std::string& field)
{
    const auto kind = kindOf(field);
    return !kind || *kind == FieldKind::List;
}

bool lacksItems(const ConditionPanel& panel)
{
    return panel.selectedItems.empty() && needsSelectedItems(panel.field);
}

} // namespace

std::optional<ConditionProblem> checkConditions(const ConditionPanel& first, bool applySecond,
                                                const ConditionPanel& second)
{
    if (lacksItems(first))
        return firstConditionProblem();
    if (applySecond && lacksItems(second))
        return secondConditionProblem();
    return std::nullopt;
}

void storeCondition(ConditionSet& set, std::size_t slot, const ConditionPanel& panel,
                    std::int16_t applySecond)
{
    set.strCondField.at(slot) = panel.field;
    set.intApplySecond = applySecond;
    const auto kind = kindOf(panel.field);
    if (!kind)
        return;
    switch (*kind) {
    case FieldKind::List:
        set.strCondItems.at(slot) = panel.selectedItems;
        if (!panel.selectedItems.empty())
            set.booCondMatchAny.at(slot) = panel.matchAny;
        break;
    case FieldKind::Date:
        set.datCondFrom.at(slot) = panel.dateFrom;
        set.datCondTo.at(slot) = panel.dateTo;
        break;
    case FieldKind::Numeric:
        set.strCondMin.at(slot) = panel.minimum;
        set.strCondMax.at(slot) = panel.maximum;
        break;
    }
}

ConditionPanel storedCondition(const ConditionSet& set, std::size_t slot)
{
    ConditionPanel panel;
    panel.field = set.strCondField.at(slot);
    panel.selectedItems = set.strCondItems.at(slot);
    panel.matchAny = set.booCondMatchAny.at(slot);
    panel.dateFrom = set.datCondFrom.at(slot);
    panel.dateTo = set.datCondTo.at(slot);
    panel.minimum = set.strCondMin.at(slot);
    panel.maximum = set.strCondMax.at(slot);
    return panel;
}

} // namespace conditions
