#pragma once

#include "host/Table.h"
#include "host/cmhost/RecordCursor.h"

#include <array>
#include <bitset>

namespace cmhost {

// The sales/opportunities table in the host's order. Data gives texts for the ID, contact,
// stage, product, type and competitor fields, numbers for probability, units and amount, a date
// for the forecasted close date, and the empty value for an empty field.
//
// A scan reads one or two fields of every record, and SQLite decodes every column a statement
// selects on every step, so the cursor selects only the columns asked for so far. A field asked
// for the first time switches, once, to a statement that selects it too, resuming at the current
// record.
class CmSalesTable : public host::Table {
public:
    explicit CmSalesTable(std::shared_ptr<DatabaseAttachment> attachment);

    void MoveFirst() override;
    void MoveNext() override;
    bool isEOF() override;
    host::Value Data(std::int16_t field) override;

    // The table's columns, in the order of the file's layout.
    enum Column { Id, Contact, Product, Type, Competitor, Stage, Probability, Units, Amount, Close,
                  ColumnCount };

private:
    // The statement's result index of `column`, selecting it first if needed.
    int resultIndex(Column column);
    void selectColumns(std::bitset<ColumnCount> columns);
    void startAt(std::int64_t pos);

    RecordCursor m_cursor;
    std::bitset<ColumnCount> m_selected;
    std::array<int, ColumnCount> m_resultIndex{};
};

} // namespace cmhost
