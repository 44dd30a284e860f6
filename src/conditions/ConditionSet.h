#pragma once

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
};

// The eight fields a condition can test, in the order the editor lists them.
inline constexpr std::array<ConditionField, 8> ConditionFields{{
    {"Products", FieldKind::List},
    {"Types", FieldKind::List},
    {"Competitors", FieldKind::List},
    {"Sales Stages", FieldKind::List},
    {"Forecasted Close Dates", FieldKind::Date},
    {"Probabilities", FieldKind::Numeric},
    {"Units", FieldKind::Numeric},
    {"Amounts", FieldKind::Numeric},
}};

// Position of `name` among ConditionFields (exact, case-sensitive); nothing for any other text.
std::optional<std::size_t> conditionFieldIndex(std::string_view name);

// The list entry that stands for an empty field value.
inline constexpr std::string_view EmptyItem = "<<Empty>>";

// The date every date field holds before it is first set: day zero of an automation date.
inline constexpr host::LocalDateTime ZeroDate{
    std::chrono::local_days{std::chrono::year{1899} / 12 / 30}};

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
    // Numeric fields: the bound boxes' texts (digits only, possibly empty).
    std::array<std::string, Slots> strCondMin;
    std::array<std::string, Slots> strCondMax;

    std::size_t intCondItemCount(std::size_t slot) const { return strCondItems.at(slot).size(); }

    friend bool operator==(const ConditionSet&, const ConditionSet&) = default;
};

// The program's one condition record, alive for the whole run.
ConditionSet& conditionSet();
// Puts the record back to its start values (a new run, or a new test).
void resetConditionSet();

} // namespace conditions
