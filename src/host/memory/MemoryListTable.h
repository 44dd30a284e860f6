#pragma once

#include "host/DropDownListTable.h"
#include "host/memory/RowTable.h"

namespace memoryhost {

// The drop-down list table. It holds no items until SetScope selects a list; field 26 is the item
// text.
class MemoryListTable : public RowTable<host::DropDownListTable> {
public:
    explicit MemoryListTable(std::shared_ptr<DatabaseAttachment> attachment);

    host::Value Data(std::int16_t field) override;
    void SetScope(std::int16_t& scope) override;
    std::int32_t RecordCount() override;

private:
    std::int16_t m_scope = 0; // none selected yet
};

} // namespace memoryhost
