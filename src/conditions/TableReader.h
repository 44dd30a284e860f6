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
//     reader.scan([&](host::Table& table) {                // "... (scan 1 of 7)", MoveFirst,
//         ids.add(table.Data(field).toText());             // then each record until EOF
//     });
class TableReader {
public:
    TableReader(host::Table& table, RunMonitor& monitor) : m_table(table), m_monitor(monitor) {}

    // The scans that follow serve `task`, as a person is to read it; with more than one scan
    // expected, each pass also tells which scan of the task it is.
    void beginTask(std::string task, int expectedScans = 1);
    // A task that turns out to need more (or fewer) scans than it first said.
    void expectScans(int expectedScans) { m_expectedScans = expectedScans; }

    // One pass over the whole table: announces it, moves to the first record and hands each
    // record in turn to `visit`, the table's cursor on it. After each record the monitor counts
    // it, and may stop the run there (RunStopped).
    template <typename Visit>
    void scan(Visit&& visit)
    {
        rewind();
        while (!m_table.isEOF()) {
            visit(m_table);
            recordRead();
            m_table.MoveNext();
        }
    }

    // Announces the next pass and moves the table to its first record, for a pass that turns out
    // to have nothing to look for.
    void rewind();

private:
    void recordRead()
    {
        if (m_monitor.recordRead())
            throw RunStopped();
    }

    host::Table& m_table;
    RunMonitor& m_monitor;
    std::string m_task;
    int m_expectedScans = 1;
    int m_scansStarted = 0;
};

} // namespace conditions
