#pragma once

#include <stdexcept>
#include <string>

namespace host {

// The one error type of the program and of the hosts it drives. Every failing host call, file
// access or settings access throws it, and it ends what was being done: at the top of the dialogs
// (the fault report), of a command line or of the automation server it becomes the user's message
// (or the automation error) and the exit status. A few places catch it on its way: to add what the
// user needs to know and throw it on, or to go on without what failed where that is expected (a
// dry run that cannot lock, a demo database of another schema, the host's session read in a
// folder that takes no writes).
class Fault : public std::runtime_error {
public:
    // The numbers the fault report shows, as the user's run-time would.
    static constexpr int InvalidArgument = 5;
    static constexpr int Overflow = 6;
    static constexpr int OutOfMemory = 7;
    static constexpr int TypeMismatch = 13;
    static constexpr int InternalError = 51;
    static constexpr int FileAccess = 75;
    static constexpr int ObjectNotSet = 91;
    static constexpr int HostNotRunning = 429;
    static constexpr int MemberNotFound = 438;
    static constexpr int HostCallFailed = 440;

    // What a failing host call did, where the caller must tell the failures apart to say what the
    // host now holds.
    enum class Kind {
        // Anything else: what the host did before it failed is not known.
        Failure,
        // The host refused what it names (a contact it does not have) and changed nothing for it.
        Refused,
        // The host changed nothing: it has no database open any more.
        DatabaseClosed,
        // The host changed nothing: it has another database open than the one the call was for.
        DatabaseSwitched,
    };

    // `hint`, when given, is one more line for the user after the description: what to change
    // so that the call can succeed (where the host's names are set, say).
    Fault(int number, const std::string& description, std::string hint = {});
    // A failed host call (fault 440) of the given kind.
    Fault(Kind kind, const std::string& description);

    int number() const noexcept { return m_number; }
    std::string description() const { return what(); }
    const std::string& hint() const noexcept { return m_hint; }
    Kind kind() const noexcept { return m_kind; }

private:
    int m_number;
    std::string m_hint;
    Kind m_kind = Kind::Failure;
};

} // namespace host
