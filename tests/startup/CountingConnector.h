#pragma once

#include "host/HostConnector.h"

#include <memory>

// Reaches a host through another connector and counts what it creates, noting whether the splash
// had been painted by then.
class CountingConnector : public host::HostConnector {
public:
    explicit CountingConnector(std::shared_ptr<host::HostConnector> inner);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;

    int applications = 0;
    int databases = 0;
    bool splashPaintedFirst = false;

private:
    std::shared_ptr<host::HostConnector> m_inner;
};
