#include "host/cmhost/SqliteConnection.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace cmhost {

namespace {

bool isFileAccessError(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

int openFlags(SqliteConnection::Mode mode)
{
    const int flags = SQLITE_OPEN_NOMUTEX; // each connection serves one thread
    switch (mode) {
    case SqliteConnection::Mode::ReadOnly:
        return flags | SQLITE_OPEN_READONLY;
    case SqliteConnection::Mode::ReadWrite:
        // What the host writes, it writes to the file the path names, never through a symlink.
        return flags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    case SqliteConnection::Mode::ReadWriteCreate:
        return flags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    case SqliteConnection::Mode::Snapshot:
        return flags | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    return flags;
}

// The name SQLite is to open: the path as UTF-8, or for a snapshot a URI that asks for the file
// as it stands ("immutable"), every byte of the path that a URI would read otherwise escaped.
std::string nameToOpen(const std::filesystem::path& file, SqliteConnection::Mode mode)
{
    const std::string path = host::utf8FromPath(file);
    if (mode != SqliteConnection::Mode::Snapshot)
        return path;
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

} // namespace

void throwSqliteFault(int resultCode, const std::string& message, const std::filesystem::path& file,
                      std::string_view action)
{
    std::string description = "Cannot ";
    description += action;
    description += " (" + host::utf8FromPath(file) + "): ";
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
        description += "the file is not an SQLite database";
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        description += "the database is busy: another program has held it for "
                       + std::to_string(SqliteConnection::BusyTimeoutMilliseconds / 1000)
                       + " seconds (" + message + ")";
        break;
    case SQLITE_CORRUPT:
        description += "the database is damaged (" + message + ")";
        break;
    default:
        description += message;
        break;
    }
    throw SqliteFault(isFileAccessError(resultCode) ? host::Fault::FileAccess
                                                    : host::Fault::HostCallFailed,
                      description, resultCode);
}

bool SqliteFault::isBusy() const
{
    const int primary = m_resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqliteFault::isDamaged() const
{
    return (m_resultCode & 0xff) == SQLITE_CORRUPT;
}

namespace {

// Opening a FIFO waits for a writer that never comes, and a device is no database either: only a
// regular file (or none yet) goes on to SQLite.
void refuseAllButRegularFiles(const std::filesystem::path& file,
                              const std::filesystem::path& shownAs)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_type type = fs::status(file, error).type();
    if (type == fs::file_type::regular || type == fs::file_type::not_found || error)
        return;
    throw host::Fault(host::Fault::FileAccess,
                      "Cannot open the database (" + host::utf8FromPath(shownAs)
                          + "): not a regular file");
}

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Mode mode,
                                   const std::filesystem::path& shownAs)
    : m_file(shownAs.empty() ? file : shownAs)
{
    refuseAllButRegularFiles(file, m_file);
    // SQLite takes the name as UTF-8 on every platform.
    const int rc = sqlite3_open_v2(nameToOpen(file, mode).c_str(), &m_db, openFlags(mode), nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        // Opening never leaves a half-made connection behind: any failure is the file's.
        throw host::Fault(host::Fault::FileAccess,
                          "Cannot open the database (" + host::utf8FromPath(m_file)
                              + "): " + message);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteConnection::~SqliteConnection()
{
    // Every statement is finalized by its owner first; close_v2 copes with any left over.
    sqlite3_close_v2(m_db);
}

void SqliteConnection::exec(std::string_view sql)
{
    const std::string text(sql);
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "update the database");
}

SqliteStatement SqliteConnection::prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement,
                                      nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "read the database");
    return SqliteStatement(*this, statement);
}

namespace {

std::atomic<SqliteConnection::WaitCheck> g_waitCheck{nullptr};

// One step of a wait: short enough that a stop asked for meanwhile is seen at once.
constexpr int WaitStepMilliseconds = 20;

// SQLite's busy handler: wait one more step, or give up (0) once the time is over or the wait
// check says so.
int waitForBusyFile(void* timeout, int stepsSoFar)
{
    const int limit = *static_cast<const int*>(timeout);
    const SqliteConnection::WaitCheck check = g_waitCheck.load();
    if (stepsSoFar * WaitStepMilliseconds >= limit || (check && !check()))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(WaitStepMilliseconds));
    return 1;
}

} // namespace

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMilliseconds = milliseconds;
    const int rc = sqlite3_busy_handler(m_db, waitForBusyFile, &m_busyTimeoutMilliseconds);
    if (rc != SQLITE_OK)
        fail(rc, "set the busy timeout");
}

void SqliteConnection::setWaitCheck(WaitCheck check)
{
    g_waitCheck.store(check);
}

void SqliteConnection::fail(int resultCode, std::string_view action) const
{
    throwSqliteFault(resultCode, sqlite3_errmsg(m_db), m_file, action);
}

} // namespace cmhost
