#pragma once

#include "host/Application.h"
#include "host/Database.h"

#include <memory>
#include <string>

namespace host {

// Creates the host's automation objects, as creating them by programmatic identifier would.
// Creating either while the host is not running is fault 429.
class HostConnector {
public:
    virtual ~HostConnector() = default;

    virtual std::shared_ptr<Application> createApplication() = 0; // CMHOST.APPOBJECT
    virtual std::shared_ptr<Database> createDatabase() = 0;       // CMHOST.DATABASE

    // Which host this reaches, as a person would look for it: for a report of the host, never a
    // call to it.
    virtual std::string description() const = 0;
};

} // namespace host
