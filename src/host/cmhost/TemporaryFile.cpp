#include "host/cmhost/TemporaryFile.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace cmhost {

namespace {

std::string randomSuffix()
{
    static std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string suffix;
    for (int i = 0; i < 12; ++i)
        suffix += "0123456789abcdef"[digit(device)];
    return suffix;
}

// By the path's own characters: its narrow text is in the ANSI code page on Windows, which cannot
// name every folder.
std::FILE* openExclusively(const std::filesystem::path& path)
{
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

constexpr std::string_view Prefix = ".cmhost-";

long thisProcess()
{
#ifdef _WIN32
    return long(::_getpid());
#else
    return long(::getpid());
#endif
}

// The process whose temporary file `name` is (".cmhost-<process>-<suffix>.tmp", or an SQLite
// journal beside one), or nothing for any other name.
std::optional<long> ownerOf(const std::string& name)
{
    if (name.compare(0, Prefix.size(), Prefix) != 0 || name.find(".tmp") == std::string::npos)
        return std::nullopt;
    const char* digits = name.c_str() + Prefix.size();
    char* end = nullptr;
    errno = 0;
    const long owner = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || errno != 0 || owner <= 0)
        return std::nullopt;
    return owner;
}

// Only a process that is certainly gone: one that cannot be asked counts as alive.
bool isGone(long process)
{
#ifdef _WIN32
    static_cast<void>(process);
    return false;
#else
    return ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
#endif
}

} // namespace

void TemporaryFile::sweepStale(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto owner = ownerOf(entry->path().filename().string());
        if (owner && isGone(*owner) && entry->is_regular_file(error))
            std::filesystem::remove(entry->path(), error);
    }
}

TemporaryFile::TemporaryFile(const std::filesystem::path& target)
    : m_target(target)
{
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    sweepStale(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name of its own rather than one made from the target's: any name the file system
        // takes for the target must work, and a longer one might not be taken. The process in
        // it tells a later sweep whose file it is.
        m_path = folder / (std::string(Prefix) + std::to_string(thisProcess()) + "-"
                           + randomSuffix() + ".tmp");
        // "x": exclusive creation, which also refuses a symlink standing at the name.
        m_stream = openExclusively(m_path);
        if (m_stream)
            return;
        if (errno != EEXIST)
            break;
    }
    const std::string reason = std::strerror(errno);
    m_released = true; // nothing of ours to remove
    throw host::Fault(host::Fault::FileAccess,
                      "Cannot write " + host::utf8FromPath(target) + ": " + reason);
}

TemporaryFile::~TemporaryFile()
{
    if (m_stream)
        std::fclose(m_stream);
    if (!m_released) {
        std::error_code ignored; // the fault that brought us here is the one to report
        std::filesystem::remove(m_path, ignored);
    }
}

void TemporaryFile::write(std::string_view data)
{
    if (!m_stream || std::fwrite(data.data(), 1, data.size(), m_stream) != data.size())
        fail(std::strerror(errno));
}

void TemporaryFile::closeStream()
{
    if (!m_stream)
        return;
    const bool failed = std::fflush(m_stream) != 0 || std::ferror(m_stream);
    const int savedErrno = errno;
    const bool closeFailed = std::fclose(m_stream) != 0;
    m_stream = nullptr;
    if (failed || closeFailed)
        fail(std::strerror(failed ? savedErrno : errno));
}

void TemporaryFile::replace(const std::filesystem::path& target)
{
    closeStream();
    std::error_code error;
    std::filesystem::rename(m_path, target, error);
    if (error)
        fail(error.message());
    m_released = true;
}

void TemporaryFile::fail(const std::string& what) const
{
    throw host::Fault(host::Fault::FileAccess,
                      "Cannot write " + host::utf8FromPath(m_target) + ": " + what);
}

} // namespace cmhost
