#include "jsoninput/Quotes.h"

#include "host/QuotedText.h"

#include <string_view>

namespace jsoninput {

std::string quotedValue(const nlohmann::json& value)
{
    // The dump escapes the controls below U+0020 only: DEL and the C1 controls stay raw.
    return host::printable(
        host::shortened(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

std::string withShortToken(const std::string& description)
{
    static constexpr std::string_view Marker = "last read: '";
    const auto start = description.find(Marker);
    if (start == std::string::npos)
        return description;
    const auto tokenStart = start + Marker.size();
    const auto tokenEnd = description.rfind('\'');
    if (tokenEnd == std::string::npos || tokenEnd < tokenStart)
        return description;
    const std::string_view token =
        std::string_view(description).substr(tokenStart, tokenEnd - tokenStart);
    // The library shows the controls below U+0020 as "<U+001B>", but DEL and the C1 controls
    // as they are.
    return description.substr(0, tokenStart) + host::printable(host::shortened(token))
           + description.substr(tokenEnd);
}

} // namespace jsoninput
