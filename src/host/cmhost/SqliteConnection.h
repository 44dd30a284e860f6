#pragma once

#include "host/Fault.h"
#include "host/cmhost/SqliteStatement.h"

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace cmhost {

// One SQLite connection (RAII). Every failure is a host::Fault: 75 when the file cannot be opened,
// read or written, 440 for anything else. SQL text is always fixed by the program; outside values
// reach SQLite only as bound parameters of a SqliteStatement.
class SqliteConnection {
public:
    // Snapshot reads the file as it stands, without locks and without its write-ahead log: only
    // for a file that no program can be changing, such as one in a folder that takes no writes.
    enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate, Snapshot };

    // How long a connection waits for another program that holds the file before it reports the
    // file busy: long enough for any other process's short transaction; the command line and
    // Orvalen never hold the session or a database for longer than one call.
    static constexpr int BusyTimeoutMilliseconds = 10000;

    // `shownAs` names the file in fault descriptions (a file built under a temporary name is
    // reported under the name it will have); empty means `file` itself.
    SqliteConnection(const std::filesystem::path& file, Mode mode,
                     const std::filesystem::path& shownAs = {});
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs fixed SQL (one or more statements without parameters).
    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // Waits up to `milliseconds` for another program that holds the file, in short steps, each
    // after asking the process's wait check (setWaitCheck) whether to wait on at all.
    void setBusyTimeout(int milliseconds);

    // Asked before each further moment of waiting for a busy file: false gives the wait up, and
    // the call fails as busy. Process-wide, for a command that a signal asks to stop while it
    // waits for the host; none (the default) always waits on.
    using WaitCheck = bool (*)();
    static void setWaitCheck(WaitCheck check);

    // The file as fault descriptions name it.
    const std::filesystem::path& file() const { return m_file; }
    sqlite3* handle() const { return m_db; }

    // Throws the fault that SQLite's last error on this connection stands for; `action` says what
    // was being done ("reading the sales table").
    [[noreturn]] void fail(int resultCode, std::string_view action) const;

private:
    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    int m_busyTimeoutMilliseconds = 0;
};

// A fault of SQLite, which keeps its result code, so that a caller can tell a busy or a damaged
// file from one that is no database of the host's.
class SqliteFault : public host::Fault {
public:
    SqliteFault(int number, const std::string& description, int resultCode)
        : host::Fault(number, description), m_resultCode(resultCode)
    {
    }

    bool isBusy() const;
    bool isDamaged() const;

private:
    int m_resultCode;
};

// The fault for an SQLite result code, with SQLite's own message.
[[noreturn]] void throwSqliteFault(int resultCode, const std::string& message,
                                   const std::filesystem::path& file, std::string_view action);

} // namespace cmhost
