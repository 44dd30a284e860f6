#pragma once

#include "conditions/RunMonitor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A run monitor that writes down every pass with the records read in it, and can ask the run to
// stop at a given record.
//
//     RecordingMonitor monitor;
//     monitor.stopAtRecord(5);                 // recordRead() answers true the 5th time
//     QCOMPARE(monitor.passes(), (std::vector<std::string>{"Finding the contacts"}));
class RecordingMonitor : public conditions::RunMonitor {
public:
    void passStarted(std::string_view pass) override;
    bool recordRead() override;

    void stopAtRecord(std::size_t record) { m_stopAt = record; }

    const std::vector<std::string>& passes() const { return m_passes; }
    // The records read in each pass, in the order of passes().
    const std::vector<std::size_t>& recordsPerPass() const { return m_recordsPerPass; }
    std::size_t recordsRead() const { return m_recordsRead; }

private:
    std::vector<std::string> m_passes;
    std::vector<std::size_t> m_recordsPerPass;
    std::size_t m_recordsRead = 0;
    std::optional<std::size_t> m_stopAt;
};
