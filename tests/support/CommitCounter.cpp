/*
 * Parses the bytes of the `-wal` file beside the database and counts the frames that end a
 * transaction. The constructor first opens its read transaction and then stores the count found so
 * far. count() reads the whole log again and subtracts that start value.
 */
#include "CommitCounter.h"

#include "TestFiles.h"

#include "host/Utf8Path.h"

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t LogHeaderSize = 32;
constexpr std::size_t FrameHeaderSize = 24;

std::uint32_t bigEndian(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

} // namespace

CommitCounter::CommitCounter(const std::filesystem::path& file)
    : m_log(std::filesystem::path(file) += "-wal")
{
    // BEGIN alone takes no lock; the SELECT is what starts the read transaction.
    if (sqlite3_open_v2(host::utf8FromPath(file).c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK
        || sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr,
                        nullptr)
               != SQLITE_OK) {
        // The destructor does not run when the constructor throws, and a failed open can still
        // leave a handle to close.
        sqlite3_close(m_db);
        throw std::runtime_error("cannot read " + host::utf8FromPath(file));
    }
    m_atStart = committedFrames();
}

CommitCounter::~CommitCounter()
{
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

int CommitCounter::count() const
{
    return committedFrames() - m_atStart;
}

// The log's valid frames carry the salt of its header; a frame that ends a transaction holds the
// database's size after the commit, every other frame 0 there.
int CommitCounter::committedFrames() const
{
    const std::string log = readFile(m_log);
    if (log.size() < LogHeaderSize)
        return 0;
    // With 4096-byte pages a frame takes 4120 bytes, so frames start at 32, 4152 and so on.
    const std::size_t frameSize = FrameHeaderSize + bigEndian(log, 8);
    int commits = 0;
    for (std::size_t frame = LogHeaderSize; frame + frameSize <= log.size(); frame += frameSize) {
        // Other salts mark frames left from an earlier round of the log, so the valid ones end
        // here.
        if (bigEndian(log, frame + 8) != bigEndian(log, 16)
            || bigEndian(log, frame + 12) != bigEndian(log, 20))
            break;
        if (bigEndian(log, frame + 4) != 0)
            ++commits;
    }
    return commits;
}
