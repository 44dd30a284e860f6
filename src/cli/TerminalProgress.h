#pragma once

#include "cli/TerminalLine.h"
#include "conditions/PacedMonitor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

// The progress of a run for a person at a terminal: once the run has read the host for
// `showAfter`, one line names the pass and counts the records read, rewritten in place a few
// times a second; the line is cleared when the run is over. Nothing at all is written without a
// line, when the output is no terminal (a script's log gets no control characters).
//
// `stopRequested` is asked at every update and at each pass; when it says yes, the run stops at
// the next record.
class TerminalProgress : public conditions::PacedMonitor {
public:
    TerminalProgress(std::unique_ptr<TerminalLine> line, std::function<bool()> stopRequested,
                     std::chrono::milliseconds showAfter = std::chrono::seconds(1));
    ~TerminalProgress() override;

    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Clears the line, if one shows, so that what follows starts on a line of its own.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    void passBegins(std::string_view pass) override;
    void checkIn() override;
    void update();

    std::unique_ptr<TerminalLine> m_line;
    std::function<bool()> m_askStop;
    std::chrono::milliseconds m_showAfter;
    Clock::time_point m_started = Clock::now();
    Clock::time_point m_lastUpdate;
    std::string m_pass;
    bool m_shown = false;
};

} // namespace cli
