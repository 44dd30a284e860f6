#include "cli/StandardStreams.h"

#include "cli/InterruptWatch.h"
#include "conditions/RunMonitor.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace cli {

namespace {

// How often a wait for a pipe's writer looks for a request to stop.
constexpr DWORD PipeLookMilliseconds = 20;

void stopIfRequested()
{
    if (InterruptWatch::stopRequested())
        throw conditions::RunStopped();
}

// A read of a pipe cannot be interrupted there: until the pipe holds something or its writer has
// gone, the wait looks at it and at the requests to stop in turn. A console's read ends by itself
// on Ctrl+C; a file's never waits.
void waitForPipe(HANDLE input)
{
    for (;;) {
        stopIfRequested();
        DWORD available = 0;
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) || available > 0)
            return; // the read that follows tells the end or what is wrong
        Sleep(PipeLookMilliseconds);
    }
}

} // namespace

long long readStandardInput(char* buffer, std::size_t size)
{
    const int descriptor = _fileno(stdin);
    // Text mode would turn line ends into others and end the input at the first Ctrl+Z.
    _setmode(descriptor, _O_BINARY);
    const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_PIPE)
        waitForPipe(input);
    const int got = _read(descriptor, buffer, unsigned(std::min<std::size_t>(size, INT_MAX)));
    // What was read while a request to stop came is not read on: the run ends.
    stopIfRequested();
    return got;
}

} // namespace cli
