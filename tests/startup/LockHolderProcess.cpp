/*
 * Runs the lock holder as a child process, steered through its pipes: its first output line is the
 * answer, and closing its input lets it end by itself.
 */
#include "LockHolderProcess.h"

LockHolderProcess::LockHolderProcess()
    : LockHolderProcess(QProcessEnvironment::systemEnvironment())
{
}

LockHolderProcess::LockHolderProcess(const QProcessEnvironment& environment)
{
    m_process.setProgram(QStringLiteral(ORVALEN_LOCK_HOLDER));
    m_process.setProcessEnvironment(environment);
}

LockHolderProcess::~LockHolderProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

QString LockHolderProcess::start()
{
    m_process.start();
    if (!m_process.waitForStarted())
        return QStringLiteral("not started");
    // Output may arrive in pieces, so this waits for a whole line; the 30 seconds apply to each
    // wait, not to the total.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000))
            return QStringLiteral("silent");
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void LockHolderProcess::stop()
{
    m_process.closeWriteChannel();
    m_process.waitForFinished();
}

void LockHolderProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}
