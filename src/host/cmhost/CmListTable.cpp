/*
 * Walks one drop-down list, chosen by binding its number to the cursor's query. Until SetScope has
 * done so `m_scope` is 0, and MoveFirst and RecordCount then only check the attachment instead of
 * running a query.
 */
#include "host/cmhost/CmListTable.h"

#include "host/Fields.h"

#include <limits>
#include <string>

namespace cmhost {

// The cursor is not moved here, because the query's parameter has no value yet.
CmListTable::CmListTable(std::shared_ptr<DatabaseAttachment> attachment)
    : m_attachment(attachment),
      m_cursor(std::move(attachment), "SELECT item FROM list_items WHERE list = ? ORDER BY pos")
{
}

void CmListTable::MoveFirst()
{
    if (m_scope == 0) {
        m_attachment->requireAttached();
        return; // no list selected: nothing to move over
    }
    m_cursor.moveFirst();
}

void CmListTable::MoveNext()
{
    m_cursor.moveNext();
}

bool CmListTable::isEOF()
{
    return m_cursor.isEOF();
}

host::Value CmListTable::Data(std::int16_t field)
{
    if (field != host::field::ListItemText)
        RecordCursor::invalidField(field, "list table");
    return host::Value::fromText(std::string(m_cursor.row().text(0)));
}

void CmListTable::SetScope(std::int16_t& scope)
{
    m_attachment->requireAttached();
    // Refused before any state changes, so the list selected earlier stays selected.
    if (scope < host::scope::Products || scope > host::scope::Competitors) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Invalid scope " + std::to_string(scope) +
                              " for the list table (1 products, 2 types, 3 competitors)");
    }
    m_scope = scope;
    // SQLite refuses to bind to a statement that is still being stepped, so the reset has to come
    // first.
    m_cursor.statement().reset();
    m_cursor.statement().bind(1, std::int64_t{scope});
    m_cursor.moveFirst();
}

std::int32_t CmListTable::RecordCount()
{
    m_attachment->requireAttached();
    if (m_scope == 0)
        return 0;
    // A statement of its own, so that counting does not disturb the cursor's position.
    auto count = m_attachment->connection->prepare("SELECT count(*) FROM list_items WHERE list = ?");
    count.bind(1, std::int64_t{m_scope});
    count.step();
    const std::int64_t items = count.int64(0);
    // Checked before the narrowing cast, which could not hold a larger count.
    if (items > std::numeric_limits<std::int32_t>::max())
        throw host::Fault(host::Fault::HostCallFailed, "The list has too many items to count");
    return static_cast<std::int32_t>(items);
}

} // namespace cmhost
