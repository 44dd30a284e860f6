#pragma once

#include "host/HostConnector.h"

#include <memory>

// Reaches a host through another connector, noting whether the splash was on screen and painted
// when the program first reached for the host.
class SplashWatchingConnector : public host::HostConnector {
public:
    explicit SplashWatchingConnector(std::shared_ptr<host::HostConnector> inner);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;
    std::string description() const override;

    bool splashPaintedFirst() const { return m_splashPaintedFirst; }

private:
    void noteFirstCall();

    std::shared_ptr<host::HostConnector> m_inner;
    bool m_called = false;
    bool m_splashPaintedFirst = false;
};
