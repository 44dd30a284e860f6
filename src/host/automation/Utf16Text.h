#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace automation {

// The program keeps its texts in UTF-8; automation speaks UTF-16. Both conversions keep every
// character, embedded NULs included, and refuse malformed input instead of guessing.

// A text of the program's own that is not valid UTF-8 is fault 5.
std::wstring toUtf16(std::string_view utf8);

// Nothing when `utf16` is not valid UTF-16 (a lone surrogate): the caller decides whose fault
// that is.
std::optional<std::string> toUtf8(std::wstring_view utf16);

} // namespace automation
