/*
 * Counts each creation before handing it on to the inner connector. The splash is looked at before
 * the inner call too, and a later createApplication() overwrites what an earlier one noted.
 */
#include "CountingConnector.h"

#include "startup/Splash.h"
#include "startup/frmSplash.h"

CountingConnector::CountingConnector(std::shared_ptr<host::HostConnector> inner)
    : m_inner(std::move(inner))
{
}

std::shared_ptr<host::Application> CountingConnector::createApplication()
{
    ++applications;
    const startup::frmSplash* splash = startup::currentSplash();
    splashPaintedFirst = startup::splashShown() && splash != nullptr && splash->painted();
    return m_inner->createApplication();
}

std::shared_ptr<host::Database> CountingConnector::createDatabase()
{
    ++databases;
    return m_inner->createDatabase();
}
