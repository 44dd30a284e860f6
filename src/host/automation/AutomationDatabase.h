#pragma once

#include "host/Database.h"
#include "host/automation/DispatchObject.h"

namespace automation {

// The host's open database over automation.
class AutomationDatabase : public host::Database {
public:
    explicit AutomationDatabase(DispatchObject database);

    void OpenEx(const std::string& path) override;
    std::shared_ptr<host::DropDownListTable> ListTable() override;
    std::shared_ptr<host::ContactTable> Contact() override;
    std::shared_ptr<host::Table> sales() override;
    // The host's automation objects do not say which database they read.
    std::string Identity() override { return {}; }
    void Close() override;

private:
    DispatchObject m_database;
};

} // namespace automation
