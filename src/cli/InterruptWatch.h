#pragma once

namespace cli {

// While it lives, an interrupt (Ctrl+C) or a termination request does not kill the command at
// once: it is noted, so that the run can stop at its next record and the command can put away
// what it made (the private copy of the current lookup) before it ends as the signal asks.
// One at a time.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();

    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came, 0 while none has.
    static int received();
    // Ends the process as the signal that came would have, its own handlers put back first.
    [[noreturn]] void endAsTheSignalAsks();
};

} // namespace cli
