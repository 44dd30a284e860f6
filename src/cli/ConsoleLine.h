#pragma once

#include "cli/TerminalLine.h"

#include <cstdio>
#include <memory>

// Windows only. The progress line in a console window. A console acts on control sequences only
// while virtual-terminal processing is on for its output handle (older consoles have none; some
// take the mode and still print the sequences as characters); its cursor calls work in every
// console.
namespace cli {

enum class ConsoleDrawing {
    // Control sequences where the console acts on them, virtual-terminal processing turned on
    // for the line's life; the cursor calls where it does not.
    AsTheConsoleAllows,
    // The cursor calls only.
    CursorCalls,
};

// The line on the console that `stream` writes to; none when the stream goes to a file, a pipe
// or a device that is no console. Nothing is written to the console before the line's first
// show.
std::unique_ptr<TerminalLine> consoleLine(std::FILE* stream, ConsoleDrawing drawing);

} // namespace cli
