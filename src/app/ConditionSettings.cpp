#include "app/ConditionSettings.h"

#include "host/Fault.h"

#include <QSettings>

#include <stdexcept>

namespace app::ConditionSettings {

namespace {

// The program's title, under which the settings store files its values.
const QString ProgramName = QStringLiteral("Orvalen");
const QString Group = QStringLiteral("Settings");

QString keyOf(std::size_t slot)
{
    if (slot >= conditions::ConditionSet::Slots)
        throw std::out_of_range("no condition slot " + std::to_string(slot));
    return QStringLiteral("Cond%1").arg(slot);
}

void throwOnStoreError(const QSettings& settings, const char* what)
{
    if (settings.status() != QSettings::NoError) {
        throw host::Fault(host::Fault::FileAccess,
                          std::string("Path/File access error: cannot ") + what +
                              " the settings file " + settings.fileName().toStdString());
    }
}

} // namespace

void storeFieldNames(const conditions::ConditionSet& set)
{
    QSettings settings(ProgramName, ProgramName);
    settings.beginGroup(Group);
    settings.setValue(keyOf(0), QString::fromStdString(set.strCondField[0]));
    if (!set.strCondField[1].empty())
        settings.setValue(keyOf(1), QString::fromStdString(set.strCondField[1]));
    settings.endGroup();
    // Writing is deferred until sync(); only then does the store know whether it could write.
    settings.sync();
    throwOnStoreError(settings, "write");
}

std::string readFieldName(std::size_t slot)
{
    const QString key = keyOf(slot);
    QSettings settings(ProgramName, ProgramName);
    throwOnStoreError(settings, "read");
    settings.beginGroup(Group);
    return settings.value(key, QString()).toString().toStdString();
}

} // namespace app::ConditionSettings
