#include "app/HostIdentifiers.h"

#include "host/Fault.h"

#include <QSettings>

namespace app {

namespace {

std::string valueOr(const QSettings& settings, const char* key, const char* fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString();
    return value.isEmpty() ? std::string(fallback) : value.toStdString();
}

} // namespace

HostIdentifiers HostIdentifiers::read()
{
    const QString programName = QStringLiteral("Orvalen");
    QSettings settings(programName, programName);
    // Unreadable settings read as the defaults, as the condition fields do.
    if (settings.status() == QSettings::FormatError)
        return {};
    if (settings.status() != QSettings::NoError) {
        throw host::Fault(host::Fault::FileAccess,
                          "Path/File access error: cannot read the settings file " +
                              settings.fileName().toStdString());
    }
    settings.beginGroup(QStringLiteral("Host"));
    return {valueOr(settings, "ApplicationProgId", DefaultApplication),
            valueOr(settings, "DatabaseProgId", DefaultDatabase)};
}

} // namespace app
