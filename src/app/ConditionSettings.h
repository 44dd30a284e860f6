#pragma once

#include "conditions/ConditionSet.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>

namespace app {

// The field names of the last two conditions in the per-user settings (organisation and
// application "Orvalen", group "Settings", keys "Cond0" and "Cond1"), the folder of the last
// conditions file and the conditions files last used.
namespace ConditionSettings {

// "Cond0" always, also when empty; "Cond1" only when the second field name is not empty.
// A store that cannot be written is fault 75. A settings file that cannot be parsed is first kept
// aside as "<file>.unreadable" (or "-2", "-3", ... when that name is taken) and started afresh.
void storeFieldNames(const conditions::ConditionSet& set);

// "Cond0" or "Cond1"; "" when the key is missing or the settings file cannot be parsed.
std::string readFieldName(std::size_t slot);

// The folder that a conditions file was last opened from or saved in ("ConditionsFolder"), where
// the next file dialog starts; "" before the first. Stored as storeFieldNames stores.
void storeConditionsFolder(const QString& folder);
QString readConditionsFolder();

// The conditions files last opened or saved, newest first ("RecentConditionsFiles"); none
// before the first. Stored as storeFieldNames stores.
void storeRecentConditionsFiles(const QStringList& files);
QStringList readRecentConditionsFiles();

} // namespace ConditionSettings

} // namespace app
