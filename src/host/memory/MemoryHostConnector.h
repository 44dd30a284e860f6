#pragma once

#include "host/HostConnector.h"
#include "host/memory/MemoryHost.h"

namespace memoryhost {

// Creates automation objects that talk to `host`; creating one while the host does not run is
// fault 429.
class MemoryHostConnector : public host::HostConnector {
public:
    explicit MemoryHostConnector(std::shared_ptr<MemoryHost> host);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;
    std::string description() const override;

private:
    const std::shared_ptr<MemoryHost>& runningHost() const;

    std::shared_ptr<MemoryHost> m_host;
};

} // namespace memoryhost
