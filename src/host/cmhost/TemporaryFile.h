#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace cmhost {

// A new file beside `target`, created exclusively under a short name nobody else uses (so no
// symlink or file standing there is ever written through), removed again unless replace() moved
// it. Its name holds the process that made it: ".cmhost-<process>-<random>.tmp". Faults are 75
// (file access).
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Removes from `folder` the temporary files (and their SQLite journals) of processes that are
    // gone: an interrupted `cmhost demo` leaves a database of hundreds of megabytes behind.
    // Every new temporary file sweeps its folder first. Where processes cannot be asked about,
    // nothing is removed. Quietly best effort: a file that cannot be removed stays.
    static void sweepStale(const std::filesystem::path& folder);

    // Appends to the file through the handle that created it.
    void write(std::string_view data);
    // Flushes and closes the handle; a failure to write shows up here at the latest.
    void closeStream();
    // Moves the file onto `target`, replacing a file or symlink that stands there (never the file
    // a symlink points to). A folder at `target` is a fault.
    void replace(const std::filesystem::path& target);

private:
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path m_target;
    std::filesystem::path m_path;
    std::FILE* m_stream = nullptr;
    bool m_released = false;
};

} // namespace cmhost
