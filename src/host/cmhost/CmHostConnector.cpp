/*
 * Creates application and database objects, each with a Session of its own on the configured
 * folder. Both creators go through runningSession, so the host has to be running when an object is
 * created, not when the connector is built.
 */
#include "host/cmhost/CmHostConnector.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmApplication.h"
#include "host/cmhost/CmDatabase.h"
#include "host/cmhost/Session.h"

namespace cmhost {

namespace {

// Turns a host that is not running into a fault at creation, before an object exists that could
// not work.
Session runningSession(const std::filesystem::path& folder)
{
    Session session(folder);
    if (!session.running()) {
        // The folder tells a user whose scheduled job sees another HOME or XDG_DATA_HOME than
        // their shell why the host they started is not found.
        throw host::Fault(host::Fault::HostNotRunning,
                          "ActiveX component can't create object (the host cmhost is not running)",
                          "The host was looked for in its session folder " + host::utf8FromPath(folder)
                              + " (from $XDG_DATA_HOME or $HOME); start it with "
                                "\"cmhost open FILE\".");
    }
    return session;
}

} // namespace

CmHostConnector::CmHostConnector(std::filesystem::path sessionFolder)
    : m_sessionFolder(std::move(sessionFolder))
{
}

std::shared_ptr<host::Application> CmHostConnector::createApplication()
{
    return std::make_shared<CmApplication>(runningSession(m_sessionFolder));
}

std::shared_ptr<host::Database> CmHostConnector::createDatabase()
{
    return std::make_shared<CmDatabase>(runningSession(m_sessionFolder));
}

// Needs no running host, as it only formats the stored folder.
std::string CmHostConnector::description() const
{
    return "the stand-in host cmhost, its session in " + host::utf8FromPath(m_sessionFolder);
}

} // namespace cmhost
