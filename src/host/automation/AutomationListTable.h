#pragma once

#include "host/DropDownListTable.h"
#include "host/automation/AutomationTable.h"

namespace automation {

// The database's drop-down list table over automation.
class AutomationListTable : public AutomationTableOf<host::DropDownListTable> {
public:
    using AutomationTableOf::AutomationTableOf;

    // The scope goes by reference: whatever the host writes back is the caller's.
    void SetScope(std::int16_t& scope) override;
    std::int32_t RecordCount() override;
};

} // namespace automation
