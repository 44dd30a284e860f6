#include "app/ConditionSettings.h"

#include "app/FileAccessFault.h"
#include "app/ProgramName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace app::ConditionSettings {

namespace {

const QString Group = QStringLiteral("Settings");
const QString ConditionsFolderKey = QStringLiteral("ConditionsFolder");
const QString RecentConditionsFilesKey = QStringLiteral("RecentConditionsFiles");

QString keyOf(std::size_t slot)
{
    if (slot >= conditions::ConditionSet::Slots)
        throw std::out_of_range("no condition slot " + std::to_string(slot));
    return QStringLiteral("Cond%1").arg(slot);
}

void throwOnStoreError(const QSettings& settings, const char* what)
{
    if (settings.status() != QSettings::NoError) {
        throwAccessFault(std::string("cannot ") + what + " the settings file "
                         + settings.fileName().toStdString());
    }
}

// The first free name beside `file` for its unreadable content: an earlier copy is never
// overwritten.
QString asideName(const QString& file)
{
    QString aside = file + QStringLiteral(".unreadable");
    for (int number = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++number)
        aside = file + QStringLiteral(".unreadable-%1").arg(number);
    return aside;
}

// A settings file that cannot be parsed is no reason to lose it, nor to fail the run: its content
// is kept aside, unchanged, and the file starts again empty, so that the settings start from the
// defaults. The file is emptied in place rather than replaced, so that a settings file that is a
// link to one kept elsewhere stays that link.
void keepUnreadableFileAside(const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty())
        return; // gone meanwhile: nothing to keep
    const QString aside = asideName(target);
    if (!QFile::copy(target, aside))
        throwAccessFault(QStringLiteral("cannot keep the unreadable settings file %1 as %2")
                             .arg(target, aside));
    QFile emptied(target);
    if (!emptied.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwAccessFault(
            QStringLiteral("cannot empty the unreadable settings file %1").arg(target));
}

// The file in which the store keeps the program's values; none where the store is no file (the
// registry on Windows).
QString settingsFile()
{
#ifdef _WIN32
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1Char('/') + programName() + QLatin1Char('/') + programName()
           + QStringLiteral(".conf");
#endif
}

// The file holds two field names: anything near this size is no settings file of ours.
constexpr qint64 LargestSettingsFile = qint64(1) << 20;

// The store reads its whole file, at every opening, before anything can be asked: a FIFO there
// would hold the program (and its window) for ever, and a file of hundreds of megabytes would
// take as much memory and many seconds. Such a file is set aside as an unparsable one is, before
// the store opens it. A folder there is left to the store, which cannot write it: a fault.
void setAsideUnfitSettingsFile()
{
    const QString file = settingsFile();
    const QString target = file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
    if (target.isEmpty())
        return; // no file yet
    const QFileInfo info(target);
    if (info.isDir())
        return;
    if (info.isFile()) {
        if (info.size() > LargestSettingsFile)
            keepUnreadableFileAside(file);
        return;
    }
    // A FIFO, a device or a socket has no content to copy: it is moved aside whole.
    const QString aside = asideName(target);
    if (!QDir().rename(target, aside))
        throwAccessFault(QStringLiteral("cannot move the settings file %1, which is no regular "
                                        "file, aside as %2")
                             .arg(target, aside));
}

void keepUnreadableSettingsAside()
{
    setAsideUnfitSettingsFile();
    QString file;
    {
        const QSettings settings(programName(), programName());
        // The store parses a part of the file only when it is needed, at the latest when it
        // writes the file again (and then drops what it could not parse): ask for every key now.
        settings.allKeys();
        if (settings.status() != QSettings::FormatError)
            return;
        file = settings.fileName();
    }
    keepUnreadableFileAside(file);
}

// The value of `key` in the group; an invalid value when it is missing or the settings file
// cannot be parsed.
QVariant readVariant(const QString& key)
{
    setAsideUnfitSettingsFile();
    QSettings settings(programName(), programName());
    // Unreadable settings read as the defaults; storing keeps the file aside.
    if (settings.status() == QSettings::FormatError)
        return {};
    throwOnStoreError(settings, "read");
    settings.beginGroup(Group);
    return settings.value(key);
}

// The value of `key` in the group; "" when it is missing or the settings file cannot be parsed.
QString readValue(const QString& key)
{
    return readVariant(key).toString();
}

// Sets the values of the group that `write` sets, keeping an unreadable file aside first.
template <typename Write>
void storeValues(Write write)
{
    keepUnreadableSettingsAside();
    QSettings settings(programName(), programName());
    settings.beginGroup(Group);
    write(settings);
    settings.endGroup();
    // Writing is deferred until sync(); only then does the store know whether it could write.
    settings.sync();
    throwOnStoreError(settings, "write");
}

} // namespace

void storeFieldNames(const conditions::ConditionSet& set)
{
    storeValues([&set](QSettings& settings) {
        settings.setValue(keyOf(0), QString::fromStdString(set.strCondField[0]));
        if (!set.strCondField[1].empty())
            settings.setValue(keyOf(1), QString::fromStdString(set.strCondField[1]));
    });
}

std::string readFieldName(std::size_t slot)
{
    return readValue(keyOf(slot)).toStdString();
}

void storeConditionsFolder(const QString& folder)
{
    storeValues([&folder](QSettings& settings) { settings.setValue(ConditionsFolderKey, folder); });
}

QString readConditionsFolder()
{
    return readValue(ConditionsFolderKey);
}

void storeRecentConditionsFiles(const QStringList& files)
{
    storeValues([&files](QSettings& settings) {
        settings.setValue(RecentConditionsFilesKey, files);
    });
}

QStringList readRecentConditionsFiles()
{
    return readVariant(RecentConditionsFilesKey).toStringList();
}

} // namespace app::ConditionSettings
