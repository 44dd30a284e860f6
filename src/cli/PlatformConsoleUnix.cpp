/*
 * Draws progress with escape codes on a terminal and words the help's status for a stopped run.
 */
#include "cli/PlatformConsole.h"

#include "app/ConsoleText.h"

#include <unistd.h>

namespace cli::platform {

std::unique_ptr<TerminalLine> progressLineFor(std::FILE* stream)
{
    if (isatty(fileno(stream)) == 0)
        return nullptr;
    // The lambda holds the bare pointer, so `stream` must stay open while the line can draw.
    return std::make_unique<EscapeCodeLine>(
        [stream](std::string_view text) { app::writeText(stream, text); });
}

std::string_view stoppedRunStatus()
{
    // For example, SIGINT is signal 2, which gives 130.
    return "128+N stopped by signal N before the host showed anything.\n";
}

} // namespace cli::platform
