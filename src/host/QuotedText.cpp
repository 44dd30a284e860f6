#include "host/QuotedText.h"

namespace host {

namespace {

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

struct Cut {
    std::size_t bytes = 0;      // where the first `limit` characters end
    std::size_t characters = 0; // in the whole text
};

Cut cutAfter(std::string_view text, std::size_t limit)
{
    Cut cut{text.size(), 0};
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!startsCharacter(text[pos]))
            continue;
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
    const Cut cut = text.size() <= limit ? Cut{text.size(), text.size()} : cutAfter(text, limit);
    std::string result;
    result.reserve(cut.bytes + 40);
    result += '"';
    result.append(text.substr(0, cut.bytes));
    if (cut.characters <= limit) {
        result += '"';
        return result;
    }
    result += "...\"";
    result += fullLength(cut.characters);
    return result;
}

} // namespace host
