#pragma once

#include "host/ContactTable.h"
#include "host/memory/RowTable.h"

namespace memoryhost {

// Contact table fields beyond the contact ID (host::field::ContactId, 1), as the stand-in host
// numbers them.
namespace contactField {
constexpr std::int16_t Name = 2;
constexpr std::int16_t Company = 3;
} // namespace contactField

// The contact table in the host's contact order: all contacts, or after LoadLookUpQuery the
// contacts of that lookup (still in the host's order, whatever order the lookup has).
class MemoryContactTable : public RowTable<host::ContactTable> {
public:
    explicit MemoryContactTable(std::shared_ptr<DatabaseAttachment> attachment);

    host::Value Data(std::int16_t field) override;
    // Reads a file that MemoryApplication::SaveCurrentLookup wrote (fault 75 when it cannot be
    // read, 440 when it is no such file or names IDs that are no contacts or repeat).
    void LoadLookUpQuery(std::string path) override;
};

} // namespace memoryhost
