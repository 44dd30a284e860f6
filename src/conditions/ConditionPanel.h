#pragma once

#include "conditions/ConditionSet.h"
#include "host/LocalDateTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace conditions {

// What one panel of the condition editor holds, as plain values: the chosen field and the values
// of every kind's controls (each kind keeps its values while another kind is shown).
struct ConditionPanel {
    std::string field;
    // List fields: the selected entries' texts, in list order.
    std::vector<std::string> selectedItems;
    // List fields: "Or" (any selected item) rather than "And" (all of them).
    bool matchAny = true;
    // Date field.
    host::LocalDateTime dateFrom = ZeroDate;
    host::LocalDateTime dateTo = ZeroDate;
    // Numeric fields: the bound boxes' texts.
    std::string minimum;
    std::string maximum;
};

// Why Done cannot store the conditions: a message box's text and title.
struct ConditionProblem {
    std::string text;
    std::string title;

    friend bool operator==(const ConditionProblem&, const ConditionProblem&) = default;
};

// The first line of Done's message on the condition in `slot` when it needs an item and has none;
// a conditions file's condition without items is told in the same words.
std::string noItemChosenText(std::size_t slot);

// Done's checks: the first condition, then (only when it applies) the second. Nothing when both
// may be stored.
std::optional<ConditionProblem> checkConditions(const ConditionPanel& first, bool applySecond,
                                                const ConditionPanel& second);

// Stores `panel` in `slot`: the field name, the second-condition switch, and only the values of
// the field's kind; the other kinds' values in the slot stay as they were. A list field without
// a selected item keeps its earlier mode.
void storeCondition(ConditionSet& set, std::size_t slot, const ConditionPanel& panel,
                    std::int16_t applySecond);

// The panel that `slot` was stored from, as far as the record holds it (the values of the kinds
// never stored keep their start values).
ConditionPanel storedCondition(const ConditionSet& set, std::size_t slot);

} // namespace conditions
