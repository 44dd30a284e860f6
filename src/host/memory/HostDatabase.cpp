/*
 * Holds a database's content in memory and answers lookups on it. The constructor indexes the
 * contacts by ID once, so that contactPositions() can turn IDs into positions without searching
 * the contact table. Bad scopes and bad IDs are thrown as faults.
 */
#include "host/memory/HostDatabase.h"

#include "host/Fault.h"
#include "host/Fields.h"
#include "host/QuotedText.h"

#include <unordered_set>

namespace memoryhost {

namespace {

[[noreturn]] void hostCallFailed(const std::string& description)
{
    throw host::Fault(host::Fault::HostCallFailed, description);
}

} // namespace

HostDatabase::HostDatabase(std::string name, host::DatabaseContent content)
    : m_name(std::move(name)), m_content(std::move(content))
{
    // The keys view the IDs held in m_content, which stays where it is from now on.
    m_contactPositions.reserve(m_content.contacts.size());
    for (std::size_t position = 0; position < m_content.contacts.size(); ++position)
        m_contactPositions.emplace(m_content.contacts[position].id, position);
}

// The result refers to the vector inside this object, so it must not be used after the database is
// gone.
const std::vector<std::string>& HostDatabase::list(std::int16_t scope) const
{
    switch (scope) {
    case host::scope::Products:
        return m_content.products;
    case host::scope::Types:
        return m_content.types;
    case host::scope::Competitors:
        return m_content.competitors;
    default:
        hostCallFailed("Invalid scope " + std::to_string(scope) +
                       " for the list table (1 products, 2 types, 3 competitors)");
    }
}

// Keeps the caller's order: with contacts A, B, C, the IDs C, A give 2, 0. One bad ID fails the
// whole call, and no partial result is returned.
std::vector<std::size_t> HostDatabase::contactPositions(const std::vector<std::string>& ids) const
{
    std::vector<std::size_t> positions;
    positions.reserve(ids.size());
    // These views point into `ids`, which outlives the set.
    std::unordered_set<std::string_view> seen;
    seen.reserve(ids.size());
    for (const auto& id : ids) {
        const auto found = m_contactPositions.find(id);
        if (found == m_contactPositions.end()) {
            throw host::Fault(host::Fault::Kind::Refused, "Unknown contact ID " + host::quoted(id)
                                                              + ": no such contact in " + m_name);
        }
        // insert() reports false for an ID already seen, so C, A, C fails at the third entry.
        if (!seen.insert(id).second)
            throw host::Fault(host::Fault::Kind::Refused,
                              "The contact ID " + host::quoted(id) + " occurs twice in the lookup");
        positions.push_back(found->second);
    }
    return positions;
}

// Copies the IDs in table order, the order that positions count in.
std::vector<std::string> HostDatabase::allContactIds() const
{
    std::vector<std::string> ids;
    ids.reserve(m_content.contacts.size());
    for (const auto& contact : m_content.contacts)
        ids.push_back(contact.id);
    return ids;
}

} // namespace memoryhost
