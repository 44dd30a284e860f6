/*
 * Prepares text from outside for messages by limiting its length and escaping its control
 * characters. Lengths are counted in UTF-8 characters, but cuts are made at byte positions where a
 * character starts. Quoting cuts first and escapes afterwards, so an escape sequence is neither
 * counted against the limit nor split.
 */
#include "host/QuotedText.h"

#include <cstdio>

namespace host {

namespace {

bool startsCharacter(char byte)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

struct Cut {
    std::size_t bytes = 0;      // where the first `limit` characters end
    std::size_t characters = 0; // in the whole text
};

Cut cutAfter(std::string_view text, std::size_t limit)
{
    // The cut starts at the end of the text and stays there when the text has no character beyond
    // the limit.
    Cut cut{text.size(), 0};
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!startsCharacter(text[pos]))
            continue;
        // With limit 2, "aéb" is cut at byte 3, where the third character starts, since é takes
        // two bytes.
        if (cut.characters == limit)
            cut.bytes = pos;
        ++cut.characters;
    }
    return cut;
}

std::string fullLength(std::size_t characters)
{
    return " (" + std::to_string(characters) + " characters)";
}

} // namespace

std::string shortened(std::string_view text, std::size_t limit)
{
    // A text never has more characters than bytes, so a text this short needs no count.
    if (text.size() <= limit)
        return std::string(text);
    const Cut cut = cutAfter(text, limit);
    if (cut.characters <= limit)
        return std::string(text);
    std::string result(text.substr(0, cut.bytes));
    result += "...";
    result += fullLength(cut.characters);
    return result;
}

std::string quoted(std::string_view text, std::size_t limit)
{
    // The byte count stands in for the character count here; it is only compared with the limit
    // and never shown.
    const Cut cut = text.size() <= limit ? Cut{text.size(), text.size()} : cutAfter(text, limit);
    std::string result;
    result.reserve(cut.bytes + 40);
    result += '"';
    result += printable(text.substr(0, cut.bytes));
    if (cut.characters <= limit) {
        result += '"';
        return result;
    }
    result += "...\"";
    result += fullLength(cut.characters);
    return result;
}

std::string printable(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        const auto next = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
        char escaped[8];
        if (byte == '\n') {
            result += "\\n";
        } else if (byte == '\r') {
            result += "\\r";
        } else if (byte == '\t') {
            result += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
            result += escaped;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // For the lead byte C2 the second byte equals the code point: C2 9B is U+009B. Both
            // bytes are consumed, hence the extra step of the position.
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(next));
            result += escaped;
            ++pos;
        } else {
            result += text[pos];
        }
    }
    return result;
}

} // namespace host
