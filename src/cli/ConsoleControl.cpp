#include "cli/ConsoleControl.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace cli::ConsoleControl {

namespace {

std::atomic<int> g_received{0};
// Set once the command is ending: a handler that waits for it may return.
std::atomic<bool> g_ending{false};

// Windows ends the process when the handler of a close, logoff or shutdown event returns, and
// after about five seconds whatever it does: the handler waits that long at most for the command
// to put its things away and end by itself.
constexpr DWORD CloseGraceMilliseconds = 4500;
constexpr DWORD WaitStepMilliseconds = 50;

BOOL WINAPI noteControlEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_received = SIGINT;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        g_received = SIGTERM;
        for (DWORD waited = 0; !g_ending && waited < CloseGraceMilliseconds;
             waited += WaitStepMilliseconds)
            Sleep(WaitStepMilliseconds);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void install()
{
    g_received = 0;
    g_ending = false;
    SetConsoleCtrlHandler(noteControlEvent, TRUE);
}

void uninstall()
{
    SetConsoleCtrlHandler(noteControlEvent, FALSE);
}

int received()
{
    return g_received;
}

void endInterrupted()
{
    g_ending = true;
    ExitProcess(DWORD(STATUS_CONTROL_C_EXIT));
}

} // namespace cli::ConsoleControl
