/*
 * Keeps the host's state (running or not, open database, lookup, views, commands) in one SQLite
 * file. A Session holds only the folder: each call opens the file anew, so nothing is cached
 * between calls. Changes go through connect(), take an Immediate transaction, read the host row,
 * check it, write and commit; a fault on the way leaves the stored state unchanged. Reads go
 * through connectForReading(), which gives null when there is no session file yet, and each reader
 * decides what that means.
 */
#include "host/cmhost/Session.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/ContactIds.h"
#include "host/cmhost/DatabaseSchema.h"
#include "host/cmhost/SqliteConnection.h"
#include "host/cmhost/SqliteTransaction.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace cmhost {

namespace {

namespace fs = std::filesystem;

// Changing a table in SchemaSql needs a higher number and a step in upgrade(), because CREATE
// TABLE IF NOT EXISTS leaves the tables of existing files as they are.
constexpr int SessionVersion = 2;

// A list of contact IDs (the current lookup, a view's contacts) is one text of lines, one ID each:
// a view of a million contacts is one value to write and to read, not a million rows.
constexpr const char* SchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL) STRICT;
CREATE TABLE IF NOT EXISTS host (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    running INTEGER NOT NULL,
    open_database TEXT,
    lookup_all INTEGER NOT NULL,
    lookup_contacts TEXT NOT NULL DEFAULT ''
) STRICT;
CREATE TABLE IF NOT EXISTS views (
    view INTEGER PRIMARY KEY AUTOINCREMENT,
    type TEXT NOT NULL,
    active_tab TEXT,
    contacts TEXT NOT NULL DEFAULT ''
) STRICT;
CREATE TABLE IF NOT EXISTS commands (pos INTEGER PRIMARY KEY, number INTEGER NOT NULL) STRICT;
INSERT OR IGNORE INTO host (id, running, open_database, lookup_all) VALUES (1, 0, NULL, 1);
)sql";

[[noreturn]] void hostCallFailed(const std::string& description)
{
    throw host::Fault(host::Fault::HostCallFailed, description);
}

// First column of the first row, or 0 without a row. A schema_version table with no row therefore
// reads as version 0, which checkVersion() refuses.
std::int64_t singleNumber(SqliteConnection& db, std::string_view sql)
{
    auto statement = db.prepare(sql);
    return statement.step() ? statement.int64(0) : 0;
}

void makeFolder(const fs::path& folder)
{
    std::error_code error;
    // create_directories() returns true only when it made the folder, so one that already existed
    // keeps its permissions. Parent folders made on the way get the default ones. A failure to set
    // the permissions lands in `error` and is a fault below.
    if (fs::create_directories(folder, error))
        fs::permissions(folder, fs::perms::owner_all, error);
    if (error || !fs::is_directory(folder)) {
        throw host::Fault(host::Fault::FileAccess,
                          "Cannot create the host's session folder " + host::utf8FromPath(folder)
                              + ": " + (error ? error.message() : "a file stands there"));
    }
}

void makeSchema(SqliteConnection& db)
{
    {
        // SQLite cannot switch to WAL inside a transaction, so this comes first, and the block
        // ends the statement before the transaction begins.
        auto mode = db.prepare("PRAGMA journal_mode = WAL");
        mode.step();
    }
    SqliteTransaction transaction(db, SqliteTransaction::Kind::Immediate);
    db.exec(SchemaSql);
    // Two processes can both find the file without a schema and arrive here one after the other.
    // The second finds the tables and the host row in place, and this count keeps it from adding a
    // second version row.
    if (singleNumber(db, "SELECT count(*) FROM schema_version") == 0) {
        auto insert = db.prepare("INSERT INTO schema_version (version) VALUES (?)");
        insert.bind(1, std::int64_t{SessionVersion});
        insert.run();
    }
    transaction.commit();
}

