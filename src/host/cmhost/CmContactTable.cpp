#include "host/cmhost/CmContactTable.h"

#include "host/Fields.h"
#include "host/cmhost/ContactIds.h"
#include "host/cmhost/LookupFile.h"
#include "host/cmhost/Utf8Path.h"

namespace cmhost {

CmContactTable::CmContactTable(std::shared_ptr<DatabaseAttachment> attachment)
    : m_attachment(attachment),
      m_cursor(std::move(attachment), "SELECT id, name, company FROM contacts ORDER BY pos")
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
    const Lookup lookup = LookupFile::read(pathFromUtf8(path));
    if (lookup.all) {
        m_lookup.clear();
        m_cursor.setFilter({});
    } else {
        ContactIds::checkKnown(*m_attachment->connection, lookup.contactIds);
        m_lookup = {lookup.contactIds.begin(), lookup.contactIds.end()};
        m_cursor.setFilter([this](const SqliteStatement& row) {
            return m_lookup.find(row.text(0)) != m_lookup.end();
        });
    }
    m_cursor.moveFirst();
}

} // namespace cmhost
