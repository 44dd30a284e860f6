#pragma once

#include "host/ContactTable.h"
#include "host/automation/AutomationTable.h"

namespace automation {

// The database's contact table over automation.
class AutomationContactTable : public AutomationTableOf<host::ContactTable> {
public:
    using AutomationTableOf::AutomationTableOf;

    void LoadLookUpQuery(std::string path) override;
};

} // namespace automation
