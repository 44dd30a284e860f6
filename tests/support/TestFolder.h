#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <string>

// A fresh temporary folder, removed with the object: `folder / "db.sqlite"` is a path in it.
class TestFolder {
public:
    TestFolder();

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_path;
};
