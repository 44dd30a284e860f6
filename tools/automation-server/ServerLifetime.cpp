/*
 * Counts the server's live objects and holds the callbacks runLocalServer sets for its end, one
 * for the last release and one for an immediate exit.
 */
#include "ServerLifetime.h"

#include <windows.h>

#include <utility>

namespace automationserver {

long ServerLifetime::s_objects = 0;
std::function<void()> ServerLifetime::s_end;
std::function<void()> ServerLifetime::s_withdraw;

void ServerLifetime::objectCreated()
{
    ++s_objects;
}

void ServerLifetime::objectReleased()
{
    // s_end may be empty: runLocalServer clears it on leaving.
    if (--s_objects == 0 && s_end)
        s_end();
}

void ServerLifetime::onLastRelease(std::function<void()> end)
{
    s_end = std::move(end);
}

void ServerLifetime::endNow(unsigned exitCode)
{
    if (s_withdraw)
        s_withdraw();
    TerminateProcess(GetCurrentProcess(), exitCode);
    // ExitProcess is declared noreturn and TerminateProcess is not, which endNow's own
    // [[noreturn]] needs.
    ExitProcess(exitCode);
}

void ServerLifetime::onEndNow(std::function<void()> withdraw)
{
    s_withdraw = std::move(withdraw);
}

} // namespace automationserver
