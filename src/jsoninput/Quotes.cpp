#include "jsoninput/Quotes.h"

#include "host/QuotedText.h"

#include <string_view>

namespace jsoninput {

std::string quotedValue(const nlohmann::json& value)
{
    return host::shortened(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
    return description.substr(0, tokenStart) + host::shortened(token)
           + description.substr(tokenEnd);
}

} // namespace jsoninput
