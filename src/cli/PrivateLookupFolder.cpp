#include "cli/PrivateLookupFolder.h"

#include "app/FileAccessFault.h"
#include "app/HostObjects.h"
#include "host/QuotedText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

const QString LookupFileName = QStringLiteral("~currentLU.lku");

QString folderPrefix()
{
    return QStringLiteral("orvalen-%1-").arg(QCoreApplication::applicationPid());
}

// The temporary folder, or why it cannot be used.
struct TemporaryFolder {
    QString path;
    // As a fault names it: `"/gone" (TMPDIR)`.
    QString name;
    // Empty when the folder can be used.
    std::string problem;
};

#ifdef Q_OS_UNIX

// The folder TMPDIR names, else /tmp, as the system's own programs take it. (QDir::tempPath()
// makes a folder that does not exist the empty path, which every use takes for the current
// folder.)
TemporaryFolder temporaryFolder()
{
    TemporaryFolder folder;
    const QByteArray named = qgetenv("TMPDIR");
    const QByteArray path = named.isEmpty() ? QByteArrayLiteral("/tmp") : named;
    folder.path = QFile::decodeName(path);
    folder.name = QString::fromStdString(host::quoted(path.toStdString()))
                  + (named.isEmpty() ? QString() : QStringLiteral(" (TMPDIR)"));
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        folder.problem = std::strerror(errno);
    else if (!S_ISDIR(status.st_mode))
        folder.problem = std::strerror(ENOTDIR);
    else if (::access(path.constData(), W_OK | X_OK) != 0)
        folder.problem = std::strerror(errno);
    return folder;
}

#else

TemporaryFolder temporaryFolder()
{
    TemporaryFolder folder;
    folder.path = QDir::tempPath();
    folder.name = QString::fromStdString(host::quoted(folder.path.toStdString()));
    if (folder.path.isEmpty() || !QFileInfo(folder.path).isDir())
        folder.problem = "not a folder";
    return folder;
}

#endif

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
{
    const TemporaryFolder temporary = temporaryFolder();
    if (!temporary.problem.empty())
        app::throwAccessFault("the temporary folder " + temporary.name.toStdString()
                              + " cannot be used: " + temporary.problem);
    m_folder.emplace(temporary.path + QLatin1Char('/') + folderPrefix()
                     + QStringLiteral("XXXXXX"));
    if (!m_folder->isValid())
        app::throwAccessFault("cannot create a folder in the temporary folder "
                              + temporary.name.toStdString() + ": "
                              + m_folder->errorString().toStdString());
}

std::string PrivateLookupFolder::lookupFilePath() const
{
    return app::hostPath(QDir::toNativeSeparators(m_folder->filePath(LookupFileName)));
}

void PrivateLookupFolder::sweepFoldersOfGoneRuns()
{
#ifdef Q_OS_UNIX
    const TemporaryFolder temporary = temporaryFolder();
    if (!temporary.problem.empty())
        return;
    const QFileInfoList candidates = QDir(temporary.path).entryInfoList(
        {QStringLiteral("orvalen-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : candidates) {
        const qint64 process = processOfRunFolder(folder.fileName());
        if (process != 0 && folder.ownerId() == ::getuid() && processIsGone(process))
            removeRunFolder(folder);
    }
#else
    // Elsewhere a killed run's folder is left to the system's cleaning of the user's temporary
    // folder.
#endif
}

} // namespace cli
