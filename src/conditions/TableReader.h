#pragma once

#include "conditions/RunMonitor.h"
#include "host/Table.h"

#include <string>

namespace conditions {

// A run's reading of one of the host's tables (the sales table, or the contacts of the current
// lookup). Every scan goes through here, so that the run's monitor learns when each pass starts
// and counts every record read, and a stop request ends the run between two records.
//
//     reader.beginTask("Checking condition 1 of 2", 7);   // a task of 7 scans
//     reader.rewind();                                     // "... (scan 1 of 7)", MoveFirst
//     while (!reader.table().isEOF()) { ...; reader.recordRead(); reader.table().MoveNext(); }
class TableReader {
public:
    TableReader(host::Table& table, RunMonitor& monitor) : m_table(table), m_monitor(monitor) {}

    host::Table& table() { return m_table; }

    // The scans that follow serve `task`, as a person is to read it; with more than one scan
    // expected, each pass also tells which scan of the task it is.
    void beginTask(std::string task, int expectedScans = 1);
    // A task that turns out to need more (or fewer) scans than it first said.
    void expectScans(int expectedScans) { m_expectedScans = expectedScans; }

    // Announces the next pass and moves the table to its first record.
    void rewind();
    // One record has been read: counts it, and throws RunStopped when the monitor asks to stop.
    void recordRead()
    {
        if (m_monitor.recordRead())
            throw RunStopped();
    }

private:
    host::Table& m_table;
    RunMonitor& m_monitor;
    std::string m_task;
    int m_expectedScans = 1;
    int m_scansStarted = 0;
};

} // namespace conditions
