#pragma once

#include <filesystem>
#include <string>

// A new empty folder in the system's temporary folder, removed with everything in it when the
// object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // `name` in the folder, as UTF-8 text, the way the host interface takes paths.
    std::string file(const std::string& name) const;

private:
    std::filesystem::path m_path;
};
