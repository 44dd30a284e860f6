#pragma once

#include <stdexcept>
#include <string>

namespace host {

// The one error type of the program. Every failing host call, file access or settings access
// throws it; only the fault report at the top of the program catches it.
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

    Fault(int number, const std::string& description);

    int number() const noexcept { return m_number; }
    std::string description() const { return what(); }

private:
    int m_number;
};

} // namespace host
