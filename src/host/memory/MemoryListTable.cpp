/*
 * Reads one drop-down list at a time from the attached database, the one SetScope chose last.
 */
#include "host/memory/MemoryListTable.h"

#include "host/Fields.h"

#include <limits>

namespace memoryhost {

MemoryListTable::MemoryListTable(std::shared_ptr<DatabaseAttachment> attachment)
    : RowTable(std::move(attachment), 0)
{
}

host::Value MemoryListTable::Data(std::int16_t field)
{
    if (field != host::field::ListItemText)
        RowCursor::invalidField(field, "list table");
    const std::size_t row = m_cursor.row();
    return host::Value::fromText(m_cursor.database().list(m_scope)[row]);
}

void MemoryListTable::SetScope(std::int16_t& scope)
{
    // An unknown scope faults here, before the scope or the cursor changes, so the former
    // selection stays.
    const auto& items = m_cursor.database().list(scope);
    m_scope = scope;
    m_cursor.holdAll(items.size());
    m_cursor.moveFirst();
}

std::int32_t MemoryListTable::RecordCount()
{
    const HostDatabase& database = m_cursor.database();
    // Scope 0 is no list and would make list() fault, so the unselected table is answered here.
    if (m_scope == 0)
        return 0;
    const std::size_t items = database.list(m_scope).size();
    if (items > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw host::Fault(host::Fault::HostCallFailed, "The list has too many items to count");
    return static_cast<std::int32_t>(items);
}

} // namespace memoryhost
