/*
 * Lays out the tables of a host database and recognises such a file when it is opened. A writer
 * calls createTables(), inserts its rows and then calls finish(), which adds the indexes and the
 * version row. Readers come through openForReading(), which hands out a connection once the
 * application ID and the version match.
 */
#include "host/cmhost/DatabaseSchema.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"

#include <string>

namespace cmhost::DatabaseSchema {

namespace {

// "CMHD": marks the file as a host database before any table is looked at.
constexpr int ApplicationId = 0x434D4844;

// pos is the rowid of contacts and sales, so reading in its order needs no sorting, and an index
// on contact holds each contact's sales in that order. properties has to keep its rowid, by which
// its rows are read back.
constexpr const char* TablesSql = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL) STRICT;
CREATE TABLE properties (key TEXT PRIMARY KEY, value TEXT NOT NULL) STRICT;
CREATE TABLE contacts (
    pos INTEGER PRIMARY KEY,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    company TEXT NOT NULL
) STRICT;
CREATE TABLE sales (
    pos INTEGER PRIMARY KEY,
    id TEXT NOT NULL,
    contact TEXT NOT NULL REFERENCES contacts (id),
    product TEXT,
    type TEXT,
    competitor TEXT,
    stage TEXT,
    probability REAL,
    units REAL,
    amount REAL,
    close INTEGER
) STRICT;
CREATE TABLE list_items (
    list INTEGER NOT NULL CHECK (list BETWEEN 1 AND 3),
    pos INTEGER NOT NULL,
    item TEXT NOT NULL,
    PRIMARY KEY (list, pos)
) STRICT, WITHOUT ROWID;
)sql";

[[noreturn]] void notAHostDatabase(const std::filesystem::path& file, const std::string& why)
{
    throw host::Fault(host::Fault::HostCallFailed,
                      "The file " + host::utf8FromPath(file) + " is not a cmhost database (" + why
                          + ")");
}

// Gives 0 when the query has no row.
std::int64_t singleNumber(SqliteConnection& connection, std::string_view sql)
{
    auto statement = connection.prepare(sql);
    return statement.step() ? statement.int64(0) : 0;
}

// The order matters: the ID tells a foreign file before any table is read, and the table's
// existence is tested before its version is selected, which would otherwise fail with a bare SQL
// error.
void checkVersion(SqliteConnection& connection)
{
    const auto& file = connection.file();
    std::int64_t applicationId = 0;
    try {
        applicationId = singleNumber(connection, "PRAGMA application_id");
    } catch (const SqliteFault& fault) {
        // A busy or a damaged database is the host's all the same, and is reported as such.
        if (fault.number() != host::Fault::HostCallFailed || fault.isBusy() || fault.isDamaged())
            throw;
        notAHostDatabase(file, fault.description());
    }
    // SQLite reports 0 for a database that never set an application ID, so an ordinary SQLite file
    // ends here.
    if (applicationId != ApplicationId)
        notAHostDatabase(file, "it was not made by cmhost");
    const bool hasVersionTable =
        singleNumber(connection, "SELECT count(*) FROM sqlite_schema "
                                 "WHERE type = 'table' AND name = 'schema_version'") == 1;
    if (!hasVersionTable)
        notAHostDatabase(file, "it has no schema version");
    const std::int64_t version = singleNumber(connection, "SELECT version FROM schema_version");
    // Needs an exact match: older and newer versions are both refused.
    if (version != Version) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "The database " + host::utf8FromPath(file) + " has schema version " +
                              std::to_string(version) + "; this host reads version " +
                              std::to_string(Version));
    }
}

} // namespace

void createTables(SqliteConnection& connection)
{
    connection.exec("PRAGMA application_id = " + std::to_string(ApplicationId));
    connection.exec(TablesSql);
}

void finish(SqliteConnection& connection)
{
    connection.exec("CREATE UNIQUE INDEX contacts_id ON contacts (id);"
                    "CREATE UNIQUE INDEX sales_id ON sales (id);"
                    "CREATE INDEX sales_contact ON sales (contact);");
    auto insert = connection.prepare("INSERT INTO schema_version (version) VALUES (?)");
    insert.bind(1, std::int64_t{Version});
    insert.run();
}

bool hasSalesByContactIndex(SqliteConnection& connection)
{
    // Matches the name that finish() gives the index, not its columns. checkVersion() does not ask
    // for it, so a file without it still opens.
    return singleNumber(connection, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                                    "AND name = 'sales_contact' AND tbl_name = 'sales'") == 1;
}

std::shared_ptr<SqliteConnection> openForReading(const std::filesystem::path& file)
{
    auto connection = std::make_shared<SqliteConnection>(file, SqliteConnection::Mode::ReadOnly);
    // Another program may be writing to the database just now: it is waited for, as the session
    // is.
    connection->setBusyTimeout(SqliteConnection::BusyTimeoutMilliseconds);
    // The timeout has to be set before this, since the checks already read the file and can meet a
    // writer's lock.
    checkVersion(*connection);
    return connection;
}

} // namespace cmhost::DatabaseSchema
