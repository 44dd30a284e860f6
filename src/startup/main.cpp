#include "app/FaultReport.h"
#include "app/HostObjects.h"
#include "app/ProgramEnd.h"
#include "app/UserFolders.h"
#include "app/Version.h"
#include "cli/CommandLine.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"
#include "startup/Main.h"
#include "startup/SingleInstance.h"

#include <QApplication>

namespace {

// The title under which the settings store files the program's values and the user's data folder
// is named. No organisation: the data folder is Orvalen's own, not nested in another.
void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvalen"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(app::VersionMajor)
                                                .arg(app::VersionMinor)
                                                .arg(app::VersionPatch));
}

// The host is reached through its session in the user's data folder; a fault when there is none,
// or when a folder of the user's cannot be named.
void connectToTheHost()
{
    app::UserFolders::checkNames();
    app::setHostConnector(
        std::make_shared<cmhost::CmHostConnector>(cmhost::Session::defaultFolder()));
}

// Not finding the host is a fault of the start like any other: reported, and the program ends
// with its status.
bool findTheHost()
{
    try {
        connectToTheHost();
        return true;
    } catch (...) {
        app::reportCurrentException();
        return false;
    }
}

// A command for scripts: no display is needed, so there is no QApplication.
int runCommand(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    nameTheProgram();
    // The dialogs' own lock: a command and the dialogs never run at once.
    startup::SingleInstance instance;
    return cli::runCommandLine(QCoreApplication::arguments().mid(1),
                               {connectToTheHost, [&instance] { return instance.acquire(); }});
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        return runCommand(argc, argv);

    QApplication app(argc, argv);
    nameTheProgram();
    // Only the program's own end closes it, never the last window going.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!findTheHost())
        return app::ProgramEnd::status().value_or(1);

    // Held for the life of the process: a second start sees it taken.
    startup::SingleInstance instance;
    const std::unique_ptr<lookup::Form1> form = startup::Main(instance);
    if (!form || app::ProgramEnd::ended())
        return app::ProgramEnd::status().value_or(0);
    const int result = QApplication::exec();
    return app::ProgramEnd::status().value_or(result);
}
