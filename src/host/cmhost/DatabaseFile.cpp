/*
 * Writes a whole database content into a new SQLite file and reads all or parts of it back.
 * Creation runs from a check of the name through a temporary file, build() and publish(), so the
 * target name appears with a complete database behind it. Each reader opens its own connection
 * through DatabaseSchema, which checks the file first. Order is kept in the pos columns, counted
 * from 1 on insertion and sorted by on reading. Queries and row helpers agree by column number, so
 * the two must change together.
 */
#include "host/cmhost/DatabaseFile.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/DatabaseSchema.h"
#include "host/cmhost/SqliteConnection.h"
#include "host/cmhost/SqliteTransaction.h"
#include "host/cmhost/TemporaryFile.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace cmhost::DatabaseFile {

namespace {

namespace fs = std::filesystem;

// Stores the count since the type's epoch as it is, with no time zone conversion. optionalDate()
// builds the value back from the same number taken as seconds, so the two agree as long as
// LocalDateTime counts whole seconds: one minute past the epoch is stored as 60.
std::optional<std::int64_t> closeSeconds(const std::optional<host::LocalDateTime>& close)
{
    if (!close)
        return std::nullopt;
    return close->time_since_epoch().count();
}

void insertContacts(SqliteConnection& db, const std::vector<host::ContactRecord>& contacts)
{
    auto insert = db.prepare("INSERT INTO contacts (pos, id, name, company) VALUES (?, ?, ?, ?)");
    std::int64_t pos = 0;
    for (const auto& contact : contacts) {
        // Incremented before binding, so three contacts get 1, 2 and 3. The highest position then
        // equals the number of contacts, which ContactIds relies on to choose the cheaper lookup.
        insert.bind(1, ++pos);
        insert.bind(2, std::string_view(contact.id));
        insert.bind(3, std::string_view(contact.name));
        insert.bind(4, std::string_view(contact.company));
        insert.run();
    }
}

void insertSales(SqliteConnection& db, const std::vector<host::SaleRecord>& sales)
{
    // The placeholders are bound by number in the order of this column list; a column added in the
    // middle shifts the numbers of those after it.
    auto insert = db.prepare(
        "INSERT INTO sales (pos, id, contact, product, type, competitor, stage, probability, "
        "units, amount, close) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::int64_t pos = 0;
    for (const auto& sale : sales) {
        insert.bind(1, ++pos);
        insert.bind(2, std::string_view(sale.id));
        insert.bind(3, std::string_view(sale.contact));
        insert.bind(4, sale.product);
        insert.bind(5, sale.type);
        insert.bind(6, sale.competitor);
        insert.bind(7, sale.stage);
        insert.bind(8, sale.probability);
        insert.bind(9, sale.units);
        insert.bind(10, sale.amount);
        insert.bind(11, closeSeconds(sale.close));
        insert.run();
    }
}

void insertLists(SqliteConnection& db, const host::DatabaseContent& content)
{
    auto insert = db.prepare("INSERT INTO list_items (list, pos, item) VALUES (?, ?, ?)");
    const std::vector<std::string>* lists[] = {&content.products, &content.types,
                                               &content.competitors};
    // The list number is the array index plus one: products 1, types 2, competitors 3. readLists()
    // has to keep the same order. Positions start again at 1 for each list, which the table allows
    // because its key is list and position together.
    for (std::int64_t list = 1; list <= 3; ++list) {
        std::int64_t pos = 0;
        for (const auto& item : *lists[list - 1]) {
            insert.bind(1, list);
            insert.bind(2, ++pos);
            insert.bind(3, std::string_view(item));
            insert.run();
        }
    }
}

void insertProperties(SqliteConnection& db, const host::DatabaseContent& content)
{
    // Rows go in by the order given, and readPropertyList() gets that order back from the rowid.
    // The key is the table's primary key, so a key that occurs twice in the content cannot be
    // stored twice.
    auto insert = db.prepare("INSERT INTO properties (key, value) VALUES (?, ?)");
    for (const auto& [key, value] : content.properties) {
        insert.bind(1, std::string_view(key));
        insert.bind(2, std::string_view(value));
        insert.run();
    }
}

void build(const fs::path& buildFile, const fs::path& shownAs, const host::DatabaseContent& content)
{
    SqliteConnection db(buildFile, SqliteConnection::Mode::ReadWrite, shownAs);
    // Nobody else sees the file until it is complete and renamed, and a failure throws it away:
    // neither a journal nor syncing would protect anything here.
    db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE");
    SqliteTransaction transaction(db);
    DatabaseSchema::createTables(db);
    insertContacts(db, content.contacts);
    insertSales(db, content.sales);
    insertLists(db, content);
    insertProperties(db, content);
    // Comes after all the rows, so each index is built in one go instead of being updated per
    // insert. The unique indexes test the IDs here too: a contact ID held twice fails at this
    // step, not at its insert.
    DatabaseSchema::finish(db);
    transaction.commit();
}

std::optional<std::string> optionalText(const SqliteStatement& row, int column)
{
    // NULL and an empty text stay apart: NULL gives no value, an empty text gives an empty string.
    if (row.isNull(column))
        return std::nullopt;
    return std::string(row.text(column));
}

std::optional<double> optionalReal(const SqliteStatement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.real(column);
}

std::optional<host::LocalDateTime> optionalDate(const SqliteStatement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return host::LocalDateTime{std::chrono::seconds{row.int64(column)}};
}

// A query of whole sales records, in the column order that saleFromRow() reads; `rest` is fixed
// SQL (the filter and the order).
std::string selectSales(std::string_view rest)
{
    return "SELECT id, contact, product, type, competitor, stage, probability, units, amount, "
           "close FROM sales " +
           std::string(rest);
}

// Expects id, name and company as columns 0 to 2, as both contact queries select them.
host::ContactRecord contactFromRow(const SqliteStatement& row)
{
    return {std::string(row.text(0)), std::string(row.text(1)), std::string(row.text(2))};
}

host::SaleRecord saleFromRow(const SqliteStatement& row)
{
    host::SaleRecord sale;
    sale.id = row.text(0);
    sale.contact = row.text(1);
    sale.product = optionalText(row, 2);
    sale.type = optionalText(row, 3);
    sale.competitor = optionalText(row, 4);
    sale.stage = optionalText(row, 5);
    sale.probability = optionalReal(row, 6);
    sale.units = optionalReal(row, 7);
    sale.amount = optionalReal(row, 8);
    sale.close = optionalDate(row, 9);
    return sale;
}

void readAllContacts(SqliteConnection& db, std::vector<host::ContactRecord>& contacts)
{
    auto select = db.prepare("SELECT id, name, company FROM contacts ORDER BY pos");
    while (select.step())
        contacts.push_back(contactFromRow(select));
}

void readAllSales(SqliteConnection& db, std::vector<host::SaleRecord>& sales)
{
    auto select = db.prepare(selectSales("ORDER BY pos"));
    while (select.step())
        sales.push_back(saleFromRow(select));
}

// Two lookups by the index per contact: the count reads the index alone, and the index keeps each
// contact's sales in table order, so the first ones come without sorting.
std::vector<ContactSales> salesThroughIndex(SqliteConnection& db,
                                            const std::vector<std::string>& contactIds,
                                            std::size_t perContactLimit)
{
    auto count = db.prepare("SELECT count(*) FROM sales WHERE contact = ?");
    auto first = db.prepare(selectSales("WHERE contact = ? ORDER BY pos LIMIT ?"));
    constexpr auto noLimit = std::numeric_limits<std::int64_t>::max();
    // SQLite's LIMIT is a signed 64-bit number, so a larger limit is cut to the greatest one: 5
    // stays 5, while the maximum of a 64-bit size_t becomes 9223372036854775807. Bound once,
    // before the loop, since resetting an SQLite statement keeps its bindings; only the contact
    // changes per round.
    first.bind(2, perContactLimit < std::size_t(noLimit) ? std::int64_t(perContactLimit) : noLimit);
    std::vector<ContactSales> result;
    result.reserve(contactIds.size());
    for (const auto& id : contactIds) {
        // Each ID gets an entry, in the order asked: one without sales keeps a total of 0 and an
        // empty list, and a repeated ID is simply queried again.
        ContactSales sales;
        count.bind(1, std::string_view(id));
        if (count.step())
            sales.total = std::size_t(count.int64(0));
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so both
        // statements are reset before the next contact.
        count.reset();
        first.bind(1, std::string_view(id));
        while (first.step())
            sales.first.push_back(saleFromRow(first));
        first.reset();
        result.push_back(std::move(sales));
    }
    return result;
}

// Without the index every lookup by contact would scan the table; one scan serves all contacts.
// Only the rows that are kept are decoded.
std::vector<ContactSales> salesInOneScan(SqliteConnection& db,
                                         const std::vector<std::string>& contactIds,
                                         std::size_t perContactLimit)
{
    // Sized up front, so a contact that the scan never meets still has its entry, with a total of
    // 0.
    std::vector<ContactSales> result(contactIds.size());
    if (contactIds.empty())
        return result;
    // An ID asked for twice is collected once, in its first place, and copied at the end.
    std::unordered_map<std::string_view, std::size_t> firstPlace;
    // emplace() leaves an existing key alone, so the first place wins: for the IDs A, B, A the map
    // holds A at 0 and B at 1. The keys are views into contactIds, which has to stay unchanged
    // while the map is in use.
    for (std::size_t place = 0; place < contactIds.size(); ++place)
        firstPlace.emplace(contactIds[place], place);
    auto select = db.prepare(selectSales("ORDER BY pos"));
    while (select.step()) {
        // Column 1 of selectSales() is the contact; looking at it first lets rows of other
        // contacts be skipped before a record is made.
        const auto found = firstPlace.find(select.text(1));
        if (found == firstPlace.end())
            continue;
        ContactSales& sales = result[found->second];
        // Compares the count before this sale, then raises it. With a limit of 2 the first two
        // sales see 0 and 1 and are kept; the third sees 2 and is only counted, so total still
        // covers every sale.
        if (sales.total++ < perContactLimit)
            sales.first.push_back(saleFromRow(select));
    }
    // Runs after the scan because totals and lists are complete only then. For A, B, A, place 2 is
    // copied from place 0.
    for (std::size_t place = 0; place < contactIds.size(); ++place) {
        const std::size_t first = firstPlace.at(contactIds[place]);
        if (first != place)
            result[place] = result[first];
    }
    return result;
}

void readLists(SqliteConnection& db, host::DatabaseContent& content)
{
    auto select = db.prepare("SELECT list, item FROM list_items ORDER BY list, pos");
    std::vector<std::string>* lists[] = {&content.products, &content.types, &content.competitors};
    constexpr std::int64_t listCount = std::size(lists);
    while (select.step()) {
        // The table's check keeps the number in range in the files the host makes; a file made
        // elsewhere can hold any number.
        const std::int64_t list = select.int64(0);
        if (list < 1 || list > listCount) {
            throw host::Fault(host::Fault::HostCallFailed,
                              "The database " + host::utf8FromPath(db.file())
                                  + " holds list number " + std::to_string(list)
                                  + "; the lists are 1 to 3");
        }
        lists[list - 1]->emplace_back(select.text(1));
    }
}

std::vector<std::pair<std::string, std::string>> readPropertyList(SqliteConnection& db)
{
    std::vector<std::pair<std::string, std::string>> properties;
    auto select = db.prepare("SELECT key, value FROM properties ORDER BY rowid");
    while (select.step())
        properties.emplace_back(select.text(0), select.text(1));
    return properties;
}

[[noreturn]] void alreadyExists(const fs::path& file)
{
    throw host::Fault(host::Fault::FileAccess,
                      "Cannot create the database " + host::utf8FromPath(file)
                          + ": the file already exists");
}

// Puts the finished file in place without ever replacing what stands at `file`: a hard link fails
// when the name is taken, which a plain rename would not.
void publish(const fs::path& built, const fs::path& file)
{
    std::error_code error;
    // The error code overload reports failure without throwing, so the cases below can be told
    // apart. On success both names lead to the same file, and removing the temporary one leaves
    // the database in place.
    fs::create_hard_link(built, file, error);
    if (!error)
        return; // the temporary name goes with the TemporaryFile
    if (error == std::errc::file_exists)
        alreadyExists(file);
    // A file system without hard links: the name was free a moment ago, so rename.
    if (fs::exists(fs::symlink_status(file)))
        alreadyExists(file);
    fs::rename(built, file, error);
    if (error) {
        throw host::Fault(host::Fault::FileAccess,
                          "Cannot create the database " + host::utf8FromPath(file) + ": "
                              + error.message());
    }
}

} // namespace

void create(const fs::path& file, const host::DatabaseContent& content)
{
    // Spares the work of building when the name is already taken; publish() tests again, since the
    // name can be taken meanwhile. symlink_status() does not follow links, so a link to a missing
    // target counts as existing too.
    if (fs::exists(fs::symlink_status(file)))
        alreadyExists(file);
    TemporaryFile building(file);
    building.closeStream(); // SQLite opens the file itself
    // The connection lives inside build(), so SQLite has closed the file before publish() gives it
    // its final name.
    build(building.path(), file, content);
    publish(building.path(), file);
}

host::DatabaseContent read(const fs::path& file)
{
    const auto db = DatabaseSchema::openForReading(file);
    // One read transaction: the parts belong together even if someone replaced the file meanwhile.
    SqliteTransaction transaction(*db);
    host::DatabaseContent content;
    readAllContacts(*db, content.contacts);
    readAllSales(*db, content.sales);
    readLists(*db, content);
    content.properties = readPropertyList(*db);
    transaction.commit();
    return content;
}

std::map<std::string, std::string> readProperties(const fs::path& file)
{
    const auto db = DatabaseSchema::openForReading(file);
    const auto properties = readPropertyList(*db);
    // The map sorts by key, so the order in the file is lost here; read() keeps it.
    return {properties.begin(), properties.end()};
}

std::vector<host::ContactRecord> readContacts(const fs::path& file,
                                              const std::vector<std::string>& ids)
{
    const auto db = DatabaseSchema::openForReading(file);
    SqliteTransaction transaction(*db);
    auto select = db->prepare("SELECT id, name, company FROM contacts WHERE id = ?");
    std::vector<host::ContactRecord> contacts;
    // An unknown ID adds nothing and a repeated one adds its record again, so the result can be
    // shorter than ids: for A, X, B with X unknown it holds A and B. Match records by ID, not by
    // index.
    for (const auto& id : ids) {
        select.bind(1, std::string_view(id));
        if (select.step())
            contacts.push_back(contactFromRow(select));
        select.reset();
    }
    transaction.commit();
    return contacts;
}

std::vector<ContactSales> readSalesOf(const fs::path& file, const std::vector<std::string>& contactIds,
                                      std::size_t perContactLimit)
{
    const auto db = DatabaseSchema::openForReading(file);
    // One read transaction: each contact's count and first sales agree.
    SqliteTransaction transaction(*db);
    // Both ways give the same result, with sales in pos order and one entry per ID; they differ in
    // cost. The index is looked for inside the transaction, so the answer fits the data read after
    // it.
    auto sales = DatabaseSchema::hasSalesByContactIndex(*db)
                     ? salesThroughIndex(*db, contactIds, perContactLimit)
                     : salesInOneScan(*db, contactIds, perContactLimit);
    transaction.commit();
    return sales;
}

} // namespace cmhost::DatabaseFile
