/*
 * Turns a run's check-ins into one status line. A check-in first passes on the stop answer, then
 * redraws the line if enough time has gone by. finish() erases the line, and the destructor calls
 * it too, so an early return cannot leave the line standing.
 */
#include "cli/TerminalProgress.h"

#include <utility>

namespace cli {

namespace {

constexpr auto TimeBetweenUpdates = std::chrono::milliseconds(250);

} // namespace

TerminalProgress::TerminalProgress(std::unique_ptr<TerminalLine> line,
                                   std::function<bool()> stopRequested,
                                   std::chrono::milliseconds showAfter)
    : m_line(std::move(line))
    , m_askStop(std::move(stopRequested))
    , m_showAfter(showAfter)
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::passBegins(std::string_view pass)
{
    m_pass = pass;
}

void TerminalProgress::checkIn()
{
    // Comes before the returns below, so that a run without a line can still be stopped; an empty
    // function counts as no.
    setStopRequested(m_askStop && m_askStop());
    if (!m_line)
        return;
    const auto now = Clock::now();
    if (!m_shown && now - m_started < m_showAfter)
        return;
    if (m_shown && now - m_lastUpdate < TimeBetweenUpdates)
        return;
    m_lastUpdate = now;
    update();
}

void TerminalProgress::update()
{
    std::string text = m_pass;
    text += ": ";
    text += std::to_string(recordsRead());
    text += recordsRead() == 1 ? " record read" : " records read";
    m_line->show(text);
    m_shown = true;
}

void TerminalProgress::finish()
{
    if (!m_shown)
        return;
    m_line->clear();
    m_shown = false;
}

} // namespace cli
