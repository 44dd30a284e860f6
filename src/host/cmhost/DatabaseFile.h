#pragma once

#include "host/cmhost/DatabaseContent.h"

#include <filesystem>
#include <map>
#include <string>

namespace cmhost {

// A host database file (SQLite).
namespace DatabaseFile {

// Creates `file` holding `content`. Never overwrites: an existing file is a fault. The database is
// built in a temporary file beside `file` and renamed at the end, so a failure leaves no file.
// The content is assumed valid (see the command line's import for the checks).
void create(const std::filesystem::path& file, const DatabaseContent& content);

// Reads a whole database back (used by the command line's show and by tests).
DatabaseContent read(const std::filesystem::path& file);

// Only the properties of a database.
std::map<std::string, std::string> readProperties(const std::filesystem::path& file);

} // namespace DatabaseFile

} // namespace cmhost
