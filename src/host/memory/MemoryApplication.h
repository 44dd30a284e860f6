#pragma once

#include "host/Application.h"
#include "host/memory/MemoryHost.h"

namespace memoryhost {

// The running host (CMHOST.APPOBJECT). Every call fails with fault 440 once the host has stopped.
class MemoryApplication : public host::Application {
public:
    explicit MemoryApplication(std::shared_ptr<MemoryHost> host);

    // "" does nothing; the host's database name opens it again.
    void OpenFile(const std::string& path) override;
    std::shared_ptr<host::ViewCollection> Views() override;
    bool IsDBOpen() override;
    // Writes the current lookup as LookupFile does (fault 440 when no database is open).
    void SaveCurrentLookup(const std::string& path) override;
    void Command(std::int16_t commandNumber) override;
    void RequireDatabase(const std::string& identity) override;

private:
    std::shared_ptr<MemoryHost> m_host;
    // Shared with the views this object hands out: their lookups are for the same database.
    std::shared_ptr<std::string> m_requiredDatabase = std::make_shared<std::string>();
};

} // namespace memoryhost
