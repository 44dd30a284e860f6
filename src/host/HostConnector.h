#pragma once

#include "host/Application.h"
#include "host/Database.h"

#include <memory>

namespace host {

// Creates the host's automation objects, as creating them by programmatic identifier would.
// Creating either while the host is not running is fault 429.
class HostConnector {
public:
    virtual ~HostConnector() = default;

    virtual std::shared_ptr<Application> createApplication() = 0; // CMHOST.APPOBJECT
    virtual std::shared_ptr<Database> createDatabase() = 0;       // CMHOST.DATABASE
};

} // namespace host