// Version 1 kept one row per ID of the current lookup and of each view; their lists become texts.
void upgradeFromVersion1(SqliteConnection& db)
{
    db.exec("ALTER TABLE host ADD COLUMN lookup_contacts TEXT NOT NULL DEFAULT '';"
            "ALTER TABLE views ADD COLUMN contacts TEXT NOT NULL DEFAULT '';");
    {
        // The order by pos carries over into the order of the lines, so the lookup keeps its
        // sequence. lookup_all is left alone and still decides whether the list counts.
        std::vector<std::string> lookup;
        auto select = db.prepare("SELECT contact FROM lookup ORDER BY pos");
        while (select.step())
            lookup.emplace_back(select.text(0));
        auto update = db.prepare("UPDATE host SET lookup_contacts = ? WHERE id = 1");
        update.bind(1, std::string_view(ContactIds::lines(lookup)));
        update.run();
    }
    {
        auto select = db.prepare("SELECT view FROM views");
        auto selectContacts =
            db.prepare("SELECT contact FROM view_contacts WHERE view = ? ORDER BY pos");
        auto update = db.prepare("UPDATE views SET contacts = ? WHERE view = ?");
        // One update per view: a view whose rows hold A at pos 1 and B at pos 2 ends with the text
        // "A\nB\n", and a view without rows ends with an empty text.
        while (select.step()) {
            std::vector<std::string> contacts;
            selectContacts.bind(1, select.int64(0));
            while (selectContacts.step())
                contacts.emplace_back(selectContacts.text(0));
            // SQLite refuses to bind a parameter of a statement that has been stepped and not
            // reset, so the next view's number could not be set without this.
            selectContacts.reset();
            update.bind(1, std::string_view(ContactIds::lines(contacts)));
            update.bind(2, select.int64(0));
            update.run();
        }
    }
    // The old tables go last, after their rows are copied. The blocks above have ended their
    // selects by now; SQLite does not drop a table while a statement is still reading.
    db.exec("DROP TABLE lookup; DROP TABLE view_contacts; UPDATE schema_version SET version = 2;");
}

// Brings a session file of an older version up to this one; whoever comes first does it.
void upgrade(SqliteConnection& db)
{
    // This first look takes no write lock, so a file that is up to date costs only a read.
    if (singleNumber(db, "SELECT version FROM schema_version") != 1)
        return;
    SqliteTransaction transaction(db, SqliteTransaction::Kind::Immediate);
    // Asked again under the lock, because another process may have upgraded the file in between.
    // Running the upgrade twice would fail at ADD COLUMN, as the columns would already exist.
    if (singleNumber(db, "SELECT version FROM schema_version") == 1)
        upgradeFromVersion1(db);
    transaction.commit();
}

void checkVersion(SqliteConnection& db)
{
    const auto version = singleNumber(db, "SELECT version FROM schema_version");
    // The version must match exactly, so a file from a newer host, say version 3, is refused as
    // well.
    if (version != SessionVersion) {
        hostCallFailed("The host session " + host::utf8FromPath(db.file()) + " has version " +
                       std::to_string(version) + "; this host reads version " +
                       std::to_string(SessionVersion));
    }
}

// Opens the session file; without `create`, gives nothing when there is none yet.
std::unique_ptr<SqliteConnection> connect(const fs::path& folder, bool create)
{
    const fs::path file = folder / "session.sqlite";
    // symlink_status() does not follow links, so a link whose target is missing counts as a
    // session file and goes on to be opened instead of passing for "no session yet".
    if (!create && !fs::exists(fs::symlink_status(file)))
        return nullptr;
    if (create)
        makeFolder(folder);
    auto db = std::make_unique<SqliteConnection>(
        file, create ? SqliteConnection::Mode::ReadWriteCreate : SqliteConnection::Mode::ReadWrite);
    // Set before the first statement, so that the statements below wait for another process's lock
    // for a while instead of failing at once.
    db->setBusyTimeout(SqliteConnection::BusyTimeoutMilliseconds);
    // In WAL mode this still keeps the file consistent on a crash; only the last change may be
    // lost on a power failure, which a session of a desktop host can afford.
    db->exec("PRAGMA synchronous = NORMAL");
    const bool hasSchema = singleNumber(*db, "SELECT count(*) FROM sqlite_schema "
                                             "WHERE type = 'table' AND name = 'schema_version'") == 1;
    // A file can exist without its tables, for instance when its creator stopped before
    // makeSchema() committed. It is filled here even when `create` is false.
    if (!hasSchema)
        makeSchema(*db);
    // The upgrade has to precede the check, which would otherwise refuse every version 1 file.
    upgrade(*db);
    checkVersion(*db);
    return db;
}

