/*
 * Names and starts passes over a table: beginTask sets the task text and restarts the count, and
 * rewind announces the next scan before moving to the first record.
 */
#include "conditions/SalesReader.h"

#include <utility>

namespace conditions {

void SalesReader::beginTask(std::string task, int expectedScans)
{
    m_task = std::move(task);
    m_expectedScans = expectedScans;
    m_scansStarted = 0;
}

void SalesReader::rewind()
{
    ++m_scansStarted;
    if (m_expectedScans > 1) {
        m_monitor.passStarted(m_task + " (scan " + std::to_string(m_scansStarted) + " of " +
                              std::to_string(m_expectedScans) + ")");
    } else {
        m_monitor.passStarted(m_task);
    }
    m_sales.MoveFirst();
}

} // namespace conditions
