#include "startup/SingleInstance.h"

#include "app/FileAccessFault.h"

#include "app/SavedLookupFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cstdlib>

namespace startup {

namespace {

const QString LockFileName = QStringLiteral("orvalen.lock");

using app::throwAccessFault;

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

SingleInstance::SingleInstance() = default;

SingleInstance::SingleInstance(QString folder) : m_folder(std::move(folder)) {}

QString SingleInstance::lockPath() const
{
    const QString folder = m_folder.isEmpty() ? app::SavedLookupFile::folder() : m_folder;
    return folder + QLatin1Char('/') + LockFileName;
}

QString SingleInstance::holder() const
{
    const QString path = QDir::toNativeSeparators(m_lock ? m_lock->fileName() : lockPath());
    qint64 owner = 0;
    QString machine;
    QString application;
    if (!m_lock || !m_lock->getLockInfo(&owner, &machine, &application))
        return QStringLiteral("the lock %1 is being taken by another instance").arg(path);
    if (machine.isEmpty() || machine == QSysInfo::machineHostName())
        return QStringLiteral("the lock %1 is held by process %2 on this machine").arg(path).arg(owner);
    // Whether that process still runs can only be seen there: the lock is kept, and the user is
    // told how to let it go.
    return QStringLiteral("the lock %1 is held by process %2 on the machine %3; if Orvalen runs "
                          "there no more, remove the lock")
        .arg(path)
        .arg(owner)
        .arg(machine);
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
