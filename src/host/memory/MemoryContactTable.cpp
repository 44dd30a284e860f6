/*
 * Serves contact rows from the attached database through a cursor that holds row positions. The
 * rows start as the whole table, and LoadLookUpQuery narrows them to a saved lookup.
 */
#include "host/memory/MemoryContactTable.h"

#include "host/Fields.h"
#include "host/memory/LookupFile.h"

#include <algorithm>

namespace memoryhost {

namespace {

// The field's text; an unknown field number is a fault before anything is read.
std::string host::ContactRecord::*memberOf(std::int16_t field)
{
    switch (field) {
    case host::field::ContactId:
        return &host::ContactRecord::id;
    case contactField::Name:
        return &host::ContactRecord::name;
    case contactField::Company:
        return &host::ContactRecord::company;
    default:
        RowCursor::invalidField(field, "contact table");
    }
}

} // namespace

// The attachment is copied, not moved, because the second argument reads it too and the order of
// evaluation is unspecified.
MemoryContactTable::MemoryContactTable(std::shared_ptr<DatabaseAttachment> attachment)
    : RowTable(attachment, attachment->requireAttached().content().contacts.size())
{
}

host::Value MemoryContactTable::Data(std::int16_t field)
{
    const auto member = memberOf(field);
    const std::size_t row = m_cursor.row();
    return host::Value::fromText(m_cursor.database().content().contacts[row].*member);
}

void MemoryContactTable::LoadLookUpQuery(std::string path)
{
    const HostDatabase& database = m_cursor.database();
    const host::Lookup lookup = LookupFile::read(path);
    if (lookup.all) {
        m_cursor.holdAll(database.content().contacts.size());
    } else {
        // An ID that is unknown or repeated faults here, before the cursor's rows are replaced.
        auto rows = database.contactPositions(lookup.contactIds);
        // Positions 5, 0, 3 become 0, 3, 5, which is table order.
        std::sort(rows.begin(), rows.end());
        m_cursor.holdOnly(std::move(rows));
    }
    m_cursor.moveFirst();
}

} // namespace memoryhost
