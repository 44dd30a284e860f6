#pragma once

#include "host/Lookup.h"
#include "host/cmhost/SessionState.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cmhost {

// The stand-in host's session: whether it runs, which database it has open, its current lookup,
// its views and the commands it received. Kept in one SQLite file (WAL mode, busy timeout) in a
// per-user folder, so that the command line and Orvalen see one host. Every failure is a
// host::Fault.
//
// A Session object holds no connection: every call opens the file, does its work in one
// transaction and closes it again, so any number of Session objects in any number of processes
// share one host. Reading a session that was never written gives a host that does not run; the
// folder (mode 0700) and the file are made by the first change.
class Session {
public:
    // $XDG_DATA_HOME/cmhost, else ~/.local/share/cmhost.
    static std::filesystem::path defaultFolder();

    explicit Session(std::filesystem::path folder = defaultFolder());

    const std::filesystem::path& folder() const { return m_folder; }
    // The session's SQLite file, "session.sqlite" in the folder.
    std::filesystem::path file() const;

    // `file` as the host names an open database: absolute, with every symlink and ".." resolved
    // through the file system as the kernel does ("link/../db.sqlite" is the file beside the
    // link's target, not "./db.sqlite").
    static std::filesystem::path resolved(const std::filesystem::path& file);

    // Starts the host if it is not running and opens `database`; the current lookup becomes
    // "all contacts". Views and commands of a host that was already running are kept. A file that
    // is not a host database is a fault, and nothing changes.
    void open(const std::filesystem::path& database);
    // The host keeps running with no database open (a host that did not run is started so).
    void close();
    // The host stops running; its database, lookup, views and commands are forgotten.
    void quit();
    // Sets the current lookup; unknown IDs are a fault.
    void setLookupAll();
    void setLookup(const std::vector<std::string>& contactIds);

    SessionState state() const;

    // What the automation objects ask and tell the host. createView, setViewContacts,
    // setActiveTab and recordCommand are fault 440 when the host does not run; currentLookup and
    // setViewContacts also when it has no database open. setViewContacts and recordCommand given
    // a `requiredDatabase` (an open database as the host names it) change nothing unless the host
    // has that database open: they are then Fault::Kind::DatabaseClosed or DatabaseSwitched.
    bool running() const;
    std::optional<std::filesystem::path> openDatabase() const;
    // The current lookup as the host keeps it ("all contacts" is not expanded).
    host::Lookup currentLookup() const;
    // How many contacts the current lookup shows, without listing them.
    std::size_t currentLookupSize() const;
    // A new view of `type`; gives its number.
    std::int64_t createView(const std::string& type);
    // The view shows exactly `contactIds` in that order, which become the current lookup. Unknown
    // or repeated IDs, and a view that no longer exists, are faults.
    void setViewContacts(std::int64_t view, const std::vector<std::string>& contactIds,
                         const std::string& requiredDatabase = {});
    void setActiveTab(std::int64_t view, const std::string& tab);
    void recordCommand(int number, const std::string& requiredDatabase = {});

private:
    std::filesystem::path m_folder;
};

} // namespace cmhost
