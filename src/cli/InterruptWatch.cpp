#include "cli/InterruptWatch.h"

#include <csignal>
#include <cstdlib>

namespace cli {

namespace {

volatile std::sig_atomic_t g_received = 0;

using Handler = void (*)(int);
Handler g_previousInterrupt = SIG_DFL;
Handler g_previousTermination = SIG_DFL;

extern "C" void noteSignal(int signal)
{
    g_received = signal;
}

} // namespace

InterruptWatch::InterruptWatch()
{
    g_received = 0;
    g_previousInterrupt = std::signal(SIGINT, noteSignal);
    g_previousTermination = std::signal(SIGTERM, noteSignal);
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, g_previousInterrupt);
    std::signal(SIGTERM, g_previousTermination);
}

int InterruptWatch::received()
{
    return g_received;
}

void InterruptWatch::endAsTheSignalAsks()
{
    const int signal = g_received;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::raise(signal);
    // A signal whose default is not to end the process (it cannot be one of the two above).
    std::_Exit(128 + signal);
}

} // namespace cli
