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
};

} // namespace host
