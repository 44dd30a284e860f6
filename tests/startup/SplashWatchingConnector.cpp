/*
 * Passes calls through to the inner connector, but first records the splash's state, once, on
 * whichever create call comes first; description() does not count as one.
 */
#include "SplashWatchingConnector.h"

#include "SplashOnScreen.h"

SplashWatchingConnector::SplashWatchingConnector(std::shared_ptr<host::HostConnector> inner)
    : m_inner(std::move(inner))
{
}

std::shared_ptr<host::Application> SplashWatchingConnector::createApplication()
{
    noteFirstCall();
    return m_inner->createApplication();
}

std::string SplashWatchingConnector::description() const
{
    return m_inner->description();
}

std::shared_ptr<host::Database> SplashWatchingConnector::createDatabase()
{
    noteFirstCall();
    return m_inner->createDatabase();
}

void SplashWatchingConnector::noteFirstCall()
{
    if (m_called)
        return;
    m_called = true;
    const startup::frmSplash* splash = currentSplash();
    // splashShown() is true only when a splash exists, so it also guards the pointer.
    m_splashPaintedFirst = splashShown() && splash->painted();
}
