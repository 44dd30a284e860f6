#pragma once

#include "host/Application.h"
#include "host/automation/DispatchObject.h"

namespace automation {

// The running host application over automation.
class AutomationApplication : public host::Application {
public:
    explicit AutomationApplication(DispatchObject application);

    void OpenFile(const std::string& path) override;
    std::shared_ptr<host::ViewCollection> Views() override;
    bool IsDBOpen() override;
    void SaveCurrentLookup(const std::string& path) override;
    void Command(std::int16_t commandNumber) override;
    // The host's automation objects do not say which database is open: nothing to require.
    void RequireDatabase(const std::string& /*identity*/) override {}

private:
    DispatchObject m_application;
};

} // namespace automation
