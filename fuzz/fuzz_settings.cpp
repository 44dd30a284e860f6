// The settings that the program reads back (the last fields chosen, the conditions folder, the
// recent conditions files, the host's identifiers) from a settings file that another program
// wrote: the input is that file.
#include "FuzzChecks.h"

#include "app/ConditionSettings.h"
#include "app/FaultText.h"
#include "app/HostIdentifiers.h"
#include "host/Fault.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cstdlib>

namespace {

QString g_folder;
QString g_settingsFile;
qint64 g_modified = 1'000'000'000;

// The store reads its file again only when its size or time of modification changed: each input
// gets a time of its own, so that no input is judged by the file of the one before.
void writeSettingsFile(std::string_view text)
{
    QFile file(g_settingsFile);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the settings file opens");
    file.write(text.data(), qint64(text.size()));
    fuzz::require(file.setFileTime(QDateTime::fromSecsSinceEpoch(++g_modified),
                                   QFileDevice::FileModificationTime),
                  "the settings file takes its time");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The settings, and every folder the program would touch, in a folder of this run's own.
    char folderTemplate[] = "/tmp/orvalen-fuzz-settings-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    fuzz::require(folder != nullptr, "a temporary folder can be made");
    const QString home = QString::fromLocal8Bit(folder);
    g_folder = home;
    std::atexit([] { QDir(g_folder).removeRecursively(); });
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home + "/data").constData(), 1);
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvalen";
    fuzz::require(QDir().mkpath(configFolder), "the settings folder can be made");
    g_settingsFile = configFolder + "/Orvalen.conf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    writeSettingsFile(fuzz::textOf(data, size));
    app::ConditionSettings::readFieldName(0);
    app::ConditionSettings::readFieldName(1);
    app::ConditionSettings::readConditionsFolder();
    app::ConditionSettings::readRecentConditionsFiles();
    const auto identifiers = app::HostIdentifiers::read();
    fuzz::require(!identifiers.application.empty() && !identifiers.database.empty(),
                  "a missing or empty identifier reads as the usual one");
    // The names are shown when the host cannot be reached: escaped, as one line after the fault.
    const QString shown =
        app::faultText(host::Fault(host::Fault::HostNotRunning, "ActiveX component can't create "
                                   "object", identifiers.notFoundHint()));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    fuzz::require(lines.size() == 4, "the host's names stay on the hint's line",
                  shown.toStdString());
    for (const QString& line : lines)
        fuzz::requirePrintable(line.toStdString());
    return 0;
}
