#pragma once

#include "host/cmhost/SqliteConnection.h"

#include <string>
#include <string_view>
#include <vector>

namespace cmhost {

// Contact IDs as the host checks them against a database.
namespace ContactIds {

constexpr std::size_t IdLength = 12;

// 12 printable ASCII characters.
bool isWellFormed(std::string_view id);

// Cuts a string of concatenated IDs into its 12-character pieces; a length that is not a multiple
// of 12 is fault 440.
std::vector<std::string> split(std::string_view ids);

// Fault 440 unless every ID is a contact of `database` and none occurs twice.
void checkKnown(SqliteConnection& database, const std::vector<std::string>& ids);

// Every contact ID of `database`, in the contact table's order.
std::vector<std::string> all(SqliteConnection& database);

} // namespace ContactIds

} // namespace cmhost
