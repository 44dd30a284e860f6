#include "cli/PrivateLookupFolder.h"

#include "app/HostObjects.h"
#include "host/Fault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace cli {

namespace {

const QString LookupFileName = QStringLiteral("~currentLU.lku");

QString folderPrefix()
{
    return QStringLiteral("orvalen-%1-").arg(QCoreApplication::applicationPid());
}

#ifdef Q_OS_UNIX

// The process that made a folder named as a run names its own; 0 for any other name.
qint64 processOfRunFolder(const QString& name)
{
    static const QRegularExpression RunFolder(
        QStringLiteral("^orvalen-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = RunFolder.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

bool processIsGone(qint64 process)
{
    // A process of another user's answers EPERM: it exists.
    return ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}

// Empties and removes a gone run's folder when it holds no more than that run could have put in
// it; a folder holding anything else is not one of ours after all.
void removeRunFolder(const QFileInfo& folder)
{
    QDir dir(folder.filePath());
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() != LookupFileName || (entry.isDir() && !entry.isSymLink()))
            return;
    }
    // Removing a link removes the link, never what it points to.
    if (!entries.isEmpty())
        dir.remove(LookupFileName);
    QDir(folder.path()).rmdir(folder.fileName());
}

#endif

} // namespace

PrivateLookupFolder::PrivateLookupFolder()
    : m_folder(QDir::tempPath() + QLatin1Char('/') + folderPrefix() + QStringLiteral("XXXXXX"))
{
    if (!m_folder.isValid())
        throw host::Fault(host::Fault::FileAccess,
                          "Path/File access error: cannot create a temporary folder: "
                              + m_folder.errorString().toStdString());
}

std::string PrivateLookupFolder::lookupFilePath() const
{
    return app::hostPath(QDir::toNativeSeparators(m_folder.filePath(LookupFileName)));
}

void PrivateLookupFolder::sweepFoldersOfGoneRuns(const QString& temporaryFolder)
{
#ifdef Q_OS_UNIX
    const QFileInfoList candidates = QDir(temporaryFolder).entryInfoList(
        {QStringLiteral("orvalen-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : candidates) {
        const qint64 process = processOfRunFolder(folder.fileName());
        if (process != 0 && folder.ownerId() == ::getuid() && processIsGone(process))
            removeRunFolder(folder);
    }
#else
    // Elsewhere a killed run's folder is left to the system's cleaning of the user's temporary
    // folder.
    static_cast<void>(temporaryFolder);
#endif
}

} // namespace cli
