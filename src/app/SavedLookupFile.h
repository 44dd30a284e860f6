#pragma once

#include <QString>

namespace app {

// Where the host saves the lookup that was current at start ("~currentLU.lku"): the user's own
// data folder for Orvalen, created with mode 0700 on first use. Tests point it elsewhere.
namespace SavedLookupFile {

QString folder();
QString path();
// An empty folder restores the default.
void setFolder(const QString& folder);

} // namespace SavedLookupFile

} // namespace app
