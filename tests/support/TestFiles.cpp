/*
 * Reads, writes and lists files, and makes or alters SQLite databases for tests. Paths become
 * UTF-8 text where SQLite, error messages or name lists need them.
 */
#include "TestFiles.h"

#include "host/Utf8Path.h"
#include "host/cmhost/DatabaseFile.h"

#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

std::string readFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& text)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // A failed open leaves the stream in a failed state too, so this one check covers it.
    if (!stream)
        throw std::runtime_error("cannot write " + host::utf8FromPath(file));
}

std::vector<std::string> fileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(host::utf8FromPath(entry.path().filename()));
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

void runSql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(host::utf8FromPath(file).c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite can hand out a connection even when opening fails, so it is closed either way, before
    // QVERIFY2 can return.
    sqlite3_close(db);
    QVERIFY2(ok, sql);
}

fs::path makeDatabase(const fs::path& file, const host::DatabaseContent& content)
{
    cmhost::DatabaseFile::create(file, content);
    return file;
}
