#pragma once

#include "cli/TerminalLine.h"

#include <cstdio>
#include <memory>
#include <string_view>

// What the command line does differently on each platform's terminal; each platform has its own
// source file of it.
namespace cli::platform {

// The line that shows a run's progress on `stream`, or none when the stream is not a terminal
// (a file, a pipe, the null device): a script's log never gets it.
std::unique_ptr<TerminalLine> progressLineFor(std::FILE* stream);

// The help's words for the status of a run that was stopped before the host showed anything
// (how the platform ends a program that is asked to stop), on lines of its own after "1 a fault,",
// each within the help's 79 columns, line end included.
std::string_view stoppedRunStatus();

} // namespace cli::platform
