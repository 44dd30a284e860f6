#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace conditions {

// The whole text of a file that a user names as input, read only when it is a regular file of at
// most `limit` bytes. Anything else (a FIFO or a device that would never end or never answer, a
// folder, a file of gigabytes) is refused before it is read, and a file that grows while it is
// read is read no further than one byte past the limit: the time and memory of a reading stay
// bounded by the limit.
struct SmallFile {
    std::string text;
    // Empty when `text` holds the whole file; else why it was not read, in words for the user:
    // "cannot be read: No such file or directory", "not a regular file", "too large: ...".
    std::string problem;
};

SmallFile readSmallFile(const std::filesystem::path& path, std::size_t limit);

// The same from a stream that has no size to look at first (standard input, a pipe): read to its
// end, but no further than one byte past `limit`, so that endless or huge input is refused
// ("too large: ...") after at most that much.
SmallFile readSmallStream(std::FILE* stream, std::size_t limit);

} // namespace conditions
