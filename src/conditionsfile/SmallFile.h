#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace conditionsfile {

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

//
// A reading that the system interrupts (a signal, on a file whose reads can wait long) asks
// `stopRequested`, when given: yes ends the reading with conditions::RunStopped, no reads on.
SmallFile readSmallFile(const std::filesystem::path& path, std::size_t limit,
                        const std::function<bool()>& stopRequested = {});

// Reads up to `size` bytes into `buffer`, waiting until there are some: how many, 0 at the end,
// -1 with errno set when the reading fails. It may throw (conditions::RunStopped, to end a
// reading that waits).
using ReadSome = std::function<long long(char* buffer, std::size_t size)>;

// The same from a stream that has no size to look at first (standard input, a pipe), read by
// `readSome`: read to its end, but no further than one byte past `limit`, so that endless or huge
// input is refused ("too large: ...") after at most that much.
SmallFile readSmallStream(const ReadSome& readSome, std::size_t limit);

} // namespace conditionsfile
