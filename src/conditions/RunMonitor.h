#pragma once

#include <exception>
#include <string_view>

namespace conditions {

// Watches a run that reads the host's tables record by record, on the caller's thread.
class RunMonitor {
public:
    virtual ~RunMonitor() = default;
    // A new pass over a table begins; `pass` tells a person which one, e.g.
    // "Reading sales/opportunity records", "Checking the condition",
    // "Checking the conditions", "Reading the current lookup".
    virtual void passStarted(std::string_view pass) = 0;
    // One more record has been read in the current pass. True asks the run to stop.
    virtual bool recordRead() = 0;
};

// A monitor that watches nothing (the default).
RunMonitor& unmonitored();

// Thrown out of a run whose monitor asked it to stop. The host has only been read.
class RunStopped : public std::exception {
public:
    const char* what() const noexcept override;
};

} // namespace conditions
