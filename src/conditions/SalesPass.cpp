#include "conditions/SalesPass.h"

#include "host/Fields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace conditions {

namespace {

// The fields of the current record read so far: each is asked of the host once at most.
class RecordFields {
public:
    explicit RecordFields(host::Table& table) : m_table(table) {}

    const host::Value& operator[](std::int16_t field)
    {
        for (std::size_t i = 0; i < m_read; ++i) {
            if (m_fields[i] == field)
                return m_values[i];
        }
        if (m_read == MostFields)
            throw std::logic_error("a record test reads more fields than a pass allows");
        m_fields[m_read] = field;
        m_values[m_read] = m_table.Data(field);
        return m_values[m_read++];
    }
    std::string contact() { return (*this)[host::field::SaleContactId].toText(); }

private:
    // Two tested fields, the collected field and the contact.
    static constexpr std::size_t MostFields = 4;
    host::Table& m_table;
    std::array<std::int16_t, MostFields> m_fields{};
    std::array<host::Value, MostFields> m_values;
    std::size_t m_read = 0;
};

// For an every-item condition: the contacts that have a record with each item, item by item.
class ItemContacts {
public:
    explicit ItemContacts(const RecordCondition& condition)
        : m_condition(condition), m_contactsOfItem(condition.tests.size())
    {
    }

    // Notes the record's contact under each item its field equals; whether there was one.
    bool note(const host::Value& value, RecordFields& record)
    {
        std::string contact;
        bool matched = false;
        for (std::size_t item = 0; item < m_contactsOfItem.size(); ++item) {
            if (!m_condition.tests[item]->passes(value))
                continue;
            if (!matched)
                contact = record.contact();
            m_contactsOfItem[item].add(contact);
            matched = true;
        }
        return matched;
    }

    bool hasEveryItem(std::string_view contact) const
    {
        return std::all_of(m_contactsOfItem.begin(), m_contactsOfItem.end(),
                           [&](const IdString& contacts) { return contacts.contains(contact); });
    }

private:
    const RecordCondition& m_condition;
    std::vector<IdString> m_contactsOfItem;
};

} // namespace

IdString collectMeeting(std::span<const RecordCondition> conditions, std::int16_t collectedField,
                        TableReader& sales)
{
    std::vector<std::pair<std::size_t, ItemContacts>> itemContacts;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (conditions[i].everyItem)
            itemContacts.emplace_back(i, ItemContacts(conditions[i]));
    }
    const auto itemContactsOf = [&](std::size_t condition) -> ItemContacts* {
        for (auto& [index, contacts] : itemContacts) {
            if (index == condition)
                return &contacts;
        }
        return nullptr;
    };
    const bool collectsContacts = collectedField == host::field::SaleContactId;

    // Records that meet every record test: their collected value, and, while an every-item
    // condition is to decide at the end of the pass, their contact (when that is not what is
    // collected anyway).
    IdString found;
    std::vector<std::pair<std::string, std::string>> foundWithContact;
    sales.scan([&](host::Table& table) {
        RecordFields record(table);
        bool meets = true;
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const RecordCondition& condition = conditions[i];
            if (!meets && !condition.everyItem)
                continue;
            const host::Value& value = record[condition.field];
            if (ItemContacts* contacts = itemContactsOf(i))
                meets = contacts->note(value, record) && meets;
            else
                meets = condition.tests.front()->passes(value);
        }
        if (!meets)
            return;
        if (itemContacts.empty() || collectsContacts)
            found.add(record[collectedField].toText());
        else
            foundWithContact.emplace_back(record[collectedField].toText(), record.contact());
    });
    if (itemContacts.empty())
        return found;

    const auto hasEveryItem = [&](std::string_view contact) {
        return std::all_of(itemContacts.begin(), itemContacts.end(),
                           [&](const auto& entry) { return entry.second.hasEveryItem(contact); });
    };
    IdString result;
    if (collectsContacts) {
        for (const std::string_view contact : found) {
            if (hasEveryItem(contact))
                result.add(contact);
        }
    } else {
        for (const auto& [value, contact] : foundWithContact) {
            if (hasEveryItem(contact))
                result.add(value);
        }
    }
    return result;
}

} // namespace conditions
