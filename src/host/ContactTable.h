#pragma once

#include "host/Table.h"

#include <string>

namespace host {

// The database's contact table (field 1 is the contact ID).
class ContactTable : public Table {
public:
    // Restricts the table to the lookup stored in `path` by Application::SaveCurrentLookup, in the
    // host's contact order, cursor on the first contact.
    virtual void LoadLookUpQuery(std::string path) = 0;
};

} // namespace host
