#include "app/ProgramName.h"
#include "app/UserFolders.h"
#include "app/Version.h"
#include "cli/CommandLine.h"
#include "cli/StandardStreams.h"
#include "startup/Main.h"
#include "startup/PlatformStart.h"
#include "startup/QuietPlatformStart.h"
#include "startup/SingleInstance.h"
#include "ui/FaultReport.h"
#include "ui/ProgramEnd.h"

#include <QApplication>
#include <QStringList>

#include <optional>
#include <string_view>

namespace {

// The title under which the settings store files the program's values and the user's data folder
// is named. No organisation: the data folder is Orvalen's own, not nested in another.
void nameTheProgram()
{
    QCoreApplication::setApplicationName(app::programName());
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(app::VersionMajor)
                                                .arg(app::VersionMinor)
                                                .arg(app::VersionPatch));
}

// A fault when a folder of the user's cannot be named, or when the host cannot be reached.
void connectToTheHost(startup::platform::HostThread& thread)
{
    app::UserFolders::checkNames();
    thread.connect();
}

// Not finding the host is a fault of the start like any other: reported, and the program ends
// with its status.
bool findTheHost(startup::platform::HostThread& thread)
{
    try {
        connectToTheHost(thread);
        return true;
    } catch (...) {
        ui::reportCurrentException();
        return false;
    }
}

// A command for scripts: no display is needed, so there is no QApplication.
int runCommand(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    nameTheProgram();
    startup::platform::HostThread thread;
    // The dialogs' own lock: a command and the dialogs never run at once.
    startup::SingleInstance instance;
    const auto acquire = [&instance] {
        if (instance.acquire())
            return true;
        cli::writeError(QStringLiteral("orvalen: ") + instance.holder());
        return false;
    };
    startup::platform::letStopRequestsEndHostWaits();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QList<QByteArray> nativeArguments =
        startup::platform::nativeArguments(argc, argv, arguments.size());
    return cli::runCommandLine(arguments, {[&thread] { connectToTheHost(thread); }, acquire},
                               nativeArguments);
}

// A command for scripts, help or the version; anything else that starts with "-" is for Qt
// (-platform, -style, ...), which the dialogs' application takes.
bool isCommand(int argc, char* argv[])
{
    if (argc < 2)
        return false;
    const std::string_view first = argv[1];
    return !first.starts_with('-') || first == "--help" || first == "-h" || first == "--version";
}

} // namespace

int main(int argc, char* argv[])
{
    if (isCommand(argc, argv))
        return runCommand(argc, argv);

    std::optional<startup::QuietPlatformStart> quietStart(std::in_place);
    QApplication app(argc, argv);
    quietStart.reset();
    nameTheProgram();
    // What Qt did not take is no option of the dialogs, which take none.
    if (QCoreApplication::arguments().size() > 1) {
        cli::writeError(QStringLiteral("orvalen: unknown option '%1' (see orvalen --help)")
                            .arg(QCoreApplication::arguments().at(1)));
        return 2;
    }
    // Only the program's own end closes it, never the last window going.
    QApplication::setQuitOnLastWindowClosed(false);
    startup::platform::HostThread thread;
    if (!findTheHost(thread))
        return ui::ProgramEnd::status().value_or(1);

    // Held for the life of the process: a second start sees it taken.
    startup::SingleInstance instance;
    // What the dialogs' run still holds goes with `started`, at the end, before the host thread.
    const startup::StartedProgram started = startup::Main(instance);
    if (!started.form || ui::ProgramEnd::ended())
        return ui::ProgramEnd::status().value_or(0);
    const int result = QApplication::exec();
    return ui::ProgramEnd::status().value_or(result);
}
