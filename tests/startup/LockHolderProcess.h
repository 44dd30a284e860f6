#pragma once

#include <QProcess>
#include <QString>

// Another instance of the program, as far as the single-instance lock is concerned.
class LockHolderProcess {
public:
    LockHolderProcess();
    ~LockHolderProcess();

    // Starts it; gives what it said: "held" or "refused".
    QString start();
    // Ends it as a person would (it lets go of its lock).
    void stop();
    // Ends it as a crash would (its lock file stays behind).
    void kill();

private:
    QProcess m_process;
};
