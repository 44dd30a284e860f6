/*
 * Walks the contacts through a RecordCursor whose query fixes the order by `pos`. LoadLookUpQuery
 * narrows that walk with a row filter instead of a new query, so the other methods work the same
 * with or without a lookup.
 */
#include "host/cmhost/CmContactTable.h"

#include "host/Fields.h"
#include "host/Utf8Path.h"
#include "host/cmhost/ContactIds.h"
#include "host/cmhost/LookupFile.h"

#include <algorithm>

namespace cmhost {

CmContactTable::CmContactTable(std::shared_ptr<DatabaseAttachment> attachment)
    : m_attachment(attachment),
      m_cursor(std::move(attachment), "SELECT id, name, company, pos FROM contacts ORDER BY pos")
{
    m_cursor.moveFirst();
}

void CmContactTable::MoveFirst()
{
    m_cursor.moveFirst();
}

void CmContactTable::MoveNext()
{
    m_cursor.moveNext();
}

bool CmContactTable::isEOF()
{
    return m_cursor.isEOF();
}

host::Value CmContactTable::Data(std::int16_t field)
{
    int column = 0;
    switch (field) {
    case host::field::ContactId:
        column = 0;
        break;
    case contactField::Name:
        column = 1;
        break;
    case contactField::Company:
        column = 2;
        break;
    default:
        RecordCursor::invalidField(field, "contact table");
    }
    return host::Value::fromText(std::string(m_cursor.row().text(column)));
}

void CmContactTable::LoadLookUpQuery(std::string path)
{
    m_attachment->requireAttached();
    // The file is read and its IDs are resolved before the filter changes, so a failure in either
    // leaves the previous selection in force.
    const host::Lookup lookup = LookupFile::read(host::pathFromUtf8(path));
    if (lookup.all) {
        m_lookupPositions.clear();
        m_cursor.setFilter({});
    } else {
        // Found by position, which the walk reads in ascending order: no ID is compared again.
        auto positions = ContactIds::tablePositions(*m_attachment->connection, lookup.contactIds);
        // binary_search below needs ascending order: a lookup at positions 7, 2, 5 is kept as 2,
        // 5, 7.
        std::sort(positions.begin(), positions.end());
        m_lookupPositions = std::move(positions);
        // The filter reads the member through `this`, so it holds only while this object stays in
        // place. Column 3 is `pos` in the constructor's query.
        m_cursor.setFilter([this](const SqliteStatement& row) {
            return std::binary_search(m_lookupPositions.begin(), m_lookupPositions.end(),
                                      row.int64(3));
        });
    }
    m_cursor.moveFirst();
}

} // namespace cmhost
