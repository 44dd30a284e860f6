/*
 * Reads a file or a stream into memory while keeping at most one byte more than the limit. That
 * extra byte is how both functions tell a text of exactly the limit, which is accepted, from a
 * longer one, which is refused. Failures come back as words in the problem field; outside Windows
 * an interrupted file read may instead end in an exception, as may the callback that reads a
 * stream.
 */
#include "conditionsfile/SmallFile.h"

#include "conditions/RunMonitor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace conditionsfile {

namespace {

std::string tooLarge(std::size_t limit)
{
    return "too large: more than " + std::to_string(limit) + " bytes";
}

// Must be called straight after the failing call, before another one can change errno.
std::string systemProblem()
{
    return std::string("cannot be read: ") + std::strerror(errno);
}

#ifndef _WIN32
// Closes the descriptor whatever way the reading ends.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // A copy would close the same descriptor a second time, perhaps after the system had given its
    // number to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};
#endif

} // namespace

SmallFile readSmallFile(const std::filesystem::path& path, std::size_t limit,
                        const std::function<bool()>& stopRequested)
{
    SmallFile file;
#ifdef _WIN32
    // A reading of a file there is not interrupted: it ends by itself.
    static_cast<void>(stopRequested);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        file.problem = error ? "cannot be read: " + error.message() : "not a regular file";
        return file;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        file.problem = systemProblem();
        return file;
    }
    file.text.resize(limit + 1);
    stream.read(file.text.data(), std::streamsize(file.text.size()));
    if (stream.bad()) {
        file.problem = systemProblem();
        return file;
    }
    file.text.resize(std::size_t(stream.gcount()));
#else
    // Opened without waiting, so that a FIFO without a writer cannot hold the reading up before
    // it is told apart from a regular file.
    const Descriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // fstat looks at the opened descriptor rather than the path, so the file checked is the file
    // read even if the path is replaced meanwhile.
    if (descriptor.get() < 0 || ::fstat(descriptor.get(), &status) != 0) {
        file.problem = systemProblem();
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.problem = S_ISDIR(status.st_mode) ? "cannot be read: Is a directory"
                                               : "not a regular file";
        return file;
    }
    // Refuses by size before the buffer is allocated; the check after the reading catches a file
    // that grew since.
    if (std::size_t(status.st_size) > limit) {
        file.problem = tooLarge(limit);
        return file;
    }
    file.text.resize(limit + 1);
    std::size_t length = 0;
    while (length < file.text.size()) {
        const ssize_t got = ::read(descriptor.get(), file.text.data() + length,
                                   file.text.size() - length);
        // An interrupted read delivered nothing, so length stands and the same read is tried again
        // unless a stop is asked for. The exception still closes the descriptor, through its
        // destructor.
        if (got < 0 && errno == EINTR) {
            if (stopRequested && stopRequested())
                throw conditions::RunStopped();
            continue;
        }
        if (got < 0) {
            file.problem = systemProblem();
            return file;
        }
        if (got == 0)
            break;
        length += std::size_t(got);
    }
    file.text.resize(length);
#endif
    if (file.text.size() > limit) {
        file.text.clear();
        file.problem = tooLarge(limit);
    }
    return file;
}

SmallFile readSmallStream(const ReadSome& readSome, std::size_t limit)
{
    // The buffer grows with what comes, up to one byte past the limit: a stream of a few hundred
    // bytes, as most are, costs no megabyte.
    constexpr std::size_t FirstBuffer = std::size_t(4) << 10;
    SmallFile file;
    file.text.resize(std::min(limit + 1, FirstBuffer));
    std::size_t length = 0;
    while (length < limit + 1) {
        // Doubles when full: with a limit of 10000 the buffer goes 4096, 8192, 10001. This also
        // keeps readSome from being asked for zero bytes, whose answer of 0 would pass for the
        // end.
        if (length == file.text.size())
            file.text.resize(std::min(limit + 1, 2 * file.text.size()));
        const long long got = readSome(file.text.data() + length, file.text.size() - length);
        if (got < 0) {
            file.text.clear();
            file.problem = systemProblem();
            return file;
        }
        if (got == 0)
            break;
        length += std::size_t(got);
    }
    file.text.resize(length);
    if (file.text.size() > limit) {
        file.text.clear();
        file.problem = tooLarge(limit);
    }
    return file;
}

} // namespace conditionsfile
