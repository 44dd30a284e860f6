#pragma once

#include "host/Fault.h"
#include "host/cmhost/SqliteConnection.h"

#include <memory>

namespace cmhost {

// What a database object and the tables it handed out share: the connection to the host's
// database, and whether the database object is still attached to it. Tables keep the connection
// alive, but refuse to work once the database object is closed.
struct DatabaseAttachment {
    std::shared_ptr<SqliteConnection> connection;
    bool attached = true;

    void requireAttached() const
    {
        if (!attached)
            throw host::Fault(host::Fault::HostCallFailed, "The database object has been closed");
    }
};

} // namespace cmhost
