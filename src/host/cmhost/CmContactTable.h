#pragma once

#include "host/ContactTable.h"
#include "host/cmhost/RecordCursor.h"

#include <cstdint>
#include <vector>

namespace cmhost {

// Contact table fields beyond the contact ID (host::field::ContactId, 1).
namespace contactField {
constexpr std::int16_t Name = 2;
constexpr std::int16_t Company = 3;
} // namespace contactField

// The contact table in the host's contact order: all contacts, or after LoadLookUpQuery the
// contacts of that lookup (still in the host's order, whatever order the lookup has).
class CmContactTable : public host::ContactTable {
public:
    explicit CmContactTable(std::shared_ptr<DatabaseAttachment> attachment);

    void MoveFirst() override;
    void MoveNext() override;
    bool isEOF() override;
    host::Value Data(std::int16_t field) override;
    void LoadLookUpQuery(std::string path) override;

private:
    std::shared_ptr<DatabaseAttachment> m_attachment;
    RecordCursor m_cursor;
    // When restricted: the table positions of the lookup's contacts, in ascending order.
    std::vector<std::int64_t> m_lookupPositions;
};

} // namespace cmhost
