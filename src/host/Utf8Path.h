#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Paths cross the host interface, reach SQLite and stand in messages as UTF-8 text on every
// platform. A path's own narrow text (path::string(), path(std::string)) is in the ANSI code page
// on Windows, which cannot hold every name and is not what SQLite reads.
inline std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace host
