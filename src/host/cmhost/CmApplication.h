#pragma once

#include "host/Application.h"
#include "host/cmhost/Session.h"

namespace cmhost {

// The running host (CMHOST.APPOBJECT). Every call fails with fault 440 once the host has stopped.
class CmApplication : public host::Application {
public:
    explicit CmApplication(Session session);

    // "" does nothing; a path opens that database in the host.
    void OpenFile(const std::string& path) override;
    std::shared_ptr<host::ViewCollection> Views() override;
    bool IsDBOpen() override;
    // Writes the current lookup in the format of LookupFile (fault 440 when no database is open).
    void SaveCurrentLookup(const std::string& path) override;
    void Command(std::int16_t commandNumber) override;
    void RequireDatabase(const std::string& identity) override;

private:
    void requireRunning() const;

    Session m_session;
    // Shared with the views this object hands out: their lookups are for the same database.
    std::shared_ptr<std::string> m_requiredDatabase = std::make_shared<std::string>();
};

} // namespace cmhost
