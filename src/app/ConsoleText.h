#pragma once

#include <cstdio>
#include <string_view>

namespace app {

// Writes the UTF-8 `text` to `stream` (standard output or standard error) and flushes it. A file
// or a pipe gets the bytes as they are. A Windows console gets the text through its wide-character
// calls instead: it would show the bytes in its own code page, every non-ASCII character wrongly.
// False when the text could not be written whole.
bool writeText(std::FILE* stream, std::string_view text);

} // namespace app
