/*
 * Creates application and database objects that share one host. Both factories go through
 * runningHost, so neither object is made while the host is stopped. Each object then keeps its own
 * shared pointer to the host, and a host that stops later is noticed by the calls themselves.
 */
#include "host/memory/MemoryHostConnector.h"

#include "host/Fault.h"
#include "host/memory/MemoryApplication.h"
#include "host/memory/MemoryDatabase.h"

namespace memoryhost {

MemoryHostConnector::MemoryHostConnector(std::shared_ptr<MemoryHost> host)
    : m_host(std::move(host))
{
}

std::shared_ptr<host::Application> MemoryHostConnector::createApplication()
{
    return std::make_shared<MemoryApplication>(runningHost());
}

std::shared_ptr<host::Database> MemoryHostConnector::createDatabase()
{
    return std::make_shared<MemoryDatabase>(runningHost());
}

const std::shared_ptr<MemoryHost>& MemoryHostConnector::runningHost() const
{
    if (!m_host->running()) {
        throw host::Fault(host::Fault::HostNotRunning,
                          "ActiveX component can't create object (the host is not running)");
    }
    return m_host;
}

std::string MemoryHostConnector::description() const
{
    return "a host in memory";
}

} // namespace memoryhost
