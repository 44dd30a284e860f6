#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

// What the start does differently on each platform to reach the host, and how a command takes its
// arguments; each platform has its own source file of it.
namespace startup::platform {

// Where the program may call the host from: the thread that connects calls the host for as long
// as this object lives. On Windows the host's objects live in COM: the thread joins a
// single-threaded apartment before it reaches for the host and makes every host call itself; no
// host object may outlive the apartment, so whatever holds host objects (the dialogs' run, a
// command's run) ends before this object does. The stand-in host needs none of this.
class HostThread {
public:
    HostThread();
    ~HostThread();

    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    // Makes the host reachable from this thread (app::setHostConnector): on Windows through the
    // automation objects registered under the identifiers that the settings name, elsewhere
    // through the stand-in host's session in the user's data folder. A fault when COM cannot be
    // started or the settings cannot be read.
    void connect();

private:
    struct Apartment;
    std::unique_ptr<Apartment> m_apartment;
};

// For a command: a wait for a busy host gives up when a signal asks the command to stop, before
// the host changes. The host over automation does not wait so.
void letStopRequestsEndHostWaits();

// A command's arguments (after the program's name) as bytes, as the system handed them over, where
// the system hands over bytes: a file name need not be valid text in the current encoding, and its
// text would name another file. None where the system hands over text (Windows), or where
// `parsedCount`, the number of arguments that Qt took, differs from the system's.
QList<QByteArray> nativeArguments(int argc, char* argv[], qsizetype parsedCount);

} // namespace startup::platform
