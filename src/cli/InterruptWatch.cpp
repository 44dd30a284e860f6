#include "cli/InterruptWatch.h"

#ifdef _WIN32
#include "cli/ConsoleControl.h"
#endif

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

volatile std::sig_atomic_t g_received = 0;
bool g_hostChanges = false;

// The requests to stop that a person or the system sends a command: Ctrl+C, a termination, the
// terminal closing, Ctrl+\.
#ifdef SIGHUP
constexpr std::array StopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
#else
constexpr std::array StopSignals{SIGINT, SIGTERM};
#endif

#ifdef _WIN32
using Handler = void (*)(int);
std::array<Handler, StopSignals.size()> g_previous{};
#else
std::array<struct sigaction, StopSignals.size()> g_previous{};
// The pipe whose reading end wakes a wait once a request to stop has come.
std::array<int, 2> g_wake{-1, -1};
#endif
#ifdef SIGPIPE
void (*g_previousPipe)(int) = SIG_DFL;
#endif

extern "C" void noteSignal(int signal)
{
    // The first request counts: it is the one the process ends as.
    if (g_received == 0)
        g_received = signal;
#ifndef _WIN32
    const int savedError = errno;
    if (g_wake[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes every wait.
        [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    }
    errno = savedError;
#endif
}

#ifndef _WIN32
// Without SA_RESTART: a call that waits (read, poll) returns interrupted when a request to stop
// comes, instead of waiting on as if nothing had happened.
void installNoteSignal(std::size_t index)
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(StopSignals[index], &action, &g_previous[index]);
}

void openWakePipe()
{
    if (::pipe(g_wake.data()) != 0) {
        g_wake = {-1, -1};
        return;
    }
    for (const int end : g_wake) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
}

void closeWakePipe()
{
    for (int& end : g_wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}
#endif

bool dumpsCore(int signal)
{
#ifdef SIGQUIT
    return signal == SIGQUIT;
#else
    static_cast<void>(signal);
    return false;
#endif
}

} // namespace

InterruptWatch::InterruptWatch()
{
    g_received = 0;
    g_hostChanges = false;
#ifdef _WIN32
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        g_previous[i] = std::signal(StopSignals[i], noteSignal);
#else
    openWakePipe();
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        installNoteSignal(i);
#endif
#ifdef SIGPIPE
    g_previousPipe = std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    ConsoleControl::install();
#endif
}

InterruptWatch::~InterruptWatch()
{
#ifdef _WIN32
    ConsoleControl::uninstall();
#endif
#ifdef _WIN32
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        std::signal(StopSignals[i], g_previous[i]);
#else
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        ::sigaction(StopSignals[i], &g_previous[i], nullptr);
    closeWakePipe();
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, g_previousPipe);
#endif
}

int InterruptWatch::received()
{
#ifdef _WIN32
    // Ctrl+C, Ctrl+Break and the console closing come as console control events there.
    if (const int event = ConsoleControl::received())
        return event;
#endif
    return g_received;
}

bool InterruptWatch::stopRequested()
{
    return received() != 0;
}

int InterruptWatch::wakeDescriptor()
{
#ifdef _WIN32
    return -1;
#else
    return g_wake[0];
#endif
}

bool InterruptWatch::waitGoesOn()
{
    return received() == 0 || g_hostChanges;
}

void InterruptWatch::hostChangesFromNowOn()
{
    g_hostChanges = true;
}

void InterruptWatch::endAsTheSignalAsks()
{
#ifdef _WIN32
    ConsoleControl::endInterrupted();
#endif
    const int signal = g_received;
    if (!dumpsCore(signal)) {
        for (const int each : StopSignals)
            std::signal(each, SIG_DFL);
        std::raise(signal);
    }
    std::_Exit(128 + signal);
}

} // namespace cli
