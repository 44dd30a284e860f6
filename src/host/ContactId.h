#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Contact IDs as every host takes them, whatever holds its contacts.
namespace ContactId {

// An ID is 12 printable ASCII characters: the shape in which the stand-in hosts keep their IDs,
// checked wherever they take IDs from outside (a lookup file, the data of a new database).
constexpr std::size_t Length = 12;

bool isWellFormed(std::string_view id);

// Cuts a string of concatenated IDs, as CreateLookup takes them, into its 12-character pieces; a
// length that is not a multiple of 12 is fault 440.
std::vector<std::string> split(std::string_view ids);

} // namespace ContactId

} // namespace host
