#pragma once

namespace cli {

// While it lives, a request to stop (Ctrl+C, a termination, the terminal closing, Ctrl+\) does
// not kill the command at once: it is noted, so that the run can stop at its next record or wait
// and the command can put away what it made (the private copy of the current lookup) before it
// ends as the signal asks. A reader that went away (`| head`) is no signal while it lives: the
// failed write is reported instead. One at a time.
//
// A request to stop also ends what waits for the system (a read of standard input whose writer
// says nothing, a read of a file that hangs): the call returns interrupted instead of going on,
// and the reading asks stopRequested() before it waits again.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();

    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came first, 0 while none has.
    static int received();
    // Whether a request to stop has come.
    static bool stopRequested();
    // Unix: a descriptor that becomes readable once a request to stop has come, for a wait on
    // other descriptors (poll) to watch beside them; -1 while no watch lives, and elsewhere.
    static int wakeDescriptor();
    // What a wait for a busy host asks between two moments: true to wait on. A request to stop
    // ends the wait, unless the host has begun to change (hostChangesFromNowOn): then the wait is
    // waited out, so that the host ends as it was meant to.
    static bool waitGoesOn();
    // Called once the run has the host change: later requests to stop no longer end waits.
    static void hostChangesFromNowOn();
    // Ends the process as the signal that came would have, its own handlers put back first. A
    // signal whose default is a core dump (Ctrl+\) ends it with status 128 + the signal instead:
    // the command has put everything away, there is nothing to examine.
    [[noreturn]] void endAsTheSignalAsks();
};

} // namespace cli
