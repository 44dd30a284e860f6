#pragma once

#include "host/DatabaseContent.h"
#include "host/Table.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A sales table in memory, for tests of the condition core without a host: the records in table
// order, each field as Data gives it. Records built with the sample builders read as the stand-in
// host reads them; a record given field by field may hold any kind of value in any field.
//
//     FakeSalesTable sales({sample::sale("SALE00000001", P).product("Widget")});
//     FakeSalesTable odd({{{1, Value::fromText("SALE00000001")}, {25, Value::fromText(P)},
//                            {34, Value::fromText("15.5")}}});
class FakeSalesTable : public host::Table {
public:
    using Record = std::map<std::int16_t, host::Value>;

    FakeSalesTable() = default;
    explicit FakeSalesTable(const std::vector<host::SaleRecord>& sales);
    explicit FakeSalesTable(std::vector<Record> records) : m_records(std::move(records)) {}

    void MoveFirst() override;
    void MoveNext() override;
    bool isEOF() override { return m_position >= m_records.size(); }
    // A field the record does not hold is empty; past the end, or a field that no sales table
    // has, is a fault, as with the host.
    host::Value Data(std::int16_t field) override;
    // The plain rules, unless a test gave the table a host's own reading of its texts.
    const host::TextValueReader& textValueReader() const override { return *m_texts; }
    void readTextsWith(const host::TextValueReader& texts) { m_texts = &texts; }

    // The current record's place, for a test that looks at where a scan left the cursor.
    std::size_t position() const { return m_position; }
    void moveToEnd() { m_position = m_records.size(); }

    // From the `scan`-th MoveFirst on (1 for the first), the records come in `order` (their
    // places as given), as from a host whose table order changed between two scans; until a
    // later scan that another call names.
    void reorderFromScan(int scan, std::vector<std::size_t> order);
    int scansStarted() const { return m_scansStarted; }

private:
    const Record& current() const;

    std::vector<Record> m_records;
    const host::TextValueReader* m_texts = &host::TextValueReader::plain();
    std::size_t m_position = 0;
    int m_scansStarted = 0;
    std::map<int, std::vector<std::size_t>> m_orderFromScan;
};
