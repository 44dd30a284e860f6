#pragma once

#include "host/Lookup.h"

#include <filesystem>

namespace cmhost {

// The host's saved-lookup file. A text file, lines ending in "\n", no other whitespace:
//
//   cmhost-lookup 1          format name and version
//   all                      every contact of the open database
//
// or
//
//   cmhost-lookup 1
//   contacts 2               the number of IDs that follow
//   QQQQQQ000002             one 12-character contact ID per line, in the lookup's order
//   PPPPPP000001
//
// The file says nothing about which database it belongs to; whoever loads it checks the IDs.
namespace LookupFile {

constexpr const char* Header = "cmhost-lookup 1";

// Writes atomically: a new file beside `file`, renamed onto it. What stands at `file` (a stale
// file, a symlink) is replaced, never written through; a folder there, or a folder that cannot be
// written, is fault 75.
void write(const std::filesystem::path& file, const host::Lookup& lookup);

// Fault 75 when the file cannot be read, 440 when it is not a lookup file of this format.
host::Lookup read(const std::filesystem::path& file);

// The file's text for `lookup`, and back (fault 440 naming `file` when malformed).
std::string format(const host::Lookup& lookup);
host::Lookup parse(const std::string& text, const std::filesystem::path& file);

} // namespace LookupFile

} // namespace cmhost
