#pragma once

#include <functional>

namespace automationserver {

// The server process lives while any of its objects is alive or a caller has locked it, and ends
// when the last goes, as a local server started by COM should. Everything runs on the server's one
// apartment thread, so the count needs no lock.
class ServerLifetime {
public:
    static void objectCreated();
    static void objectReleased();
    // What runs when the last object goes: the server stops taking new callers and leaves its
    // message loop.
    static void onLastRelease(std::function<void()> end);

    // Ends the process at once, as a crash would, after `withdraw` has taken the server's classes
    // back: a server that died with them still offered would leave its callers' next activation
    // pointed at a process that is gone.
    [[noreturn]] static void endNow(unsigned exitCode);
    static void onEndNow(std::function<void()> withdraw);

private:
    static long s_objects;
    static std::function<void()> s_end;
    static std::function<void()> s_withdraw;
};

} // namespace automationserver
