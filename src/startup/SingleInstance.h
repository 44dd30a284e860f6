#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace startup {

// The previous-instance test: a lock file of the user's own, held for the life of the process.
// A dead instance's lock is taken over; a live one's never.
class SingleInstance {
public:
    // The lock in the user's runtime folder or, where there is none, in a folder of the user's own
    // made in the temporary folder.
    SingleInstance();
    // The lock in `runtimeFolder` or, when that is empty, in a folder of the user's own made in
    // `tempFolder`.
    SingleInstance(QString runtimeFolder, QString tempFolder);

    // True when no other instance holds the lock; this one holds it from then on. False only when
    // another live instance holds it (or one that is just writing its lock): a lock file that
    // names no live process is taken over, and a lock that cannot be taken for any other reason
    // (no folder for it, a full or read-only disk, a folder that is not the user's own, something
    // other than a regular file at its place, a stale lock that cannot be removed) is fault 75.
    bool acquire();

    // Where the lock file goes; fault 75 when its folder cannot be had.
    QString lockPath() const;

private:
    bool tryLock();
    bool removeLockOfNoOwner();

    QString m_runtimeFolder;
    QString m_tempFolder;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace startup
