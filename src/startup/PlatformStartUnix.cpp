#include "startup/PlatformStart.h"

#include "app/HostObjects.h"
#include "cli/InterruptWatch.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"
#include "host/cmhost/SqliteConnection.h"

namespace startup::platform {

// The stand-in host is reached in-process: no apartment to join.
struct HostThread::Apartment {};

HostThread::HostThread() = default;

// Defined here, where Apartment is complete, because the unique_ptr's deleter needs the whole
// type.
HostThread::~HostThread() = default;

void HostThread::connect()
{
    app::setHostConnector(
        std::make_shared<cmhost::CmHostConnector>(cmhost::Session::defaultFolder()));
}

void letStopRequestsEndHostWaits()
{
    cmhost::SqliteConnection::setWaitCheck(&cli::InterruptWatch::waitGoesOn);
}

QList<QByteArray> nativeArguments(int argc, char* argv[], qsizetype parsedCount)
{
    QList<QByteArray> arguments;
    // argc counts the program's name too: 4 goes with a parsedCount of 3. Otherwise the bytes
    // would not pair up with Qt's arguments by index.
    if (parsedCount != argc - 1)
        return arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

} // namespace startup::platform
