#include "host/cmhost/DatabaseFile.h"

#include "host/Fault.h"
#include "host/cmhost/DatabaseSchema.h"
#include "host/cmhost/SqliteConnection.h"
#include "host/cmhost/SqliteTransaction.h"
#include "host/cmhost/TemporaryFile.h"

#include <system_error>

namespace cmhost::DatabaseFile {

namespace {

namespace fs = std::filesystem;

std::optional<std::int64_t> closeSeconds(const std::optional<host::LocalDateTime>& close)
{
    if (!close)
        return std::nullopt;
    return close->time_since_epoch().count();
}

void insertContacts(SqliteConnection& db, const std::vector<ContactRecord>& contacts)
{
    auto insert = db.prepare("INSERT INTO contacts (pos, id, name, company) VALUES (?, ?, ?, ?)");
    std::int64_t pos = 0;
    for (const auto& contact : contacts) {
        insert.bind(1, ++pos);
        insert.bind(2, std::string_view(contact.id));
        insert.bind(3, std::string_view(contact.name));
        insert.bind(4, std::string_view(contact.company));
        insert.run();
    }
}

void insertSales(SqliteConnection& db, const std::vector<SaleRecord>& sales)
{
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

void insertLists(SqliteConnection& db, const DatabaseContent& content)
{
    auto insert = db.prepare("INSERT INTO list_items (list, pos, item) VALUES (?, ?, ?)");
    const std::vector<std::string>* lists[] = {&content.products, &content.types,
                                               &content.competitors};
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

void insertProperties(SqliteConnection& db, const DatabaseContent& content)
{
    auto insert = db.prepare("INSERT INTO properties (key, value) VALUES (?, ?)");
    for (const auto& [key, value] : content.properties) {
        insert.bind(1, std::string_view(key));
        insert.bind(2, std::string_view(value));
        insert.run();
    }
}

void build(const fs::path& buildFile, const fs::path& shownAs, const DatabaseContent& content)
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
    DatabaseSchema::finish(db);
    transaction.commit();
}

std::optional<std::string> optionalText(const SqliteStatement& row, int column)
{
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

void readContacts(SqliteConnection& db, std::vector<ContactRecord>& contacts)
{
    auto select = db.prepare("SELECT id, name, company FROM contacts ORDER BY pos");
    while (select.step())
        contacts.push_back({std::string(select.text(0)), std::string(select.text(1)),
                            std::string(select.text(2))});
}

void readSales(SqliteConnection& db, std::vector<SaleRecord>& sales)
{
    auto select = db.prepare("SELECT id, contact, product, type, competitor, stage, probability, "
                             "units, amount, close FROM sales ORDER BY pos");
    while (select.step()) {
        SaleRecord sale;
        sale.id = select.text(0);
        sale.contact = select.text(1);
        sale.product = optionalText(select, 2);
        sale.type = optionalText(select, 3);
        sale.competitor = optionalText(select, 4);
        sale.stage = optionalText(select, 5);
        sale.probability = optionalReal(select, 6);
        sale.units = optionalReal(select, 7);
        sale.amount = optionalReal(select, 8);
        sale.close = optionalDate(select, 9);
        sales.push_back(std::move(sale));
    }
}

void readLists(SqliteConnection& db, DatabaseContent& content)
{
    auto select = db.prepare("SELECT list, item FROM list_items ORDER BY list, pos");
    std::vector<std::string>* lists[] = {&content.products, &content.types, &content.competitors};
    while (select.step())
        lists[select.int64(0) - 1]->emplace_back(select.text(1));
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
                      "Cannot create the database " + file.string() + ": the file already exists");
}

// Puts the finished file in place without ever replacing what stands at `file`: a hard link fails
// when the name is taken, which a plain rename would not.
void publish(const fs::path& built, const fs::path& file)
{
    std::error_code error;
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
                          "Cannot create the database " + file.string() + ": " + error.message());
    }
}

} // namespace

void create(const fs::path& file, const DatabaseContent& content)
{
    if (fs::exists(fs::symlink_status(file)))
        alreadyExists(file);
    TemporaryFile building(file);
    building.closeStream(); // SQLite opens the file itself
    build(building.path(), file, content);
    publish(building.path(), file);
}

DatabaseContent read(const fs::path& file)
{
    const auto db = DatabaseSchema::openForReading(file);
    // One read transaction: the parts belong together even if someone replaced the file meanwhile.
    SqliteTransaction transaction(*db);
    DatabaseContent content;
    readContacts(*db, content.contacts);
    readSales(*db, content.sales);
    readLists(*db, content);
    content.properties = readPropertyList(*db);
    transaction.commit();
    return content;
}

std::map<std::string, std::string> readProperties(const fs::path& file)
{
    const auto db = DatabaseSchema::openForReading(file);
    const auto properties = readPropertyList(*db);
    return {properties.begin(), properties.end()};
}

} // namespace cmhost::DatabaseFile
