#include "app/HostObjects.h"
#include "app/ProgramName.h"
#include "app/UserFolders.h"
#include "app/Version.h"
#include "cli/CommandLine.h"
#include "cli/InterruptWatch.h"
#include "cli/StandardStreams.h"
#include "startup/Main.h"
#include "startup/QuietPlatformStart.h"
#include "startup/SingleInstance.h"
#include "ui/FaultReport.h"
#include "ui/ProgramEnd.h"

#ifdef Q_OS_WIN
#include "app/HostIdentifiers.h"
#include "host/automation/AutomationHostConnector.h"
#include "host/automation/ComApartment.h"
#else
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"
#include "host/cmhost/SqliteConnection.h"
#endif

#include <QApplication>

#include <optional>
#include <string_view>

namespace {

// Where the program may call the host from. On Windows the host's objects live in COM: this
// thread joins a single-threaded apartment before it reaches for the host and makes every host
// call itself; no host object may outlive the apartment, so those still held at the end are
// released before the thread leaves it. The stand-in host needs none of this.
class HostThread {
public:
    HostThread() = default;
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

#ifdef Q_OS_WIN
    ~HostThread()
    {
        app::resetHostObjects();
        app::setHostConnector(nullptr);
    }

    void join()
    {
        if (!m_apartment)
            m_apartment.emplace();
    }

private:
    std::optional<automation::ComApartment> m_apartment;
#else
    void join() {}
#endif
};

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

// On Windows the host is reached through the automation objects registered under the identifiers
// that the settings name; elsewhere through the stand-in's session in the user's data folder. A
// fault when a folder of the user's cannot be named, or when there is no session.
void connectToTheHost(HostThread& thread)
{
    app::UserFolders::checkNames();
    thread.join();
#ifdef Q_OS_WIN
    const app::HostIdentifiers identifiers = app::HostIdentifiers::read();
    app::setHostConnector(std::make_shared<automation::AutomationHostConnector>(
        identifiers.application, identifiers.database, identifiers.notFoundHint()));
#else
    app::setHostConnector(
        std::make_shared<cmhost::CmHostConnector>(cmhost::Session::defaultFolder()));
#endif
}

// Not finding the host is a fault of the start like any other: reported, and the program ends
// with its status.
bool findTheHost(HostThread& thread)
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
    HostThread thread;
    // The dialogs' own lock: a command and the dialogs never run at once.
    startup::SingleInstance instance;
    const auto acquire = [&instance] {
        if (instance.acquire())
            return true;
        cli::writeError(QStringLiteral("orvalen: ") + instance.holder());
        return false;
    };
#ifndef Q_OS_WIN
    // A command waiting for a busy host gives the wait up when a signal asks it to stop before the
    // host changes.
    cmhost::SqliteConnection::setWaitCheck(&cli::InterruptWatch::waitGoesOn);
#endif
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QList<QByteArray> nativeArguments;
#ifndef Q_OS_WIN
    // The arguments as bytes, as the system handed them over: a file name need not be valid text
    // in the current encoding, and its text would name another file.
    if (arguments.size() == argc - 1) {
        for (int i = 1; i < argc; ++i)
            nativeArguments.append(QByteArray(argv[i]));
    }
#endif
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
    HostThread thread;
    if (!findTheHost(thread))
        return ui::ProgramEnd::status().value_or(1);

    // Held for the life of the process: a second start sees it taken.
    startup::SingleInstance instance;
    const std::unique_ptr<lookup::Form1> form = startup::Main(instance);
    if (!form || ui::ProgramEnd::ended())
        return ui::ProgramEnd::status().value_or(0);
    const int result = QApplication::exec();
    return ui::ProgramEnd::status().value_or(result);
}
