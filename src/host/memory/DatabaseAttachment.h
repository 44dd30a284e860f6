#pragma once

#include "host/Fault.h"
#include "host/memory/HostDatabase.h"

#include <memory>

namespace memoryhost {

// What a database object and the tables it handed out share: the database it attached to, and
// whether it is still attached. Tables refuse to work once the database object is closed.
struct DatabaseAttachment {
    std::shared_ptr<const HostDatabase> database;
    bool attached = true;

    const HostDatabase& requireAttached() const
    {
        if (!attached)
            throw host::Fault(host::Fault::HostCallFailed, "The database object has been closed");
        return *database;
    }
};

} // namespace memoryhost
