#pragma once

#include "host/Table.h"

#include <cstdint>

namespace host {

// The database's drop-down list table: holds the items of one list at a time (field 26 is the
// item text).
class DropDownListTable : public Table {
public:
    // Selects the list (1 products, 2 types, 3 competitors); the cursor stands on its first item.
    virtual void SetScope(std::int16_t& scope) = 0;
    // Item count of the current list; never cut to 16 bits.
    virtual std::int32_t RecordCount() = 0;
};

} // namespace host
