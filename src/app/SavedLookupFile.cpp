/*
 * Settles the folder and full path of the saved lookup: a folder given to setFolder wins over the
 * per-user default, and asking for either creates the folder when it is missing.
 */
#include "app/SavedLookupFile.h"

#include "app/FileAccessFault.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace app::SavedLookupFile {

namespace {

const QString FileName = QStringLiteral("~currentLU.lku");

QString g_folder;

// The folder holds one user's lookups: nobody else may read it.
void makeOwnFolder(const QString& folder)
{
    // A folder that already exists keeps the permissions it has.
    if (QFileInfo(folder).isDir())
        return;
    const QFileInfo info(folder);
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Parents get default permissions; only the last folder is owner-only, hence the separate
    // mkdir.
    if (!QDir().mkpath(info.absolutePath()) || !QDir().mkdir(folder, ownerOnly)) {
        throwAccessFault(QStringLiteral("cannot create the folder ") + folder);
    }
}

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

} // namespace

QString folder()
{
    const QString chosen = g_folder.isEmpty() ? defaultFolder() : g_folder;
    makeOwnFolder(chosen);
    return chosen;
}

QString path()
{
    return QDir::toNativeSeparators(folder() + QLatin1Char('/') + FileName);
}

void setFolder(const QString& folder)
{
    g_folder = folder;
}

} // namespace app::SavedLookupFile
