#pragma once

#include "host/HostConnector.h"

#include <string>

namespace automation {

// Creates the host's two automation objects by their programmatic identifiers, in or out of
// process, whichever the host registered. The calling thread must be in a single-threaded
// apartment (ComApartment) and make every later call on those objects itself.
class AutomationHostConnector : public host::HostConnector {
public:
    // `notFoundHint` goes with fault 429, for the user: the identifiers tried and where they are
    // set.
    AutomationHostConnector(std::string applicationProgId, std::string databaseProgId,
                            std::string notFoundHint = {});

    // An identifier that is not registered, or a host that cannot be started, is fault 429.
    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;
    std::string description() const override;

private:
    std::string m_applicationProgId;
    std::string m_databaseProgId;
    std::string m_notFoundHint;
};

} // namespace automation
