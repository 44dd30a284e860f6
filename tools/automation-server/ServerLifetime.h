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

private:
    static long s_objects;
    static std::function<void()> s_end;
};

} // namespace automationserver
