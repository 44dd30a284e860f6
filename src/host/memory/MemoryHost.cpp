/*
 * Keeps one host's state and checks requests against it before changing anything. Two flags decide
 * what is allowed: requireRunning tests the first, and requireOpenDatabase tests both. Database
 * content is immutable behind a shared pointer, so a change builds a new HostDatabase and swaps
 * the pointer, while holders of the old one keep reading it.
 */
#include "host/memory/MemoryHost.h"

#include "host/Fault.h"

#include <utility>
#include <vector>

namespace memoryhost {

namespace {

[[noreturn]] void hostCallFailed(const std::string& description)
{
    throw host::Fault(host::Fault::HostCallFailed, description);
}

} // namespace

MemoryHost::MemoryHost(host::DatabaseContent content, std::string databaseName)
    : m_database(std::make_shared<const HostDatabase>(std::move(databaseName), std::move(content)))
{
}

void MemoryHost::open()
{
    if (!m_running)
        forgetViewsAndCommands();
    m_running = true;
    m_databaseOpen = true;
    // A list of IDs could name contacts that the database now open does not have.
    m_lookup = host::Lookup::allContacts();
}

void MemoryHost::close()
{
    if (!m_running)
        forgetViewsAndCommands();
    m_running = true;
    m_databaseOpen = false;
    m_lookup = host::Lookup::allContacts();
}

void MemoryHost::openDatabase(std::string name, host::DatabaseContent content)
{
    m_database = std::make_shared<const HostDatabase>(std::move(name), std::move(content));
    open();
}

void MemoryHost::deleteContact(const std::string& contactId)
{
    // A copy: the host's database is replaced below.
    const std::shared_ptr<const HostDatabase> database = requireOpenDatabase();
    // Called for its check alone: an unknown ID faults here, before anything is replaced.
    database->contactPositions({contactId});
    host::DatabaseContent content = database->content();
    std::erase_if(content.contacts, [&contactId](const host::ContactRecord& contact) {
        return contact.id == contactId;
    });
    std::erase_if(content.sales,
                  [&contactId](const host::SaleRecord& sale) { return sale.contact == contactId; });
    // The name stays the same, so requireDatabase still accepts the database for callers that
    // asked for it by name.
    m_database = std::make_shared<const HostDatabase>(database->name(), std::move(content));
    // A lookup of all contacts needs no change, as state() expands it from the new database. A
    // list that loses its last ID stays an empty list and does not turn into all contacts.
    std::erase(m_lookup.contactIds, contactId);
}

void MemoryHost::quit()
{
    m_running = false;
    m_databaseOpen = false;
    m_lookup = host::Lookup::allContacts();
    forgetViewsAndCommands();
}

void MemoryHost::setLookupAll()
{
    requireOpenDatabase();
    m_lookup = host::Lookup::allContacts();
}

void MemoryHost::setLookup(const std::vector<std::string>& contactIds)
{
    // The positions are dropped; the call is there to fault on unknown or repeated IDs before the
    // lookup changes.
    requireOpenDatabase()->contactPositions(contactIds);
    m_lookup = host::Lookup::of(contactIds);
}

HostState MemoryHost::state() const
{
    HostState state;
    state.running = m_running;
    if (m_databaseOpen) {
        state.openDatabase = m_database->name();
        state.currentLookup = m_lookup.all ? m_database->allContactIds() : m_lookup.contactIds;
    }
    // The map runs in ascending number and numbers only grow, so this gives the oldest view first.
    for (const auto& [number, view] : m_views)
        state.views.push_back(view);
    state.commands = m_commands;
    return state;
}

void MemoryHost::requireRunning() const
{
    if (!m_running)
        hostCallFailed("The host is not running");
}

void MemoryHost::openFile(const std::string& name)
{
    requireRunning();
    // The name is compared even when the database is closed, so a closed database can be opened
    // again by its name.
    if (name != m_database->name()) {
        throw host::Fault(host::Fault::FileAccess,
                          "Cannot open the database (" + name + "): this host has no such database");
    }
    open();
}

bool MemoryHost::isDatabaseOpen() const
{
    requireRunning();
    return m_databaseOpen;
}

const std::shared_ptr<const HostDatabase>& MemoryHost::requireOpenDatabase() const
{
    requireRunning();
    if (!m_databaseOpen)
        throw host::Fault(host::Fault::Kind::DatabaseClosed, "No database is open in the host");
    return m_database;
}

void MemoryHost::requireDatabase(const std::string& name) const
{
    // An empty name returns before any check, so callers that need a running host must ask for
    // that themselves.
    if (name.empty())
        return;
    const auto& database = requireOpenDatabase();
    if (database->name() != name) {
        throw host::Fault(host::Fault::Kind::DatabaseSwitched,
                          "The host has another database open: " + database->name());
    }
}

host::Lookup MemoryHost::currentLookup() const
{
    requireOpenDatabase();
    return m_lookup;
}

std::int64_t MemoryHost::createView(const std::string& type)
{
    requireRunning();
    // The first view gets number 1. quit clears the views but not the counter, so a view object
    // from before a restart cannot reach a newer view.
    m_views[++m_lastView] = ViewState{type, std::nullopt, {}};
    return m_lastView;
}

void MemoryHost::setViewContacts(std::int64_t view, const std::vector<std::string>& contactIds)
{
    const auto& database = requireOpenDatabase();
    ViewState& shown = requireView(view);
    // The last of the checks; the view's contacts and the current lookup change together only
    // after the database, the view and the IDs have all passed.
    database->contactPositions(contactIds);
    shown.contacts = contactIds;
    m_lookup = host::Lookup::of(contactIds);
}

void MemoryHost::setActiveTab(std::int64_t view, const std::string& tab)
{
    requireRunning();
    requireView(view).activeTab = tab;
}

void MemoryHost::recordCommand(int number)
{
    requireRunning();
    m_commands.push_back(number);
}

ViewState& MemoryHost::requireView(std::int64_t view)
{
    // find, not operator[], which would add an empty view under an unknown number.
    const auto found = m_views.find(view);
    if (found == m_views.end())
        hostCallFailed("The contact view no longer exists in the host");
    return found->second;
}

void MemoryHost::forgetViewsAndCommands()
{
    m_views.clear();
    m_commands.clear();
}

} // namespace memoryhost
