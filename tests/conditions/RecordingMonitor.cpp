/*
 * Counts records in total and per pass, and asks for a stop once the total reaches the limit.
 */
#include "RecordingMonitor.h"

void RecordingMonitor::passStarted(std::string_view pass)
{
    m_passes.emplace_back(pass);
    m_recordsPerPass.push_back(0);
}

bool RecordingMonitor::recordRead()
{
    ++m_recordsRead;
    if (!m_recordsPerPass.empty())
        ++m_recordsPerPass.back();
    return m_stopAt && m_recordsRead >= *m_stopAt;
}
