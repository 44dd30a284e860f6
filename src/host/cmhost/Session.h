#pragma once

#include "host/cmhost/SessionState.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cmhost {

// The stand-in host's session: whether it runs, which database it has open, its current lookup,
// its views and the commands it received. Kept in one SQLite file (WAL mode, busy timeout) in a
// per-user folder, so that the command line and Orvalen see one host. Every failure is a
// host::Fault.
class Session {
public:
    // $XDG_DATA_HOME/cmhost, else ~/.local/share/cmhost.
    static std::filesystem::path defaultFolder();

    explicit Session(std::filesystem::path folder = defaultFolder());

    const std::filesystem::path& folder() const { return m_folder; }

    // Starts the host if it is not running and opens `database`; the current lookup becomes
    // "all contacts". Views and commands of a host that was already running are kept.
    void open(const std::filesystem::path& database);
    // The host keeps running with no database open.
    void close();
    // The host stops running; its views and commands are forgotten.
    void quit();
    // Sets the current lookup; unknown IDs are a fault.
    void setLookupAll();
    void setLookup(const std::vector<std::string>& contactIds);

    SessionState state() const;

private:
    std::filesystem::path m_folder;
};

} // namespace cmhost
