#pragma once

#include <filesystem>

struct sqlite3;

// Counts the transactions committed to an SQLite file in WAL mode while the counter lives:
//
//     CommitCounter commits(host.session().file());
//     view->CreateLookup(ids);
//     QCOMPARE(commits.count(), 1);
//
// It holds a read transaction on the file, so that no checkpoint empties or restarts the
// write-ahead log: every commit after the start stays there as one frame that ends a transaction.
class CommitCounter {
public:
    explicit CommitCounter(const std::filesystem::path& file);
    ~CommitCounter();
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    // Commits since the counter was made.
    int count() const;

private:
    int committedFrames() const;

    std::filesystem::path m_log;
    sqlite3* m_db = nullptr;
    int m_atStart = 0;
};
