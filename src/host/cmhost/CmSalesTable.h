#pragma once

#include "host/Table.h"
#include "host/cmhost/RecordCursor.h"

namespace cmhost {

// The sales/opportunities table in the host's order. Data gives texts for the ID, contact,
// stage, product, type and competitor fields, numbers for probability, units and amount, a date
// for the forecasted close date, and the empty value for an empty field.
class CmSalesTable : public host::Table {
public:
    explicit CmSalesTable(std::shared_ptr<DatabaseAttachment> attachment);

    void MoveFirst() override;
    void MoveNext() override;
    bool isEOF() override;
    host::Value Data(std::int16_t field) override;

private:
    RecordCursor m_cursor;
};

} // namespace cmhost
