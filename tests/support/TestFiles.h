#pragma once

#include "QtSampleContent.h"

#include <filesystem>
#include <string>
#include <vector>

// Small file helpers for tests. writeFile, fileNames and makeDatabase throw on what they cannot
// do; readFile gives "" for a file it cannot read.

// The whole file, byte for byte.
std::string readFile(const std::filesystem::path& file);
// Replaces the file's content with `text`.
void writeFile(const std::filesystem::path& file, const std::string& text);
// The names of what stands in `folder` (files, folders, links), sorted.
std::vector<std::string> fileNames(const std::filesystem::path& folder);
// Runs one SQL statement on an SQLite file, to age or damage a database behind the program's
// back; a failure fails the test.
void runSql(const std::filesystem::path& file, const char* sql);
// Creates the host database `file` holding `content` and gives its path.
std::filesystem::path makeDatabase(const std::filesystem::path& file,
                                   const host::DatabaseContent& content = sample::content());
