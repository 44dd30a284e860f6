/*
 * Leaves the choice of progress line to consoleLine() and words the help's status for a stopped
 * run.
 */
#include "cli/PlatformConsole.h"

#include "cli/ConsoleLine.h"

namespace cli::platform {

std::unique_ptr<TerminalLine> progressLineFor(std::FILE* stream)
{
    return consoleLine(stream, ConsoleDrawing::AsTheConsoleAllows);
}

std::string_view stoppedRunStatus()
{
    // The number is 0xC000013A read as a signed 32-bit value.
    return "-1073741510 (STATUS_CONTROL_C_EXIT) stopped by Ctrl+C,\n"
           "Ctrl+Break or the console closing before the host showed anything.\n";
}

} // namespace cli::platform
