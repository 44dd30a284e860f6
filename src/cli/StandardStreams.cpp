#include "cli/StandardStreams.h"

#include "app/ConsoleText.h"
#include "app/FileAccessFault.h"
#include "host/QuotedText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define fileno _fileno
#endif

namespace cli {

void writeError(const QString& message)
{
    // A message can quote the user's files and arguments: whatever control characters they hold
    // show escaped instead of commanding the terminal.
    const QByteArray utf8 = message.toUtf8();
    const std::string line =
        host::printable(std::string_view(utf8.constData(), std::size_t(utf8.size()))) + '\n';
    writeToStandardError(line);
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
        app::throwAccessFault(std::string("cannot write the output: ") + std::strerror(error));
    }
}

} // namespace cli
