/*
 * Finds applied conditions whose range ends before it starts, and words a message about such a
 * range. emptyRanges walks the applied slots, looks up the kind of each field and hands the slot
 * to the date or the numeric check, which answers with nothing when the range can hold something.
 * describe then turns one finding into a line for the user.
 */
#include "conditionsfile/EmptyRanges.h"

#include "conditions/NumericBound.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"

#include <chrono>
#include <optional>

namespace conditionsfile {

namespace {

using conditions::ConditionSet;
using conditions::FieldKind;
using conditions::NumericBound;

std::optional<EmptyRange> emptyDateRange(const ConditionSet& set, std::size_t slot)
{
    // Whole days are compared, so 15:00 to 09:00 on the same day is still a range of one day.
    const auto from = std::chrono::floor<std::chrono::days>(set.datCondFrom.at(slot));
    const auto to = std::chrono::floor<std::chrono::days>(set.datCondTo.at(slot));
    if (from <= to)
        return std::nullopt;
    return EmptyRange{slot, true, host::formatDateTime(from), host::formatDateTime(to)};
}

std::optional<EmptyRange> emptyNumericRange(const ConditionSet& set, std::size_t slot)
{
    const std::string& min = set.strCondMin.at(slot);
    const std::string& max = set.strCondMax.at(slot);
    if (max.empty())
        return std::nullopt;
    // Compared as numbers, not as text, where "500" would sort after "1000"; equal bounds leave
    // one value and pass.
    if (NumericBound::fromDigits(min).compare(NumericBound::fromDigits(max)) <= 0)
        return std::nullopt;
    return EmptyRange{slot, false, min, max};
}

} // namespace

std::vector<EmptyRange> emptyRanges(const ConditionSet& set)
{
    std::vector<EmptyRange> empty;
    for (std::size_t slot = 0; slot < set.appliedConditionCount(); ++slot) {
        const auto field = conditions::conditionField(set.strCondField.at(slot));
        if (!field)
            continue;
        std::optional<EmptyRange> range;
        if (field->kind == FieldKind::Date)
            range = emptyDateRange(set, slot);
        else if (field->kind == FieldKind::Numeric)
            range = emptyNumericRange(set, slot);
        if (range)
            empty.push_back(std::move(*range));
    }
    return empty;
}

std::string describe(const EmptyRange& range)
{
    // A bound of digits can be as long as its file.
    return "condition " + std::to_string(range.slot + 1) + ": the range from "
           + host::shortened(range.from) + " to " + host::shortened(range.to) + (range.dates ? " holds no day" : " holds no value")
           + "; nothing can match";
}

} // namespace conditionsfile
