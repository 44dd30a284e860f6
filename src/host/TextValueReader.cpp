/*
 * Reads numbers and dates from text by fixed rules that ignore the user's locale.
 */
#include "host/TextValueReader.h"

#include <charconv>
#include <system_error>

namespace host {

namespace {

class PlainTextValueReader final : public TextValueReader {
public:
    std::optional<double> number(std::string_view text) const override
    {
        double number = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be used up: "12abc" stops after 12 and gives nothing, as do an empty
        // text and a leading space or plus sign.
        if (read.ec != std::errc() || read.ptr != text.data() + text.size())
            return std::nullopt;
        return number;
    }

    std::optional<LocalDateTime> date(std::string_view text) const override
    {
        return parseDateTime(text);
    }
};

} // namespace

const TextValueReader& TextValueReader::plain()
{
    static const PlainTextValueReader reader;
    return reader;
}

} // namespace host
