#include "startup/Splash.h"

#include "startup/frmSplash.h"

#include <QCoreApplication>
#include <QPointer>

namespace startup {

namespace {

QPointer<frmSplash> g_splash;

} // namespace

void showSplash()
{
    if (g_splash)
        return;
    g_splash = new frmSplash;
    g_splash->centreOnScreen();
    g_splash->show();
    // The host is contacted next and blocks the thread: let the window system map the form, then
    // paint it now rather than when the event loop runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    g_splash->repaint();
}

void unloadSplash()
{
    delete g_splash.data();
}

} // namespace startup
