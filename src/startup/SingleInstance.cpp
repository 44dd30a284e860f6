#include "startup/SingleInstance.h"

#include "host/Fault.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace startup {

namespace {

const QString LockFileName = QStringLiteral("orvalen.lock");

[[noreturn]] void throwAccessFault(const QString& what)
{
    throw host::Fault(host::Fault::FileAccess,
                      "Path/File access error: " + QDir::toNativeSeparators(what).toStdString());
}

QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("user") : name;
#endif
}

#ifdef Q_OS_UNIX
// The temporary folder is shared by every user: a folder found there under our name counts only
// when it is a real folder (not a link), ours, and closed to everybody else. Anything else may
// have been put there by someone who wants to hold our lock.
void checkFolderIsOurOwn(const QString& folder)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        throwAccessFault(QStringLiteral("cannot create the folder %1").arg(folder));
    if (!S_ISDIR(status.st_mode))
        throwAccessFault(QStringLiteral("%1 is not a folder").arg(folder));
    if (status.st_uid != ::geteuid())
        throwAccessFault(QStringLiteral("the folder %1 belongs to another user").arg(folder));
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throwAccessFault(QStringLiteral("other users may use the folder %1").arg(folder));
}
#endif

// A folder of the user's own in the temporary folder, made for the lock when there is no runtime
// folder.
QString privateFolderIn(const QString& tempFolder)
{
    if (tempFolder.isEmpty())
        throwAccessFault(QStringLiteral("no runtime or temporary folder to hold the lock in"));
    const QString folder = tempFolder + QStringLiteral("/orvalen-") + userTag();
    // When making it fails (it exists, or cannot be made) the check below tells which.
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#ifdef Q_OS_UNIX
    checkFolderIsOurOwn(folder);
#else
    if (!QFileInfo(folder).isDir())
        throwAccessFault(QStringLiteral("cannot create the folder %1").arg(folder));
#endif
    return folder;
}

QString lockFailure(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    case QLockFile::UnknownError:
        return QStringLiteral("the lock file cannot be created or written");
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        break;
    }
    return QStringLiteral("unexpected lock error %1").arg(int(error));
}

} // namespace

SingleInstance::SingleInstance()
    : SingleInstance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                     QDir::tempPath())
{
}

SingleInstance::SingleInstance(QString runtimeFolder, QString tempFolder)
    : m_runtimeFolder(std::move(runtimeFolder)), m_tempFolder(std::move(tempFolder))
{
}

QString SingleInstance::lockPath() const
{
    const QString folder =
        m_runtimeFolder.isEmpty() ? privateFolderIn(m_tempFolder) : m_runtimeFolder;
    return folder + QLatin1Char('/') + LockFileName;
}

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // A lock is stale only when the process that took it is gone, never because of its age:
        // a live instance keeps its lock however long it runs.
        m_lock->setStaleLockTime(0);
    }
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    throwAccessFault(QStringLiteral("cannot lock %1: %2")
                         .arg(m_lock->fileName(), lockFailure(m_lock->error())));
}

} // namespace startup
