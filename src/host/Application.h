#pragma once

#include "host/ViewCollection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// The running host application (the automation object CMHOST.APPOBJECT).
class Application {
public:
    virtual ~Application() = default;

    virtual void OpenFile(const std::string& path) = 0;
    virtual std::shared_ptr<ViewCollection> Views() = 0;
    virtual bool IsDBOpen() = 0;
    // Writes the host's current lookup to `path` in the host's own format.
    virtual void SaveCurrentLookup(const std::string& path) = 0;
    virtual void Command(std::int16_t commandNumber) = 0;
    // From now on the host makes the commands and the views' lookups asked through this object
    // and the views it handed out only while it has open the database that `identity` names
    // (Database::Identity): with none open it refuses them as Fault::Kind::DatabaseClosed, with
    // another one as Fault::Kind::DatabaseSwitched, and changes nothing. The check is part of the
    // change, so no other change of the host comes between them. A host that cannot tell which
    // database it has open (an empty identity) does not check.
    virtual void RequireDatabase(const std::string& identity) = 0;
};

} // namespace host
