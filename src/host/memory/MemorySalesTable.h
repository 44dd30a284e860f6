#pragma once

#include "host/Table.h"
#include "host/memory/RowTable.h"

namespace memoryhost {

// The sales/opportunities table in the host's order. Data gives texts for the ID, contact, stage,
// product, type and competitor fields, numbers for probability, units and amount, a date for the
// forecasted close date, and the empty value for a field without a value.
class MemorySalesTable : public RowTable<host::Table> {
public:
    explicit MemorySalesTable(std::shared_ptr<DatabaseAttachment> attachment);

    host::Value Data(std::int16_t field) override;
};

} // namespace memoryhost
