#pragma once

#include "host/DropDownListTable.h"
#include "host/Table.h"

namespace app {

// The tables of the host's database that the dialogs read beside the lookup run: the condition
// editor fills its lists from them, and the Conditions menu checks an opened file's items against
// the drop-down lists. Whoever holds the database gives them; the readers keep none.
class HostTables {
public:
    virtual ~HostTables() = default;

    // The database's drop-down list table. Fault 91 before the database is loaded.
    virtual host::DropDownListTable& dropDownLists() = 0;
    // The database's sales/opportunities table, asked of the database afresh; the holder keeps it
    // until it is asked again or the holder ends. Fault 91 before the database is loaded.
    virtual host::Table& salesTable() = 0;

protected:
    HostTables() = default;
    HostTables(const HostTables&) = default;
    HostTables& operator=(const HostTables&) = default;
};

} // namespace app
