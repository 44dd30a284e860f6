#pragma once

#include <QString>
#include <QStringList>

namespace lookup {

// The conditions files last opened or saved in the main dialog, newest first, kept in the
// settings for the Conditions menu.
namespace RecentConditionsFiles {

// As many as the menu offers, each with an access key 1 to 8.
constexpr qsizetype MostKept = 8;

// The files, newest first, at most MostKept.
QStringList files();

// `file` (an absolute path) becomes the newest; an earlier entry of the same file goes, and the
// oldest goes beyond MostKept.
void add(const QString& file);

// `file` is taken off the list.
void remove(const QString& file);

// The menu entry of files[index]: its access key and its name, or its whole path where two
// entries have the same name.
QString menuText(const QStringList& files, qsizetype index);

} // namespace RecentConditionsFiles

} // namespace lookup
