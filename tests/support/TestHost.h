#pragma once

#include "QtSampleContent.h"
#include "TestFolder.h"

#include "host/Application.h"
#include "host/Database.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"
#include "host/cmhost/SessionState.h"

#include <filesystem>
#include <memory>
#include <string>

// A stand-in host of the test's own, in a temporary folder that goes with the object:
//   db.sqlite        its database, made from the content given
//   cmhost/          its session: the host runs with db.sqlite open and all contacts as the
//                    current lookup
// Nothing else is written there until the test does, so a test may look at the whole folder.
//
//     TestHost host(sample::contentWith({P, Q}, {Q}));  // or TestHost host; for sample::content()
//     host.setLookup({Q});
//     auto sales = host.openDatabase()->sales();       // as the program reaches the host
//     QVERIFY(host.state().views.empty());
class TestHost {
public:
    explicit TestHost(const host::DatabaseContent& content = sample::content());

    // Places.
    const std::filesystem::path& folder() const { return m_folder.path(); }
    std::filesystem::path path(const std::string& name) const { return m_folder / name; }
    std::filesystem::path databaseFile() const;
    std::filesystem::path sessionFolder() const;
    // "~currentLU.lku" in the folder, the name the program gives its saved lookup (not written).
    std::filesystem::path lookupFile() const;

    // The host as its user drives it. Every Session object reaches the same running host.
    cmhost::Session session() const { return cmhost::Session(sessionFolder()); }
    cmhost::SessionState state() const { return session().state(); }
    void setLookup(const Ids& contactIds) { session().setLookup(contactIds); }
    void setLookupAll() { session().setLookupAll(); }
    void closeDatabase() { session().close(); } // the host keeps running
    void quit() { session().quit(); }

    // The host as the program reaches it.
    std::shared_ptr<cmhost::CmHostConnector> connector() const;
    std::shared_ptr<host::Application> application() const;
    // A database object attached to the open database (OpenEx done).
    std::shared_ptr<host::Database> openDatabase() const;

private:
    TestFolder m_folder;
};
