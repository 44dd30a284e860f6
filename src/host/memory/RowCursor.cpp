/*
 * Keeps a position over row numbers that are either 0 up to a count or an explicit list, and turns
 * the position into a row number. Moves, the end test and row() all call requireAttached first;
 * moveNext and row() do so through isEOF.
 */
#include "host/memory/RowCursor.h"

#include <string>

namespace memoryhost {

namespace {

[[noreturn]] void noCurrentRecord()
{
    throw host::Fault(host::Fault::HostCallFailed, "No current record");
}

} // namespace

RowCursor::RowCursor(std::shared_ptr<DatabaseAttachment> attachment, std::size_t rowCount)
    : m_attachment(std::move(attachment)), m_rowCount(rowCount)
{
}

void RowCursor::holdAll(std::size_t rowCount)
{
    m_rowCount = rowCount;
    // size() and row() prefer a list whenever one is present, even an empty one, so the count
    // applies only once the list is gone.
    m_rows.reset();
}

void RowCursor::holdOnly(std::vector<std::size_t> rows)
{
    m_rows = std::move(rows);
}

void RowCursor::moveFirst()
{
    m_attachment->requireAttached();
    m_index = 0;
}

void RowCursor::moveNext()
{
    if (isEOF())
        noCurrentRecord();
    ++m_index;
}

bool RowCursor::isEOF() const
{
    m_attachment->requireAttached();
    // Not `==`: holdOnly leaves the index alone, which can then lie beyond a shorter list.
    return m_index >= size();
}

std::size_t RowCursor::row() const
{
    if (isEOF())
        noCurrentRecord();
    // With rows {2, 5} held and the index at 1 this gives 5.
    return m_rows ? (*m_rows)[m_index] : m_index;
}

void RowCursor::invalidField(std::int16_t field, std::string_view table)
{
    throw host::Fault(host::Fault::HostCallFailed, "Invalid field number " +
                                                       std::to_string(field) + " for the " +
                                                       std::string(table));
}

std::size_t RowCursor::size() const
{
    return m_rows ? m_rows->size() : m_rowCount;
}

} // namespace memoryhost
