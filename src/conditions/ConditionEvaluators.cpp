/*
 * Turns a slot of the condition record into a RecordCondition and collects the sale IDs that meet
 * it. The small builders make the condition for a date, a number or a list; SlotCondition chooses
 * among them by field name, while the Eval functions for one kind take the choice as made. All the
 * evaluators end in saleIdsMeeting, which makes the one pass. A condition that can pass no record
 * is an empty optional and gives an empty result without a pass.
 */
#include "conditions/ConditionEvaluators.h"

#include "conditions/MatchSales.h"
#include "host/Fields.h"

#include <span>
#include <utility>

namespace conditions {

namespace {

// Drops the time of day, so 17:30 on a day becomes 00:00 of that day. floor rounds towards the
// earlier day for dates before 1970 as well, where a plain duration cast would round towards the
// later one.
std::string isoDay(host::LocalDateTime date)
{
    return host::formatDateTime(std::chrono::floor<std::chrono::days>(date));
}

// "low~high", the form of a range that the operators take.
std::string range(const std::string& low, const std::string& high)
{
    // An empty bound leaves its side blank: "10" and "" give "10~".
    std::string text = low;
    text += '~';
    return text += high;
}

// The selected items as the field holds them: "<<Empty>>" is the empty value.
std::vector<std::string> fieldValuesOf(const std::vector<std::string>& items)
{
    std::vector<std::string> values;
    values.reserve(items.size());
    for (const auto& item : items)
        values.push_back(item == EmptyItem ? std::string() : item);
    return values;
}

RecordCondition withTest(std::int16_t field, std::string_view operatorName,
                         std::span<const std::string> values)
{
    RecordCondition condition;
    condition.field = field;
    condition.tests.push_back(RecordTest::forOperator(operatorName, values));
    return condition;
}

RecordCondition withTest(std::int16_t field, std::string_view operatorName,
                         const std::string& value)
{
    // The span views the caller's string as a list of one, without copying it.
    return withTest(field, operatorName, std::span(&value, 1));
}

RecordCondition dateCondition(const ConditionSet& conditions, std::size_t slot)
{
    return withTest(
        host::field::CloseDate, operators::BetweenDate,
        range(isoDay(conditions.datCondFrom.at(slot)), isoDay(conditions.datCondTo.at(slot))));
}

// Changes the record as well as reading it: with minimum "" and maximum "50", strCondMin becomes
// "0" and the test gets "0~50". An empty maximum is passed on as it is.
RecordCondition numericCondition(ConditionSet& conditions, std::int16_t field, std::size_t slot)
{
    std::string& min = conditions.strCondMin.at(slot);
    if (min.empty())
        min = std::string("0"); // an empty minimum is 0, and the record says so from now on
    return withTest(field, operators::Between, range(min, conditions.strCondMax.at(slot)));
}

// Needs at least one item; the callers deal with an empty list first. One item means the same in
// both modes, so it becomes a plain Equals test. Several items become a single Includes test in
// any-item mode. In all-items mode they become one Equals test per item, in item order, so that it
// can be told which of the items a record holds.
RecordCondition itemsCondition(const std::vector<std::string>& items, std::int16_t field,
                               bool matchAny)
{
    if (items.size() == 1)
        return withTest(field, operators::Equals, items.front());
    if (matchAny)
        return withTest(field, operators::Includes, items);
    RecordCondition condition;
    condition.field = field;
    condition.everyItem = true;
    for (const auto& item : items)
        condition.tests.push_back(RecordTest::forOperator(operators::Equals, std::span(&item, 1)));
    return condition;
}

std::optional<RecordCondition> listCondition(const ConditionSet& conditions, std::int16_t field,
                                             std::size_t slot)
{
    const std::vector<std::string> items = fieldValuesOf(conditions.strCondItems.at(slot));
    if (items.empty())
        return std::nullopt;
    return itemsCondition(items, field, conditions.booCondMatchAny.at(slot));
}

// The IDs of the records that meet `condition`, in one pass.
IdString saleIdsMeeting(const RecordCondition& condition, TableReader& sales)
{
    return collectMeeting(std::span(&condition, 1), host::field::SaleId, sales);
}

} // namespace

// A slot number outside the record makes at() throw std::out_of_range, whereas an unknown field
// name just gives nothing.
std::optional<RecordCondition> SlotCondition(ConditionSet& conditions, std::size_t slot)
{
    const auto tested = conditionField(conditions.strCondField.at(slot));
    if (!tested)
        return std::nullopt;
    switch (tested->kind) {
    case FieldKind::List:
        return listCondition(conditions, tested->testedField, slot);
    case FieldKind::Date:
        return dateCondition(conditions, slot);
    case FieldKind::Numeric:
        return numericCondition(conditions, tested->testedField, slot);
    }
    return std::nullopt;
}

IdString EvaluateCondition(ConditionSet& conditions, std::size_t slot, TableReader& sales)
{
    const auto condition = SlotCondition(conditions, slot);
    return condition ? saleIdsMeeting(*condition, sales) : IdString();
}

// Does not look at the slot's field name: the caller has already settled that this is a date
// condition.
IdString EvalDateCondition(const ConditionSet& conditions, std::size_t slot, TableReader& sales)
{
    return saleIdsMeeting(dateCondition(conditions, slot), sales);
}

IdString EvalNumericCondition(ConditionSet& conditions, std::int16_t field, std::size_t slot,
                              TableReader& sales)
{
    return saleIdsMeeting(numericCondition(conditions, field, slot), sales);
}

IdString EvalListCondition(const ConditionSet& conditions, std::int16_t field, std::size_t slot,
                           TableReader& sales)
{
    const auto condition = listCondition(conditions, field, slot);
    return condition ? saleIdsMeeting(*condition, sales) : IdString();
}

// Takes `item` literally. The change from "<<Empty>>" to "" is made in listCondition, so a direct
// caller passes "" for an empty field.
IdString EvalSingleItem(const std::string& item, std::int16_t field, TableReader& sales)
{
    return saleIdsMeeting(withTest(field, operators::Equals, item), sales);
}

IdString EvalMultiItem(const std::vector<std::string>& items, std::int16_t field, bool matchAny,
                       TableReader& sales)
{
    // Keeps an empty list away from itemsCondition, which would build a condition with nothing to
    // test.
    if (items.empty())
        return {};
    return saleIdsMeeting(itemsCondition(items, field, matchAny), sales);
}

} // namespace conditions
