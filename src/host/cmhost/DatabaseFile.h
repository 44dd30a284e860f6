#pragma once

#include "host/DatabaseContent.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cmhost {

// A host database file (SQLite).
namespace DatabaseFile {

// The first sales of one contact, in the sales table's order, and how many it has in all.
struct ContactSales {
    std::vector<host::SaleRecord> first;
    std::size_t total = 0;

    friend bool operator==(const ContactSales&, const ContactSales&) = default;
};

// Creates `file` holding `content`. Never overwrites: an existing file is a fault. The database is
// built in a temporary file beside `file` and renamed at the end, so a failure leaves no file.
// The content is assumed valid (see the command line's import for the checks).
void create(const std::filesystem::path& file, const host::DatabaseContent& content);

// Reads a whole database back (used by the command line's show and by tests).
host::DatabaseContent read(const std::filesystem::path& file);

// Only the properties of a database.
std::map<std::string, std::string> readProperties(const std::filesystem::path& file);

// The contacts among `ids`, in the order of `ids`; an ID that is no contact of the database is left
// out. Reads only those contacts.
std::vector<host::ContactRecord> readContacts(const std::filesystem::path& file,
                                        const std::vector<std::string>& ids);

// For each of `contactIds` (same order): its first `perContactLimit` sales and its number of sales.
// Reads only those sales through the sales table's index by contact; a file without that index is
// read in one scan of the sales table instead.
std::vector<ContactSales> readSalesOf(const std::filesystem::path& file,
                                      const std::vector<std::string>& contactIds,
                                      std::size_t perContactLimit);

} // namespace DatabaseFile

} // namespace cmhost
