#pragma once

#include "host/DatabaseContent.h"
#include "host/Lookup.h"
#include "host/memory/HostDatabase.h"
#include "host/memory/HostState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace memoryhost {

// A running host in memory, behaving as the stand-in host does towards the program: its database,
// current lookup, views and commands, and what its user does to it. The automation objects of
// MemoryHostConnector share it. One object is one host; it is used from one thread.
//
// The host knows one database at a time, by its name: the one it was made with until its user
// opens another. A database object keeps reading the
// content it attached to, as an open file would, whatever the host does meanwhile.
class MemoryHost {
public:
    // The host runs with `content` open as `databaseName`; the current lookup is all contacts.
    explicit MemoryHost(host::DatabaseContent content, std::string databaseName = "memory");

    // What the user does. open starts the host if it is not running and opens its database; the
    // current lookup becomes "all contacts". Views and commands of a running host are kept.
    void open();
    // The host keeps running (or starts) with no database open.
    void close();
    // The user opens another database, `content` as `name`, as open() opens the host's own; from
    // then on it is the host's database. Database objects attached before keep reading the one
    // they attached to.
    void openDatabase(std::string name, host::DatabaseContent content);
    // The user deletes a contact of the open database, with its sales/opportunity records, and
    // leaves the database open; a current lookup of listed contacts loses it. Database objects
    // attached before keep reading what they attached to. An unknown ID is a fault and changes
    // nothing.
    void deleteContact(const std::string& contactId);
    // The host stops running; its database, lookup, views and commands are forgotten.
    void quit();
    // Sets the current lookup; unknown or repeated IDs are a fault and change nothing.
    void setLookupAll();
    void setLookup(const std::vector<std::string>& contactIds);

    HostState state() const;

    // What the automation objects ask and tell the host. Each is fault 440 when the host does not
    // run; those that need the open database also when none is open.
    bool running() const { return m_running; }
    void requireRunning() const;
    // Opens `name`, which must be the host's database (fault 75 otherwise), as open() does.
    void openFile(const std::string& name);
    bool isDatabaseOpen() const;
    const std::shared_ptr<const HostDatabase>& requireOpenDatabase() const;
    // Fault::Kind::DatabaseClosed when no database is open, DatabaseSwitched when the open one is
    // not named `name`; nothing when `name` is empty.
    void requireDatabase(const std::string& name) const;
    // The current lookup as the host keeps it ("all contacts" is not expanded).
    host::Lookup currentLookup() const;
    // A new view of `type`; gives its number. Numbers are never used twice.
    std::int64_t createView(const std::string& type);
    // The view shows exactly `contactIds` in that order, which become the current lookup. Unknown
    // or repeated IDs, and a view that no longer exists, are faults that change nothing.
    void setViewContacts(std::int64_t view, const std::vector<std::string>& contactIds);
    void setActiveTab(std::int64_t view, const std::string& tab);
    void recordCommand(int number);

private:
    ViewState& requireView(std::int64_t view);
    void forgetViewsAndCommands();

    std::shared_ptr<const HostDatabase> m_database;
    bool m_running = true;
    bool m_databaseOpen = true;
    host::Lookup m_lookup;
    std::map<std::int64_t, ViewState> m_views;
    std::int64_t m_lastView = 0;
    std::vector<int> m_commands;
};

} // namespace memoryhost
