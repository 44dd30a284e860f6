#pragma once

#include <QProcess>
#include <QString>

// Another instance of the program, as far as the single-instance lock is concerned.
class LockHolderProcess {
public:
    // In this process's environment, or in `environment`.
    LockHolderProcess();
    explicit LockHolderProcess(const QProcessEnvironment& environment);
    ~LockHolderProcess();

    // Starts it; gives what it said: "held" or "refused".
    QString start();
    // Ends it as a person would (it lets go of its lock).
    void stop();
    // Ends it as a crash would (its lock file stays behind).
    void kill();

    qint64 processId() const { return m_process.processId(); }
    // What it wrote on its standard error so far.
    QByteArray standardError() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
};
