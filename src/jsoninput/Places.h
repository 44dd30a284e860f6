#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Places in a JSON input as its problems name them: "sales[3].name", "line 3, column 15".
namespace jsoninput {

// The element `index` of the array at `place`: "items[2]".
std::string indexed(const std::string& place, std::size_t index);

// The member `key` of the object at `place`: "conditions[0].field"; `key` alone at the top level
// (an empty `place`). A key is outside data too: a long one is cut short (host::shortened), and
// its control characters show escaped (host::printable).
std::string member(const std::string& place, std::string_view key);

// "line 3, column 15" for the character that starts at byte `offset` of the UTF-8 `text`: lines
// and the characters in them counted from 1.
std::string lineAndColumn(std::string_view text, std::size_t offset);

} // namespace jsoninput
