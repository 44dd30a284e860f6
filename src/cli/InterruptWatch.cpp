#include "cli/InterruptWatch.h"

#ifdef _WIN32
#include "cli/ConsoleControl.h"
#endif

#include <array>
#include <csignal>
#include <cstdlib>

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

using Handler = void (*)(int);
std::array<Handler, StopSignals.size()> g_previous{};
#ifdef SIGPIPE
Handler g_previousPipe = SIG_DFL;
#endif

extern "C" void noteSignal(int signal)
{
    // The first request counts: it is the one the process ends as.
    if (g_received == 0)
        g_received = signal;
}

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
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        g_previous[i] = std::signal(StopSignals[i], noteSignal);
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
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        std::signal(StopSignals[i], g_previous[i]);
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
