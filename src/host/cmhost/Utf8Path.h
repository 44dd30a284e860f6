#pragma once

#include <filesystem>
#include <string>

namespace cmhost {

// Paths cross the host interface as UTF-8 text.
inline std::filesystem::path pathFromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace cmhost