bool logIsEmpty(const fs::path& file)
{
    std::error_code error;
    // += appends to the name without a separator: "session.sqlite" becomes "session.sqlite-wal",
    // the name SQLite gives the log.
    const fs::path log = fs::path(file) += "-wal";
    // When the size cannot be read, file_size() returns the largest value rather than 0, so the
    // log counts as not empty.
    return !fs::exists(fs::symlink_status(log, error)) || fs::file_size(log, error) == 0;
}

// Reading the session writes nothing, but SQLite's ordinary read of a file in WAL mode needs the
// file's shared memory beside it, which a folder that takes no writes (a read-only folder, a full
// disk) cannot hold. A session whose log holds nothing (each of the host's calls ends with its
// changes in the file itself) is then read as it stands; anything else stays the fault it was.
std::unique_ptr<SqliteConnection> connectForReading(const fs::path& folder)
{
    try {
        return connect(folder, false);
    } catch (const host::Fault& fault) {
        const fs::path file = folder / "session.sqlite";
        if (fault.number() != host::Fault::FileAccess || !logIsEmpty(file))
            throw;
        auto db = std::make_unique<SqliteConnection>(file, SqliteConnection::Mode::Snapshot);
        // There is no upgrade() on this path, so a version 1 file is refused here although
        // connect() would have converted it.
        checkVersion(*db);
        return db;
    }
}

// The defaults are what readHost() gives when the row is missing, and they equal the row that
// SchemaSql inserts: not running, nothing open, all contacts.
struct HostRow {
    bool running = false;
    std::optional<fs::path> openDatabase;
    bool lookupAll = true;
};

HostRow readHost(SqliteConnection& db)
{
    // The lookup's list stays in the file until it is asked for: most calls never need it.
    auto select = db.prepare("SELECT running, open_database, lookup_all FROM host WHERE id = 1");
    HostRow row;
    if (!select.step())
        return row;
    row.running = select.int64(0) != 0;
    if (!select.isNull(1))
        row.openDatabase = host::pathFromUtf8(select.text(1));
    row.lookupAll = select.int64(2) != 0;
    return row;
}

void requireRunning(const HostRow& row)
{
    if (!row.running)
        hostCallFailed("The host is not running");
}

// The result refers into `row`, which must outlive it. A stopped host is reported as not running,
// before the question of an open database comes up.
const fs::path& requireOpenDatabase(const HostRow& row)
{
    requireRunning(row);
    if (!row.openDatabase)
        throw host::Fault(host::Fault::Kind::DatabaseClosed, "No database is open in the host");
    return *row.openDatabase;
}

// A change meant for the database `required` names (empty: for any) is refused, before anything
// changes, when the host has none or another one open.
void requireDatabase(const HostRow& row, const std::string& required)
{
    // An empty name skips every check, even whether the host runs, so callers test that
    // themselves.
    if (required.empty())
        return;
    const fs::path& open = requireOpenDatabase(row);
    // Compares the text exactly, against the path as resolved() left it: with "/data/a.db" open, a
    // request for "/data/./a.db" counts as another database.
    if (host::utf8FromPath(open) != required) {
        throw host::Fault(host::Fault::Kind::DatabaseSwitched,
                          "The host has another database open: " + host::utf8FromPath(open));
    }
}

