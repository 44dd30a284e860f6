/*
 * Walks the rows of one prepared statement, with m_eof telling whether a row is current. It starts
 * at the end, so moveFirst() must run before row() or moveNext(). Both moves step once and then
 * let skipFiltered() pass over rejected rows.
 */
#include "host/cmhost/RecordCursor.h"

#include "host/Fault.h"

#include <string>

namespace cmhost {

// m_attachment is declared before m_statement and so is ready here, when the parameter has already
// been moved from.
RecordCursor::RecordCursor(std::shared_ptr<DatabaseAttachment> attachment, std::string_view sql)
    : m_attachment(std::move(attachment)), m_statement(m_attachment->connection->prepare(sql))
{
}

void RecordCursor::replaceStatement(std::string_view sql)
{
    m_attachment->requireAttached();
    m_statement = m_attachment->connection->prepare(sql);
    // The new statement has not been stepped, so there is no row to read yet.
    m_eof = true;
}

void RecordCursor::moveFirst()
{
    m_attachment->requireAttached();
    m_statement.reset();
    m_eof = !m_statement.step();
    skipFiltered();
}

void RecordCursor::moveNext()
{
    m_attachment->requireAttached();
    if (m_eof)
        throw host::Fault(host::Fault::HostCallFailed, "No current record");
    m_eof = !m_statement.step();
    skipFiltered();
}

bool RecordCursor::isEOF() const
{
    m_attachment->requireAttached();
    return m_eof;
}

const SqliteStatement& RecordCursor::row() const
{
    m_attachment->requireAttached();
    if (m_eof)
        throw host::Fault(host::Fault::HostCallFailed, "No current record");
    return m_statement;
}

void RecordCursor::clear()
{
    m_statement.reset();
    m_eof = true;
}

void RecordCursor::invalidField(std::int16_t field, std::string_view table)
{
    throw host::Fault(host::Fault::HostCallFailed, "Invalid field number " +
                                                       std::to_string(field) + " for the " +
                                                       std::string(table));
}

void RecordCursor::skipFiltered()
{
    if (!m_filter)
        return;
    // If only the third row passes, this steps twice more; if none does, it stops at the end.
    while (!m_eof && !m_filter(m_statement))
        m_eof = !m_statement.step();
}

} // namespace cmhost
