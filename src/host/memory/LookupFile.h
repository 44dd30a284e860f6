#pragma once

#include "host/Lookup.h"

#include <string>

namespace memoryhost {

// The memory host's saved-lookup file. A text file, lines ending in "\n":
//
//   memoryhost-lookup        the format's name
//   all                      every contact of the open database
//
// or the header followed by one 12-character contact ID per line, in the lookup's order (none for
// an empty lookup). The file says nothing about which database it belongs to; whoever loads it
// checks the IDs. Paths are UTF-8.
namespace LookupFile {

constexpr const char* Header = "memoryhost-lookup";

// Writes a new file beside `path` and renames it onto `path`: what stands there (a stale file, a
// symlink) is replaced, never written through. A folder there, or one that cannot be written, is
// fault 75, and nothing is left behind.
void write(const std::string& path, const host::Lookup& lookup);

// Fault 75 when the file cannot be read, 440 when it is no lookup file of this format.
host::Lookup read(const std::string& path);

} // namespace LookupFile

} // namespace memoryhost
