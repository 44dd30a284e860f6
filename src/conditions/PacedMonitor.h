#pragma once

#include "conditions/RunMonitor.h"

#include <cstdint>

namespace conditions {

// A monitor that shows a run's progress to a person: reading the clock or handling a stop request
// costs more than a record of the host, so it looks up only once every so many records
// (checkIn), and at the start of each pass.
class PacedMonitor : public RunMonitor {
public:
    static constexpr std::uint32_t RecordsBetweenChecks = 256;

    void passStarted(std::string_view pass) override
    {
        m_recordsRead = 0;
        passBegins(pass);
        checkInNow();
    }
    bool recordRead() final
    {
        ++m_recordsRead;
        if (--m_recordsUntilCheck == 0)
            checkInNow();
        return m_stopRequested;
    }

protected:
    // What the pass is, before the first check-in of the pass.
    virtual void passBegins(std::string_view pass) = 0;
    // Time to look at the clock and for a stop request.
    virtual void checkIn() = 0;

    // In the current pass.
    std::uint64_t recordsRead() const { return m_recordsRead; }
    // The run stops at the next record once this is true.
    void setStopRequested(bool stop) { m_stopRequested = stop; }

private:
    void checkInNow()
    {
        m_recordsUntilCheck = RecordsBetweenChecks;
        checkIn();
    }

    std::uint64_t m_recordsRead = 0;
    std::uint32_t m_recordsUntilCheck = RecordsBetweenChecks;
    bool m_stopRequested = false;
};

} // namespace conditions
