#include "cli/TerminalProgress.h"

namespace cli {

namespace {

constexpr auto TimeBetweenUpdates = std::chrono::milliseconds(250);

// Back to the start of the line, and everything of the line after the cursor erased.
constexpr std::string_view StartOfLine = "\r";
constexpr std::string_view EraseToEnd = "\x1b[K";

} // namespace

TerminalProgress::TerminalProgress(bool toTerminal, Writer write,
                                   std::function<bool()> stopRequested,
                                   std::chrono::milliseconds showAfter)
    : m_toTerminal(toTerminal)
    , m_write(std::move(write))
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
    setStopRequested(m_askStop && m_askStop());
    if (!m_toTerminal)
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
    std::string line(StartOfLine);
    line += m_pass;
    line += ": ";
    line += std::to_string(recordsRead());
    line += recordsRead() == 1 ? " record read" : " records read";
    line += EraseToEnd;
    m_write(line);
    m_shown = true;
}

void TerminalProgress::finish()
{
    if (!m_shown)
        return;
    m_write(std::string(StartOfLine) + std::string(EraseToEnd));
    m_shown = false;
}

} // namespace cli
