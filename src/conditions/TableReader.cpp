/*
 * Prepares the passes that scan runs: beginTask restarts the scan count, and rewind announces the
 * next pass, numbered when several are expected, then moves to the first record.
 */
#include "conditions/TableReader.h"

#include <utility>

namespace conditions {

void TableReader::beginTask(std::string task, int expectedScans)
{
    m_task = std::move(task);
    m_expectedScans = expectedScans;
    m_scansStarted = 0;
}

void TableReader::rewind()
{
    ++m_scansStarted;
    if (m_expectedScans > 1) {
        m_monitor.passStarted(m_task + " (scan " + std::to_string(m_scansStarted) + " of "
                              + std::to_string(m_expectedScans) + ")");
    } else {
        m_monitor.passStarted(m_task);
    }
    m_table.MoveFirst();
}

} // namespace conditions
