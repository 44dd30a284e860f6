#include "cli/StandardStreams.h"

#include "app/ConsoleText.h"
#include "host/Fault.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace cli {

void writeError(const QString& message)
{
    const QByteArray line = message.toUtf8() + '\n';
    writeToStandardError(std::string_view(line.constData(), std::size_t(line.size())));
}

void writeToStandardError(std::string_view text)
{
    app::writeText(stderr, text);
}

void writeToStandardOutput(std::string_view text)
{
    errno = 0;
    if (!app::writeText(stdout, text)) {
        const int error = errno;
        throw host::Fault(host::Fault::FileAccess,
                          std::string("Path/File access error: cannot write the output: ")
                              + std::strerror(error));
    }
}

bool standardErrorIsTerminal()
{
    return isatty(fileno(stderr)) != 0;
}

} // namespace cli
