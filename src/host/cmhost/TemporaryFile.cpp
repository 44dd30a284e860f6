#include "host/cmhost/TemporaryFile.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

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

} // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target)
    : m_target(target)
{
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name of its own rather than one made from the target's: any name the file system
        // takes for the target must work, and a longer one might not be taken.
        m_path = folder / (".cmhost-" + randomSuffix() + ".tmp");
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
