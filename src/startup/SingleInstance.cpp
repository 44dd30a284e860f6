#include "startup/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace startup {

namespace {

// The lock file's name carries the user, so that the temporary folder (shared by all users where
// there is no runtime folder) holds one lock per user.
QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("user") : name;
#endif
}

QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
}

QString lockPath()
{
    return lockFolder() + QStringLiteral("/orvalen-%1.lock").arg(userTag());
}

} // namespace

SingleInstance::SingleInstance()
    : m_lock(std::make_unique<QLockFile>(lockPath()))
{
    // A lock is stale only when the process that took it is gone, never because of its age:
    // a live instance keeps its lock however long it runs.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

} // namespace startup