// The lookup goes back to all contacts on every call, even when the same database is opened again,
// because a stored list holds IDs of the database that was open before.
void setHost(SqliteConnection& db, bool running, const std::optional<fs::path>& openDatabase)
{
    auto update = db.prepare("UPDATE host SET running = ?, open_database = ?, lookup_all = 1, "
                             "lookup_contacts = '' WHERE id = 1");
    update.bind(1, std::int64_t{running ? 1 : 0});
    update.bind(2, openDatabase ? std::optional<std::string>(host::utf8FromPath(*openDatabase))
                                : std::optional<std::string>());
    update.run();
}

void forgetViewsAndCommands(SqliteConnection& db)
{
    // The views table is AUTOINCREMENT, so SQLite does not hand out the deleted numbers again. A
    // caller still holding an old view number gets a fault from requireView() instead of reaching
    // a newer view.
    db.exec("DELETE FROM views; DELETE FROM commands;");
}

// `contactLines` as ContactIds::lines gives them.
void storeLookup(SqliteConnection& db, std::string_view contactLines)
{
    // Both columns change together. An empty text with lookup_all = 0 is a lookup of no contacts,
    // not of all.
    auto update =
        db.prepare("UPDATE host SET lookup_all = 0, lookup_contacts = ? WHERE id = 1");
    update.bind(1, contactLines);
    update.run();
}

void checkContacts(const fs::path& database, const std::vector<std::string>& contactIds)
{
    // The database is opened even for an empty list, so an unreadable one is a fault in either
    // case.
    const auto connection = DatabaseSchema::openForReading(database);
    ContactIds::checkKnown(*connection, contactIds);
}

// Needed before an UPDATE by view number, which would otherwise match no row and succeed without
// changing anything.
void requireView(SqliteConnection& db, std::int64_t view)
{
    auto find = db.prepare("SELECT 1 FROM views WHERE view = ?");
    find.bind(1, view);
    if (!find.step())
        hostCallFailed("The contact view no longer exists in the host");
}

std::vector<std::string> storedLookup(SqliteConnection& db)
{
    auto select = db.prepare("SELECT lookup_contacts FROM host WHERE id = 1");
    return select.step() ? ContactIds::fromLines(select.text(0)) : std::vector<std::string>();
}

std::size_t storedLookupSize(SqliteConnection& db)
{
    auto select = db.prepare("SELECT lookup_contacts FROM host WHERE id = 1");
    if (!select.step())
        return 0;
    const std::string_view lines = select.text(0);
    // Each ID ends with a line break, so counting them gives the size without building the list:
    // "A\nB\n" gives 2 and an empty text 0. The view is used while `select` is alive, since SQLite
    // owns its text.
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
}

std::vector<ViewState> readViews(SqliteConnection& db)
{
    std::vector<ViewState> views;
    // View numbers only grow, so this is the order of creation.
    auto select = db.prepare("SELECT type, active_tab, contacts FROM views ORDER BY view");
    while (select.step()) {
        ViewState view;
        view.type = select.text(0);
        if (!select.isNull(1))
            view.activeTab = std::string(select.text(1));
        view.contacts = ContactIds::fromLines(select.text(2));
        views.push_back(std::move(view));
    }
    return views;
}

std::vector<int> readCommands(SqliteConnection& db)
{
    std::vector<int> commands;
    auto select = db.prepare("SELECT number FROM commands ORDER BY pos");
    while (select.step())
        commands.push_back(static_cast<int>(select.int64(0)));
    return commands;
}

// Checks that the open database can be read, and reads "all contacts" from it when that is the
// lookup. A database that went missing or was damaged after it was opened leaves the rest of the
// state readable: the user needs to see which file is open, and why it fails, to close it.
void readOpenDatabase(const fs::path& database, bool lookupAll, SessionState& state)
{
    try {
        // Opened even when the lookup is a stored list, because opening is the test of whether the
        // database can be read.
        const auto connection = DatabaseSchema::openForReading(database);
        if (lookupAll)
            state.currentLookup = ContactIds::all(*connection);
    } catch (const host::Fault& fault) {
        state.databaseError = fault.description();
    }
}

