#include "conditions/ConditionEvaluators.h"

#include "conditions/MatchSales.h"
#include "host/Fields.h"

#include <algorithm>

namespace conditions {

namespace {

std::string isoDay(host::LocalDateTime date)
{
    return host::formatDateTime(std::chrono::floor<std::chrono::days>(date));
}

// "low~high", the form of a range that MatchSales takes.
std::string range(const std::string& low, const std::string& high)
{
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

// The contacts that have a record with every item: each item's contacts first (one scan per
// item), then the contacts of the shortest list (the earliest on a tie) found in all of them.
// Empty as soon as one item has no record.
IdString contactsWithEveryItem(const std::vector<std::string>& items, std::int16_t field,
                               TableReader& sales)
{
    std::vector<IdString> contactsOfItem;
    contactsOfItem.reserve(items.size());
    for (const auto& item : items)
        contactsOfItem.push_back(
            MatchSales(sales, field, operators::Equals, item, host::field::SaleContactId));
    const IdString* base = &contactsOfItem.front();
    for (const auto& contacts : contactsOfItem) {
        if (contacts.count() < base->count())
            base = &contacts;
    }
    IdString result;
    for (const std::string_view contact : *base) {
        const bool hasEveryItem =
            std::all_of(contactsOfItem.begin(), contactsOfItem.end(),
                        [&](const IdString& contacts) { return contacts.contains(contact); });
        if (hasEveryItem)
            result.add(contact);
    }
    return result;
}

// The records of every item, one scan per item.
IdString salesOfItems(const std::vector<std::string>& items, std::int16_t field, TableReader& sales)
{
    IdString result;
    for (const auto& item : items) {
        const IdString itemSales =
            MatchSales(sales, field, operators::Equals, item, host::field::SaleId);
        for (const std::string_view sale : itemSales)
            result.add(sale);
    }
    return result;
}

// One scan: the records among `selectedSales` whose contact is among `contacts`. Each record's ID
// and contact are both read, as every record is met once.
IdString salesOfContacts(const IdString& selectedSales, const IdString& contacts,
                         TableReader& sales)
{
    IdString result;
    sales.scan([&](host::Table& table) {
        const std::string sale = table.Data(host::field::SaleId).toText();
        const std::string contact = table.Data(host::field::SaleContactId).toText();
        if (selectedSales.contains(sale) && contacts.contains(contact))
            result.add(sale);
    });
    return result;
}

IdString salesOfContactsWithAllItems(const std::vector<std::string>& items, std::int16_t field,
                                     TableReader& sales)
{
    sales.expectScans(int(2 * items.size() + 1));
    const IdString contacts = contactsWithEveryItem(items, field, sales);
    if (contacts.empty())
        return {};
    const IdString selectedSales = salesOfItems(items, field, sales);
    return salesOfContacts(selectedSales, contacts, sales);
}

} // namespace

IdString EvaluateCondition(ConditionSet& conditions, std::size_t slot, TableReader& sales)
{
    const auto index = conditionFieldIndex(conditions.strCondField.at(slot));
    if (!index)
        return {};
    const ConditionField& tested = ConditionFields[*index];
    const std::int16_t field = tested.testedField;
    switch (tested.kind) {
    case FieldKind::List:
        return EvalListCondition(conditions, field, slot, sales);
    case FieldKind::Date:
        return EvalDateCondition(conditions, slot, sales);
    case FieldKind::Numeric:
        return EvalNumericCondition(conditions, field, slot, sales);
    }
    return {};
}

IdString EvalDateCondition(const ConditionSet& conditions, std::size_t slot, TableReader& sales)
{
    const std::string days =
        range(isoDay(conditions.datCondFrom.at(slot)), isoDay(conditions.datCondTo.at(slot)));
    return MatchSales(sales, host::field::CloseDate, operators::BetweenDate, days,
                      host::field::SaleId);
}

IdString EvalNumericCondition(ConditionSet& conditions, std::int16_t field, std::size_t slot,
                              TableReader& sales)
{
    std::string& min = conditions.strCondMin.at(slot);
    if (min.empty())
        min = std::string("0"); // an empty minimum is 0, and the record says so from now on
    return MatchSales(sales, field, operators::Between, range(min, conditions.strCondMax.at(slot)),
                      host::field::SaleId);
}

IdString EvalListCondition(const ConditionSet& conditions, std::int16_t field, std::size_t slot,
                           TableReader& sales)
{
    const std::vector<std::string> items = fieldValuesOf(conditions.strCondItems.at(slot));
    if (items.empty())
        return {};
    if (items.size() == 1)
        return EvalSingleItem(items.front(), field, sales);
    return EvalMultiItem(items, field, conditions.booCondMatchAny.at(slot), sales);
}

IdString EvalSingleItem(const std::string& item, std::int16_t field, TableReader& sales)
{
    return MatchSales(sales, field, operators::Equals, item, host::field::SaleId);
}

IdString EvalMultiItem(const std::vector<std::string>& items, std::int16_t field, bool matchAny,
                       TableReader& sales)
{
    if (items.empty())
        return {};
    if (matchAny)
        return MatchSales(sales, field, operators::Includes, items, host::field::SaleId);
    return salesOfContactsWithAllItems(items, field, sales);
}

} // namespace conditions
