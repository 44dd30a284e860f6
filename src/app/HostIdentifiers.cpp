#include "app/HostIdentifiers.h"

#include "app/ProgramName.h"
#include "app/FileAccessFault.h"

#include <QDir>
#include <QSettings>

namespace app {

namespace {

std::string valueOr(const QSettings& settings, const char* key, const char* fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString();
    return value.isEmpty() ? std::string(fallback) : value.toStdString();
}

// The native store on Windows names its registry key with a leading backslash, which a person
// writes without; a settings file is named with its group.
std::string hostGroupPlace(const QSettings& settings)
{
    const QString store = settings.fileName();
    if (store.startsWith(QLatin1String("\\HKEY_")))
        return (store.mid(1) + QStringLiteral("\\Host")).toStdString();
    return (QDir::toNativeSeparators(store) + QStringLiteral(", group [Host]")).toStdString();
}

} // namespace

HostIdentifiers HostIdentifiers::read()
{
    QSettings settings(programName(), programName());
    // Unreadable settings read as the defaults, as the condition fields do.
    if (settings.status() == QSettings::FormatError) {
        HostIdentifiers defaults;
        defaults.place = hostGroupPlace(settings);
        return defaults;
    }
    if (settings.status() != QSettings::NoError) {
        throwAccessFault("cannot read the settings file " + settings.fileName().toStdString());
    }
    settings.beginGroup(QStringLiteral("Host"));
    return {valueOr(settings, "ApplicationProgId", DefaultApplication),
            valueOr(settings, "DatabaseProgId", DefaultDatabase), hostGroupPlace(settings)};
}

std::string HostIdentifiers::notFoundHint() const
{
    return "The host was looked for as " + application + " and " + database
           + "; other names are set in " + place + " (ApplicationProgId, DatabaseProgId).";
}

} // namespace app
