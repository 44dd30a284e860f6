#include "startup/SingleInstance.h"

#include "app/FileAccessFault.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace startup {

namespace {

const QString LockFileName = QStringLiteral("orvalen.lock");

using app::throwAccessFault;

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

// How long a lock file may stay without a readable owner because its instance is still writing
// it: QLockFile creates the file and then writes the owner into it.
constexpr qint64 WritingMomentMilliseconds = 3000;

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
    if (tryLock())
        return true;
    if (!removeLockOfNoOwner())
        return false;
    return tryLock();
}

bool SingleInstance::tryLock()
{
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    throwAccessFault(QStringLiteral("cannot lock %1: %2")
                         .arg(m_lock->fileName(), lockFailure(m_lock->error())));
}

// QLockFile takes over the lock of a process that is gone, but one that names no process at all
// (empty, damaged, cut short by a full disk) it would keep for ever, and every start would say
// that another instance runs. Such a lock is removed once it is older than the moment its own
// instance may still be writing it. Anything but a regular file there is no lock of ours.
bool SingleInstance::removeLockOfNoOwner()
{
    const QString path = m_lock->fileName();
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        throwAccessFault(QStringLiteral("the lock %1 is not a regular file").arg(path));
    qint64 owner = 0;
    QString hostName;
    QString application;
    if (m_lock->getLockInfo(&owner, &hostName, &application))
        return false; // a live instance's: QLockFile has taken over a dead one's already
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (std::abs(age) < WritingMomentMilliseconds)
        return false;
    if (!m_lock->removeStaleLockFile())
        throwAccessFault(QStringLiteral("cannot remove the unreadable lock %1").arg(path));
    return true;
}

} // namespace startup
