#include "cli/StandardStreams.h"

#include "cli/InterruptWatch.h"
#include "conditions/RunMonitor.h"

#include <array>
#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace cli {

namespace {

void stopIfRequested()
{
    if (InterruptWatch::stopRequested())
        throw conditions::RunStopped();
}

// Waits until standard input has something to read (or has ended), or a request to stop comes.
void waitForInput()
{
    for (;;) {
        stopIfRequested();
        std::array<pollfd, 2> waits{{{STDIN_FILENO, POLLIN, 0},
                                     {InterruptWatch::wakeDescriptor(), POLLIN, 0}}};
        // A negative descriptor is left out of the wait.
        const int ready = ::poll(waits.data(), waits.size(), -1);
        if (ready < 0 && errno != EINTR)
            return; // the read that follows tells what is wrong
        if (ready > 0 && waits[0].revents != 0)
            return;
    }
}

} // namespace

long long readStandardInput(char* buffer, std::size_t size)
{
    for (;;) {
        waitForInput();
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // What was read while a request to stop came is not read on: the run ends.
        stopIfRequested();
        return got;
    }
}

} // namespace cli
