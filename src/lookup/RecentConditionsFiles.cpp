#include "lookup/RecentConditionsFiles.h"

#include "app/ConditionSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lookup::RecentConditionsFiles {

namespace {

// The file system decides whether two names are one file (letter case on Windows).
bool sameFile(const QString& one, const QString& other)
{
    return QFileInfo(one) == QFileInfo(other);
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
    kept.prepend(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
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