// An empty path stands for unset, empty and relative values alike, so defaultFolder() has one test
// for moving on to its next choice.
fs::path environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return {};
    fs::path folder(value);
    // Relative values are to be ignored: they would depend on the current folder.
    return folder.is_absolute() ? folder : fs::path();
}

} // namespace

// The first usable variable wins. With XDG_DATA_HOME set to the relative "data" and HOME to
// "/home/u", the result is "/home/u/.local/share/cmhost".
fs::path Session::defaultFolder()
{
    if (auto data = environmentFolder("XDG_DATA_HOME"); !data.empty())
        return data / "cmhost";
    if (auto home = environmentFolder("HOME"); !home.empty())
        return home / ".local" / "share" / "cmhost";
    if (auto local = environmentFolder("LOCALAPPDATA"); !local.empty())
        return local / "cmhost";
    throw host::Fault(host::Fault::FileAccess,
                      "Cannot find the host's session folder: neither XDG_DATA_HOME nor HOME is set");
}

Session::Session(fs::path folder)
    : m_folder(std::move(folder))
{
}

fs::path Session::file() const
{
    return m_folder / "session.sqlite";
}

fs::path Session::resolved(const fs::path& file)
{
    std::error_code error;
    // The stored path must mean the same file to a process started in another folder, and
    // requireDatabase() compares it as text, so links and dots are resolved now.
    // weakly_canonical() accepts a missing file, which is left for openForReading() to report.
    fs::path result = fs::weakly_canonical(fs::absolute(file), error);
    if (error) {
        throw host::Fault(host::Fault::FileAccess,
                          "Cannot open the database (" + host::utf8FromPath(file) + "): "
                              + error.message());
    }
    return result;
}

void Session::open(const fs::path& database)
{
    const fs::path absolute = resolved(database);
    DatabaseSchema::openForReading(absolute); // a fault here changes nothing
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    // Read before setHost() marks the host as running. A start begins without views and commands,
    // while a host that already runs keeps both when it changes databases.
    if (!readHost(*db).running)
        forgetViewsAndCommands(*db);
    setHost(*db, true, absolute);
    transaction.commit();
}

// Closes only the database: the host counts as running afterwards, even if it was not before.
void Session::close()
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    if (!readHost(*db).running)
        forgetViewsAndCommands(*db);
    setHost(*db, true, std::nullopt);
    transaction.commit();
}

void Session::quit()
{
    // Creates the session file if there is none, so quitting a host that never ran is no fault.
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    setHost(*db, false, std::nullopt);
    forgetViewsAndCommands(*db);
    transaction.commit();
}

void Session::setLookupAll()
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    // "All contacts" needs an open database too, so this faults before the update when there is
    // none.
    requireOpenDatabase(readHost(*db));
    db->exec("UPDATE host SET lookup_all = 1, lookup_contacts = '' WHERE id = 1");
    transaction.commit();
}

void Session::setLookup(const std::vector<std::string>& contactIds)
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    // The temporary host row lives until the end of this statement, which keeps the path valid
    // during the check. The write lock is already held, so no other process can switch databases
    // between the check and the store.
    checkContacts(requireOpenDatabase(readHost(*db)), contactIds);
    storeLookup(*db, ContactIds::lines(contactIds));
    transaction.commit();
}

SessionState Session::state() const
{
    SessionState state;
    auto db = connectForReading(m_folder);
    if (!db)
        return state;
    // One transaction around the reads gives them the same snapshot, so the views and the lookup
    // belong to the host row read first.
    SqliteTransaction transaction(*db);
    const HostRow host = readHost(*db);
    state.running = host.running;
    state.openDatabase = host.openDatabase;
    if (host.openDatabase) {
        // Without an open database the lookup stays empty, whatever the row says.
        if (!host.lookupAll)
            state.currentLookup = storedLookup(*db);
        readOpenDatabase(*host.openDatabase, host.lookupAll, state);
    }
    state.views = readViews(*db);
    state.commands = readCommands(*db);
    transaction.commit();
    return state;
}

