/*
 * Builds the text that names a spot in a JSON input, either as a path grown one step at a time
 * from its parent's path, or as a line and column worked out from a byte offset.
 */
#include "jsoninput/Places.h"

#include "host/QuotedText.h"

#include <algorithm>

namespace jsoninput {

std::string indexed(const std::string& place, std::size_t index)
{
    return place + "[" + std::to_string(index) + "]";
}

std::string member(const std::string& place, std::string_view key)
{
    const std::string shortKey = host::printable(host::shortened(key));
    return place.empty() ? shortKey : place + "." + shortKey;
}

std::string lineAndColumn(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const auto before = text.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lineEnd = before.rfind('\n');
    const auto lineText =
        lineEnd == std::string_view::npos ? before : before.substr(lineEnd + 1);
    // Columns count characters, as an editor shows them, not the bytes of their UTF-8 encoding.
    const auto column = 1 + std::count_if(lineText.begin(), lineText.end(), [](char byte) {
                            // UTF-8 continuation bytes have 10 as their top two bits, so a
                            // character counts once, by its first byte.
                            return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
                        });
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace jsoninput
