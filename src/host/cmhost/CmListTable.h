#pragma once

#include "host/DropDownListTable.h"
#include "host/cmhost/RecordCursor.h"

namespace cmhost {

// The drop-down list table. It holds no items until SetScope selects a list; field 26 is the
// item text.
class CmListTable : public host::DropDownListTable {
public:
    explicit CmListTable(std::shared_ptr<DatabaseAttachment> attachment);

    void MoveFirst() override;
    void MoveNext() override;
    bool isEOF() override;
    host::Value Data(std::int16_t field) override;
    void SetScope(std::int16_t& scope) override;
    std::int32_t RecordCount() override;

private:
    std::shared_ptr<DatabaseAttachment> m_attachment;
    RecordCursor m_cursor;
    std::int16_t m_scope = 0; // none selected yet
};

} // namespace cmhost
