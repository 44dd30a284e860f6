#include "conditions/ConditionPanel.h"

#include <chrono>

namespace conditions {

namespace {

// The text of both messages is two lines, joined by CR LF on every platform, so that the texts
// are the same everywhere; the message box breaks the line there.
constexpr const char* LineBreak = "\r\n";

std::optional<FieldKind> kindOf(const std::string& field)
{
    if (const auto known = conditionField(field))
        return known->kind;
    return std::nullopt;
}

ConditionProblem firstConditionProblem()
{
    return {noItemChosenText(0) + LineBreak +
                "Or if you don't want to apply a condition, click Cancel to exit the Define a "
                "condition window.",
            "The first condition is not properly defined"};
}

ConditionProblem secondConditionProblem()
{
    return {noItemChosenText(1) + LineBreak +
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

bool sameDay(host::LocalDateTime one, host::LocalDateTime other)
{
    using std::chrono::days;
    return std::chrono::floor<days>(one) == std::chrono::floor<days>(other);
}

// The forms counted from today that `panel` leaves standing in `slot`: those of the days it does
// not change. A period names both days, so it stands only while both do.
void keepUnchangedRelativeDates(ConditionSet& set, std::size_t slot, const ConditionPanel& panel)
{
    RelativeDates& named = set.relativeDates.at(slot);
    const bool fromKept = sameDay(panel.dateFrom, set.datCondFrom.at(slot));
    const bool toKept = sameDay(panel.dateTo, set.datCondTo.at(slot));
    if (!fromKept)
        named.from.clear();
    if (!toKept)
        named.to.clear();
    if (!fromKept || !toKept)
        named.period.clear();
}

} // namespace

std::string noItemChosenText(std::size_t slot)
{
    return slot == 0 ? "You need to choose an item from the list for the 1st condition."
                     : "You need to choose an item from the list for the 2nd condition";
}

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
        keepUnchangedRelativeDates(set, slot, panel);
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
