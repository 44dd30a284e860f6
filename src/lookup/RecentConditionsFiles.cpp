#include "lookup/RecentConditionsFiles.h"

#include "app/ConditionSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lookup::RecentConditionsFiles {

namespace {

QString cleanAbsolutePath(const QString& file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// Where both files exist, the file system decides whether two names are one file (letter case on
// Windows); otherwise their clean absolute paths do, so that two files that have gone are not
// taken for one.
bool sameFile(const QString& one, const QString& other)
{
    const QFileInfo oneInfo(one);
    const QFileInfo otherInfo(other);
    if (oneInfo.exists() && otherInfo.exists())
        return oneInfo == otherInfo;
    return cleanAbsolutePath(one) == cleanAbsolutePath(other);
}

QStringList without(QStringList files, const QString& file)
{
    files.removeIf([&file](const QString& entry) { return sameFile(entry, file); });
    return files;
}

} // namespace

QStringList files()
{
    QStringList kept = app::ConditionSettings::readRecentConditionsFiles();
    kept.removeAll(QString());
    if (kept.size() > MostKept)
        kept.resize(MostKept);
    return kept;
}

void add(const QString& file)
{
    QStringList kept = without(files(), file);
    kept.prepend(cleanAbsolutePath(file));
    if (kept.size() > MostKept)
        kept.resize(MostKept);
    app::ConditionSettings::storeRecentConditionsFiles(kept);
}

void remove(const QString& file)
{
    app::ConditionSettings::storeRecentConditionsFiles(without(files(), file));
}

QString menuText(const QStringList& files, qsizetype index)
{
    const QString name = QFileInfo(files.at(index)).fileName();
    const auto sameName = [&name](const QString& entry) {
        return QFileInfo(entry).fileName() == name;
    };
    const bool nameAlone = std::count_if(files.begin(), files.end(), sameName) == 1;
    QString shown = nameAlone ? name : QDir::toNativeSeparators(files.at(index));
    // An "&" of the name is shown as one, not taken for an access key.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace lookup::RecentConditionsFiles
