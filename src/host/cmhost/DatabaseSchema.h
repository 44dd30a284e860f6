#pragma once

#include "host/cmhost/SqliteConnection.h"

#include <filesystem>
#include <memory>

namespace cmhost {

// The layout of a host database file. Table order is `pos` (the rowid of contacts and sales, the
// position within its list for list items); every reader orders by it explicitly.
//
//   contacts   (pos, id, name, company)
//   sales      (pos, id, contact, product, type, competitor, stage,
//               probability, units, amount, close)   NULL = empty field;
//               close in seconds since 1970-01-01 00:00 on the local wall clock
//   list_items (list 1 products | 2 types | 3 competitors, pos, item)
//   properties (key, value)                           in insertion order
//   schema_version (version)
//
// Indexes: contacts (id) and sales (id) unique; sales (contact), which SQLite extends by pos.
namespace DatabaseSchema {

constexpr int Version = 1;

// Creates the empty tables (no indexes yet, so that a bulk load stays fast).
void createTables(SqliteConnection& connection);
// Adds the indexes and the version once the data is in; a repeated ID is a fault here.
void finish(SqliteConnection& connection);

// Whether the sales table has its index by contact, which finds one contact's sales in table
// order without a scan. Files made before the index was added lack it and are still read.
bool hasSalesByContactIndex(SqliteConnection& connection);

// Opens an existing database for reading; a file that is not a host database of this version is
// fault 440, a file that cannot be opened fault 75.
std::shared_ptr<SqliteConnection> openForReading(const std::filesystem::path& file);

} // namespace DatabaseSchema

} // namespace cmhost
