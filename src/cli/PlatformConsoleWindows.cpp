#include "cli/PlatformConsole.h"

#include "cli/ConsoleLine.h"

namespace cli::platform {

std::unique_ptr<TerminalLine> progressLineFor(std::FILE* stream)
{
    return consoleLine(stream, ConsoleDrawing::AsTheConsoleAllows);
}

} // namespace cli::platform
