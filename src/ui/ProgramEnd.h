#pragma once

#include <functional>
#include <optional>

namespace ui {

// The one way the program ends once its event loop runs. end() records the exit status, hides
// every window and leaves the event loop; the caller returns at once, so nothing runs after it.
// Tests replace what happens with a handler of their own, and read the status.
class ProgramEnd {
public:
    using Handler = std::function<void(int status)>;

    static void end(int status = 0);
    // Records the status of an end that is certain but waits for a last message box: from now on
    // the program counts as ended, so no handler runs inside the box's event loop. end() follows.
    static void announce(int status);

    // The status of the first end() since the last reset; nothing while the program lives.
    static std::optional<int> status();
    static bool ended() { return status().has_value(); }

    // Replaces hiding the windows and leaving the event loop (nullptr restores it). The status is
    // recorded either way.
    static void setHandler(Handler handler);
    // Forgets the recorded status (between tests).
    static void reset();
};

} // namespace ui
