#include "conditions/SalesPass.h"

#include "conditions/Prefetch.h"
#include "host/Fields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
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
    // How the host that gave the fields reads its texts as numbers and dates.
    const host::TextValueReader& texts() const { return m_table.textValueReader(); }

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
            if (!m_condition.tests[item]->passes(value, record.texts()))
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

// For an every-item condition tested alone: each contact met with one of the items, in the order
// in which the pass first meets it so, with the items it has been met with as bits. One table
// where sets of contacts per item beside the contacts found would each take the record's contact,
// and each be asked about every contact found at the end.
//
// At a million records the table is far larger than the processor's caches, and a look at a
// random slot waits for memory. So the contacts are noted a batch at a time: the slots of the
// whole batch are fetched together, before any is needed, so that the waits overlap. The order of
// the notes is kept.
class ContactItems {
public:
    static constexpr std::size_t MostItems = 64;

    explicit ContactItems(std::size_t items)
        : m_everyItem(items == MostItems ? ~std::uint64_t(0) : (std::uint64_t(1) << items) - 1)
    {
        m_batch.reserve(BatchSize);
    }

    void note(std::string_view contact, std::size_t item)
    {
        if (!isPlainId(contact)) {
            // IdString's judgement of what is a record ID, its fault included; an empty contact
            // counts for nothing.
            IdString().add(contact);
            if (contact.empty())
                return;
        }
        Noted noted;
        std::copy(contact.begin(), contact.end(), noted.id.begin());
        noted.item = std::uint64_t(1) << item;
        m_batch.push_back(noted);
        if (m_batch.size() == BatchSize)
            noteBatch();
    }

    IdString withEveryItem()
    {
        noteBatch();
        IdString contacts;
        for (std::size_t entry = 0; entry < m_items.size(); ++entry) {
            if (m_items[entry] == m_everyItem)
                contacts.add(std::string_view(m_ids).substr(entry * IdString::IdLength,
                                                            IdString::IdLength));
        }
        return contacts;
    }

private:
    using Id = std::array<char, IdString::IdLength>;
    static constexpr std::size_t BatchSize = 32;

    // A contact with its entry's place plus 1; 0 an empty slot.
    struct Slot {
        Id id{};
        std::uint32_t entry = 0;
    };
    struct Noted {
        Id id{};
        std::uint64_t item = 0;
        std::size_t slot = 0;
    };

    static bool isPlainId(std::string_view id)
    {
        return id.size() == IdString::IdLength
               && std::all_of(id.begin(), id.end(), [](char byte) {
                      const auto value = static_cast<unsigned char>(byte);
                      return value >= 0x20 && value < 0x7F;
                  });
    }

    static std::uint64_t hashOf(const Id& id)
    {
        std::uint64_t hash = 0xCBF29CE484222325u;
        for (const char byte : id)
            hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3u;
        // A product carries a byte's bits only upwards, and the slot is taken from the low bits:
        // the high ones are folded in, or IDs that differ in their last digits crowd together.
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9u;
        return hash ^ (hash >> 32);
    }

    // The slot that holds `id`, or the empty one where it belongs, from `slot` on.
    std::size_t probe(const Id& id, std::size_t slot) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (;; slot = (slot + 1) & mask) {
            if (m_slots[slot].entry == 0 || m_slots[slot].id == id)
                return slot;
        }
    }

    void noteBatch()
    {
        // At most half the slots in use, so that a probe ends soon.
        if (2 * (m_items.size() + m_batch.size()) > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (Noted& noted : m_batch) {
            noted.slot = hashOf(noted.id) & mask;
            prefetch(&m_slots[noted.slot]);
        }
        for (const Noted& noted : m_batch) {
            Slot& slot = m_slots[probe(noted.id, noted.slot)];
            if (slot.entry == 0) {
                slot.id = noted.id;
                m_ids.append(noted.id.data(), noted.id.size());
                m_items.push_back(0);
                slot.entry = std::uint32_t(m_items.size());
            }
            m_items[slot.entry - 1] |= noted.item;
        }
        m_batch.clear();
    }

    void grow()
    {
        std::size_t size = std::max<std::size_t>(64, m_slots.size());
        while (2 * (m_items.size() + m_batch.size()) > size)
            size *= 2;
        m_slots.assign(size, Slot{});
        for (std::size_t entry = 0; entry < m_items.size(); ++entry) {
            Slot slot;
            std::copy_n(m_ids.begin() + std::ptrdiff_t(entry * IdString::IdLength),
                        IdString::IdLength, slot.id.begin());
            slot.entry = std::uint32_t(entry + 1);
            m_slots[probe(slot.id, hashOf(slot.id) & (size - 1))] = slot;
        }
    }

    std::uint64_t m_everyItem;
    std::vector<Noted> m_batch;
    // Each contact noted, in the order of its first note, and the items noted for it.
    std::string m_ids;
    std::vector<std::uint64_t> m_items;
    // A power of two of them.
    std::vector<Slot> m_slots;
};

// The contacts of the records that meet `condition`, an every-item condition alone: those with a
// record for each item, in the order in which their first record with one of the items comes.
IdString contactsWithEveryItem(const RecordCondition& condition, TableReader& sales)
{
    ContactItems contacts(condition.tests.size());
    sales.scan([&](host::Table& table) {
        RecordFields record(table);
        const host::Value& value = record[condition.field];
        for (std::size_t item = 0; item < condition.tests.size(); ++item) {
            if (condition.tests[item]->passes(value, record.texts()))
                contacts.note(record.contact(), item);
        }
    });
    return contacts.withEveryItem();
}

} // namespace

IdString collectMeeting(std::span<const RecordCondition> conditions, std::int16_t collectedField,
                        TableReader& sales)
{
    if (conditions.size() == 1 && conditions.front().everyItem
        && collectedField == host::field::SaleContactId && !conditions.front().tests.empty()
        && conditions.front().tests.size() <= ContactItems::MostItems)
        return contactsWithEveryItem(conditions.front(), sales);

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
                meets = condition.tests.front()->passes(value, record.texts());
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
