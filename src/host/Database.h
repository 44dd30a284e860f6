#pragma once

#include "host/ContactTable.h"
#include "host/DropDownListTable.h"
#include "host/Table.h"

#include <memory>
#include <string>

namespace host {

// The host's open database (the automation object CMHOST.DATABASE).
class Database {
public:
    virtual ~Database() = default;

    // Attaches this object to the database that the host has open.
    virtual void OpenEx(const std::string& path) = 0;
    virtual std::shared_ptr<DropDownListTable> ListTable() = 0;
    virtual std::shared_ptr<ContactTable> Contact() = 0;
    virtual std::shared_ptr<Table> sales() = 0;
    // Which database this object is attached to: the same text whenever the host has that same
    // file open, another for any other file (a copy included); empty when the host cannot tell.
    virtual std::string Identity() = 0;
    // Detaches this object; the host keeps its database open.
    virtual void Close() = 0;
};

} // namespace host
