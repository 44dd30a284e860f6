#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace startup {

// The previous-instance test: a lock file of the user's own, held for the life of the process.
// A dead instance's lock is taken over; a live one's never.
//
// The lock lies in the user's data folder for Orvalen, beside the saved lookup that it guards:
// the same place for the dialogs, the command line and a scheduled job, whatever the session's
// runtime or temporary folders are (a job started by cron has neither).
class SingleInstance {
public:
    // The lock in the user's data folder for Orvalen (made, owner only, when missing).
    SingleInstance();
    // The lock in `folder`.
    explicit SingleInstance(QString folder);

    // True when no other instance holds the lock; this one holds it from then on. False only when
    // another live instance holds it (or one that is just writing its lock, or one on another
    // machine, which this one cannot look into): a lock file that names no live process of this
    // machine is taken over, and a lock that cannot be taken for any other reason (no folder for
    // it, a full or read-only disk, something other than a regular file at its place, a stale
    // lock that cannot be removed) is fault 75.
    bool acquire();

    // Where the lock file goes; fault 75 when its folder cannot be had.
    QString lockPath() const;

    // After a refused acquire(): which lock holds the start back and who holds it, so that a user
    // who knows better can remove it ("the lock /.../orvalen.lock is held by process 42 on this
    // machine").
    QString holder() const;

private:
    bool tryLock();
    bool removeLockOfNoOwner();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace startup
