#pragma once

#include "host/Fields.h"
#include "host/LocalDateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conditions {

enum class FieldKind { List, Date, Numeric };

struct ConditionField {
    std::string_view name; // the display name, as the editor lists it
    FieldKind kind;
    // The sales table's field that the condition tests.
    std::int16_t testedField;
    // List fields: the host's drop-down list that the editor's list shows; none for the sales
    // stages, whose list the editor gathers from the sales records.
    std::optional<std::int16_t> listScope = std::nullopt;
};

// The eight fields a condition can test, in the order the editor lists them.
inline constexpr std::array<ConditionField, 8> ConditionFields{{
    {"Products", FieldKind::List, host::field::Product, host::scope::Products},
    {"Types", FieldKind::List, host::field::Type, host::scope::Types},
    {"Competitors", FieldKind::List, host::field::Competitor, host::scope::Competitors},
    {"Sales Stages", FieldKind::List, host::field::SalesStage},
    {"Forecasted Close Dates", FieldKind::Date, host::field::CloseDate},
    {"Probabilities", FieldKind::Numeric, host::field::Probability},
    {"Units", FieldKind::Numeric, host::field::Units},
    {"Amounts", FieldKind::Numeric, host::field::Amount},
}};

// The field of ConditionFields named `name` (exact, case-sensitive); nothing for any other text.
std::optional<ConditionField> conditionField(std::string_view name);

// The list entry that stands for an empty field value.
inline constexpr std::string_view EmptyItem = "<<Empty>>";

// The date every date field holds before it is first set: day zero of an automation date.
inline constexpr host::LocalDateTime ZeroDate{
    std::chrono::local_days{std::chrono::year{1899} / 12 / 30}};

// How a conditions file named a date condition's days counting from the day it was read: "today",
// "today+N" or "today-N" for a day, or a period ("next quarter") for both. Empty where a day is a
// fixed date.
struct RelativeDates {
    std::string from;
    std::string to;
    // Instead of both days; `from` and `to` are then empty.
    std::string period;

    bool empty() const { return from.empty() && to.empty() && period.empty(); }

    friend bool operator==(const RelativeDates&, const RelativeDates&) = default;
};

// The two conditions shared by the condition editor and the lookup run, and the switch that
// applies the second. Slot 0 is the first condition, slot 1 the second. Only the field names
// outlive a run (in the program settings).
struct ConditionSet {
    static constexpr std::size_t Slots = 2;

    // Display name of the tested field; "" while the slot has never been defined in this run.
    std::array<std::string, Slots> strCondField;
    // 1 when the second condition applies, 0 when only the first does.
    std::int16_t intApplySecond = 0;
    // List fields: the selected entries' texts, in list order ("<<Empty>>" for an empty value).
    std::array<std::vector<std::string>, Slots> strCondItems;
    // List fields: true for "Or" (any selected item), false for "And" (all of them).
    std::array<bool, Slots> booCondMatchAny{};
    // Date field: the two pickers' values.
    std::array<host::LocalDateTime, Slots> datCondFrom{ZeroDate, ZeroDate};
    std::array<host::LocalDateTime, Slots> datCondTo{ZeroDate, ZeroDate};
    // Date field: how the conditions file that the record was opened from named the days above,
    // where it counted them from today. A day keeps its form while it stays the day that the form
    // was resolved to, so that saving the record writes the file's forms back; a day changed in
    // the editor is fixed from then on.
    std::array<RelativeDates, Slots> relativeDates;
    // Numeric fields: the bound boxes' texts (digits only, possibly empty).
    std::array<std::string, Slots> strCondMin;
    std::array<std::string, Slots> strCondMax;

    // Whether slot 1 counts: only while the second condition applies, whatever the slot holds.
    bool secondConditionApplies() const { return intApplySecond != 0; }
    // The slots that count, from slot 0: 1, or 2 when the second condition applies.
    std::size_t appliedConditionCount() const { return secondConditionApplies() ? 2 : 1; }

    friend bool operator==(const ConditionSet&, const ConditionSet&) = default;
};

// The program's one condition record, alive for the whole run.
ConditionSet& conditionSet();
// Puts the record back to its start values (a new run, or a new test).
void resetConditionSet();

} // namespace conditions
