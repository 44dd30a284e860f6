#pragma once

#include "host/cmhost/SqliteConnection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cmhost {

// Contact IDs as the host checks them against a database.
namespace ContactIds {

// Fault 440 unless every ID is a contact of `database` and none occurs twice; the fault names the
// first ID, in the order given, that is unknown or repeats an earlier one.
void checkKnown(SqliteConnection& database, const std::vector<std::string>& ids);

// The same check; gives each ID's place in the contact table (its `pos`), in the order of `ids`.
std::vector<std::int64_t> tablePositions(SqliteConnection& database,
                                         const std::vector<std::string>& ids);

// Every contact ID of `database`, in the contact table's order.
std::vector<std::string> all(SqliteConnection& database);
// How many contacts `database` has.
std::size_t count(SqliteConnection& database);

// The IDs as text, each followed by "\n" (IDs are printable, so a line holds exactly one), and
// back.
std::string lines(const std::vector<std::string>& ids);
std::vector<std::string> fromLines(std::string_view text);

} // namespace ContactIds

} // namespace cmhost
