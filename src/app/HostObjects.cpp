/*
 * Keeps the connector that the program shares, and encodes paths for the host.
 */
#include "app/HostObjects.h"

#include "host/Fault.h"

namespace app {

namespace {

std::shared_ptr<host::HostConnector> g_connector;

} // namespace

void setHostConnector(std::shared_ptr<host::HostConnector> connector)
{
    // References got from hostConnector() earlier stay valid only if another owner keeps the old
    // connector.
    g_connector = std::move(connector);
}

host::HostConnector& hostConnector()
{
    if (!g_connector)
        throw host::Fault(host::Fault::HostNotRunning, "Can't create the host's automation object");
    return *g_connector;
}

std::string hostPath(const QString& path)
{
    return path.toUtf8().toStdString();
}

} // namespace app