bool Session::running() const
{
    auto db = connectForReading(m_folder);
    // A single select needs no transaction. A missing session file means "not running" here,
    // whereas currentLookup() and currentLookupSize() make it a fault.
    return db && readHost(*db).running;
}

std::optional<fs::path> Session::openDatabase() const
{
    auto db = connectForReading(m_folder);
    if (!db)
        return std::nullopt;
    // Gives the stored path without trying to open it, so it also names a database that has gone
    // missing.
    return readHost(*db).openDatabase;
}

host::Lookup Session::currentLookup() const
{
    auto db = connectForReading(m_folder);
    if (!db)
        hostCallFailed("The host is not running");
    SqliteTransaction transaction(*db);
    const HostRow row = readHost(*db);
    requireOpenDatabase(row);
    // "All" is passed on as such, without opening the database to list its contacts.
    host::Lookup lookup =
        row.lookupAll ? host::Lookup::allContacts() : host::Lookup::of(storedLookup(*db));
    transaction.commit();
    return lookup;
}

std::size_t Session::currentLookupSize() const
{
    auto db = connectForReading(m_folder);
    if (!db)
        hostCallFailed("The host is not running");
    SqliteTransaction transaction(*db);
    const HostRow host = readHost(*db);
    const fs::path& database = requireOpenDatabase(host);
    // For "all", the size is counted in the database itself, so a database that cannot be read is
    // a fault here; a stored list is counted without opening it.
    const std::size_t size = host.lookupAll
                                 ? ContactIds::count(*DatabaseSchema::openForReading(database))
                                 : storedLookupSize(*db);
    transaction.commit();
    return size;
}

std::int64_t Session::createView(const std::string& type)
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    requireRunning(readHost(*db));
    auto insert = db->prepare("INSERT INTO views (type, active_tab) VALUES (?, NULL)");
    insert.bind(1, std::string_view(type));
    insert.run();
    // SQLite keeps this number per connection, so an insert by another process cannot change it.
    const std::int64_t view = singleNumber(*db, "SELECT last_insert_rowid()");
    transaction.commit();
    return view;
}

void Session::setViewContacts(std::int64_t view, const std::vector<std::string>& contactIds,
                              const std::string& requiredDatabase)
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    const HostRow host = readHost(*db);
    // Runs before the view and the contacts are looked at, so a caller working for another
    // database learns of the switch rather than of unknown IDs.
    requireDatabase(host, requiredDatabase);
    const fs::path database = requireOpenDatabase(host);
    requireView(*db, view);
    checkContacts(database, contactIds);
    const std::string contactLines = ContactIds::lines(contactIds);
    auto update = db->prepare("UPDATE views SET contacts = ? WHERE view = ?");
    update.bind(1, std::string_view(contactLines));
    update.bind(2, view);
    update.run();
    // The view's contacts also become the current lookup, in the same transaction, so the two
    // cannot be seen apart.
    storeLookup(*db, contactLines);
    transaction.commit();
}

void Session::setActiveTab(std::int64_t view, const std::string& tab)
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    // A tab change needs a running host but no open database, since views outlive close().
    requireRunning(readHost(*db));
    requireView(*db, view);
    auto update = db->prepare("UPDATE views SET active_tab = ? WHERE view = ?");
    update.bind(1, std::string_view(tab));
    update.bind(2, view);
    update.run();
    transaction.commit();
}

void Session::recordCommand(int number, const std::string& requiredDatabase)
{
    auto db = connect(m_folder, true);
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Immediate);
    const HostRow host = readHost(*db);
    // Needed besides requireDatabase(), which lets a stopped host through when no database is
    // named.
    requireRunning(host);
    requireDatabase(host, requiredDatabase);
    auto insert = db->prepare("INSERT INTO commands (number) VALUES (?)");
    insert.bind(1, std::int64_t{number});
    insert.run();
    transaction.commit();
}

} // namespace cmhost
