#include "host/cmhost/Session.h"

#include "ExpectFault.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include <cstdlib>
#include <exception>
#include <thread>

using cmhost::Session;
using host::Fault;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void aSessionNeverWrittenIsAHostThatDoesNotRun()
    {
        TestFolder folder;
        const Session session(folder / "cmhost");
        const auto state = session.state();
        QVERIFY(!state.running);
        QVERIFY(!state.openDatabase);
        QVERIFY(state.currentLookup.empty() && state.views.empty() && state.commands.empty());
        QVERIFY(!session.running());
        QVERIFY(!fs::exists(folder / "cmhost")); // reading made nothing
    }

    void openStartsTheHostShowingAllContacts()
    {
        TestFolder folder;
        makeDatabase(folder / "db.sqlite");
        Session session(folder / "cmhost");
        session.open(folder / "sub" / ".." / "db.sqlite");

        const auto state = session.state();
        QVERIFY(state.running);
        QCOMPARE(state.openDatabase, std::optional<fs::path>(folder / "db.sqlite"));
        QCOMPARE(state.currentLookup, sample::contactIds());
        QVERIFY(session.currentLookup().all);
        QVERIFY(state.views.empty() && state.commands.empty());
        QCOMPARE(fs::status(folder / "cmhost").permissions() & fs::perms::all, fs::perms::owner_all);
        QVERIFY(fs::exists(session.file()));
    }

    void openingARelativePathKeepsItAbsolute()
    {
        TestFolder folder;
        makeDatabase(folder / "db.sqlite");
        const fs::path before = fs::current_path();
        fs::current_path(folder.path());
        Session session(folder / "cmhost");
        session.open("db.sqlite");
        fs::current_path(before);
        QCOMPARE(session.openDatabase(), std::optional<fs::path>(folder / "db.sqlite"));
    }

    void aDatabaseCanBeOpenedThroughASymlink()
    {
        TestFolder folder;
        makeDatabase(folder / "db.sqlite");
        fs::create_symlink(folder / "db.sqlite", folder / "link.sqlite");
        Session session(folder / "cmhost");
        session.open(folder / "link.sqlite");
        QCOMPARE(session.state().currentLookup, sample::contactIds());
    }

    void closeLeavesTheHostRunningWithoutADatabase()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        session.setLookup({"AAAAAA000002"});
        session.close();

        const auto state = session.state();
        QVERIFY(state.running);
        QVERIFY(!state.openDatabase);
        QVERIFY(state.currentLookup.empty());
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "No database is open",
                                session.setLookup({"AAAAAA000002"}));
        EXPECT_FAULT(Fault::HostCallFailed, session.setLookupAll());
        EXPECT_FAULT(Fault::HostCallFailed, session.currentLookup());
    }

    void closeStartsAHostThatDidNotRun()
    {
        TestFolder folder;
        Session session(folder / "cmhost");
        session.close();
        QVERIFY(session.running());
        QVERIFY(!session.openDatabase());
    }

    void quitForgetsDatabaseViewsAndCommands()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        const auto view = session.createView("CV");
        session.setViewContacts(view, {"MMMMMM000003"});
        session.recordCommand(701);
        session.quit();

        auto state = session.state();
        QVERIFY(!state.running);
        QVERIFY(!state.openDatabase);
        QVERIFY(state.currentLookup.empty() && state.views.empty() && state.commands.empty());
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "not running", session.createView("CV"));
        EXPECT_FAULT(Fault::HostCallFailed, session.recordCommand(701));

        // A new start begins with no views; the old view is gone for good.
        session.open(host.databaseFile());
        QVERIFY(session.state().views.empty());
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "no longer exists",
                                session.setViewContacts(view, {"MMMMMM000003"}));
    }

    void openingAnotherDatabaseKeepsViewsAndShowsAllContacts()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        session.setViewContacts(session.createView("CV"), {"BBBBBB000004"});
        session.recordCommand(701);

        cmhost::DatabaseContent other;
        other.contacts = {sample::contact("OTHER0000001", "Olga")};
        session.open(makeDatabase(host.path("two.sqlite"), other));

        const auto state = session.state();
        QCOMPARE(state.currentLookup, Ids{"OTHER0000001"});
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.commands, std::vector<int>{701});
    }

    void aFileThatIsNotAHostDatabaseIsNotOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        QTest::newRow("text file") << "text" << Fault::HostCallFailed;
        QTest::newRow("missing file") << "missing" << Fault::FileAccess;
    }

    void aFileThatIsNotAHostDatabaseIsNotOpened()
    {
        QFETCH(QString, kind);
        QFETCH(int, fault);
        const TestHost host;
        Session session(host.sessionFolder());
        session.setLookup({"MMMMMM000003"});
        if (kind == "text")
            writeFile(host.path("notes.sqlite"), "not a database\n");

        EXPECT_FAULT(fault, session.open(host.path("notes.sqlite")));
        QCOMPARE(session.openDatabase(), std::optional<fs::path>(host.databaseFile()));
        QCOMPARE(session.state().currentLookup, Ids{"MMMMMM000003"});
    }

    void setLookupKeepsTheGivenOrder()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        const Ids chosen{"BBBBBB000004", "ZZZZZZ000001", "MMMMMM000003"};
        session.setLookup(chosen);
        QCOMPARE(session.state().currentLookup, chosen);
        QVERIFY(session.currentLookup() == cmhost::Lookup::of(chosen));

        session.setLookup({});
        QVERIFY(session.state().currentLookup.empty());
        QVERIFY(session.currentLookup() == cmhost::Lookup::of({}));

        session.setLookupAll();
        QCOMPARE(session.state().currentLookup, sample::contactIds());
    }

    void setLookupRefusesIdsThatAreNotContacts_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown ID") << QStringList{"ZZZZZZ000001", "XXXXXX000009"}
                                    << "XXXXXX000009";
        QTest::newRow("a sale's ID") << QStringList{"S00000000001"} << "S00000000001";
        QTest::newRow("other case") << QStringList{"zzzzzz000001"} << "zzzzzz000001";
        QTest::newRow("short ID") << QStringList{"ZZZZZZ"} << "ZZZZZZ";
        QTest::newRow("repeated ID") << QStringList{"AAAAAA000002", "AAAAAA000002"} << "twice";
    }

    void setLookupRefusesIdsThatAreNotContacts()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, mentions);
        const TestHost host;
        Session session(host.sessionFolder());
        session.setLookup({"MMMMMM000003"});
        Ids given;
        for (const auto& id : ids)
            given.push_back(id.toStdString());

        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, mentions.toStdString(),
                                session.setLookup(given));
        QCOMPARE(session.state().currentLookup, Ids{"MMMMMM000003"});
    }

    void viewsKeepTheirContactsTabsAndOrder()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        const auto first = session.createView("CV");
        const auto second = session.createView("CV");
        session.setViewContacts(second, {"MMMMMM000003", "AAAAAA000002"});
        session.setActiveTab(second, "Sales/Opportunities");
        session.setViewContacts(first, {"BBBBBB000004"});

        const auto state = session.state();
        QCOMPARE(state.views.size(), std::size_t(2));
        QCOMPARE(state.views[0].contacts, Ids{"BBBBBB000004"});
        QVERIFY(!state.views[0].activeTab);
        QCOMPARE(state.views[1].type, std::string("CV"));
        QCOMPARE(state.views[1].contacts, (Ids{"MMMMMM000003", "AAAAAA000002"}));
        QCOMPARE(state.views[1].activeTab, std::optional<std::string>("Sales/Opportunities"));
        // The view that got its contacts last made the current lookup.
        QCOMPARE(state.currentLookup, Ids{"BBBBBB000004"});
    }

    void aViewRefusesUnknownContactsAndKeepsWhatItShowed()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        const auto view = session.createView("CV");
        session.setViewContacts(view, {"AAAAAA000002"});
        EXPECT_FAULT(Fault::HostCallFailed,
                     session.setViewContacts(view, {"MMMMMM000003", "NOSUCH000000"}));
        const auto state = session.state();
        QCOMPARE(state.views.at(0).contacts, Ids{"AAAAAA000002"});
        QCOMPARE(state.currentLookup, Ids{"AAAAAA000002"});
    }

    void twoSessionsShareOneHostAtTheSameTime()
    {
        const TestHost host;
        constexpr int callsEach = 40;
        std::exception_ptr failures[2];
        const auto work = [&](int worker) {
            try {
                Session session(host.sessionFolder()); // its own object, as another process has
                for (int i = 0; i < callsEach; ++i) {
                    session.recordCommand(worker * 1000 + i);
                    if (worker == 0)
                        session.setLookup({"AAAAAA000002", "ZZZZZZ000001"});
                    else
                        (void)session.state();
                }
            } catch (...) {
                failures[worker] = std::current_exception();
            }
        };
        std::thread one(work, 0);
        std::thread two(work, 1);
        one.join();
        two.join();
        for (const auto& failure : failures) {
            try {
                if (failure)
                    std::rethrow_exception(failure);
            } catch (const Fault& fault) {
                QFAIL(fault.what());
            }
        }

        const auto commands = host.state().commands;
        QCOMPARE(commands.size(), std::size_t(2 * callsEach));
        // Each session's commands arrive in the order it sent them.
        std::vector<int> fromFirst;
        std::copy_if(commands.begin(), commands.end(), std::back_inserter(fromFirst),
                     [](int c) { return c < 1000; });
        QVERIFY(std::is_sorted(fromFirst.begin(), fromFirst.end()));
        QCOMPARE(fromFirst.size(), std::size_t(callsEach));
    }

    void aSessionFileOfAnotherVersionIsRefused()
    {
        TestFolder folder;
        Session session(folder / "cmhost");
        session.close();
        runSql(session.file(), "UPDATE schema_version SET version = 9");
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "version 9", session.state());
        EXPECT_FAULT(Fault::HostCallFailed, session.quit());
    }

    void theDefaultFolderFollowsTheDataHome_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << "/srv/data" << "/srv/data/cmhost";
        QTest::newRow("unset") << QString() << "HOME/.local/share/cmhost";
        QTest::newRow("empty") << "" << "HOME/.local/share/cmhost";
        QTest::newRow("relative is ignored") << "data" << "HOME/.local/share/cmhost";
    }

    void theDefaultFolderFollowsTheDataHome()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        const ScopedVariable variable("XDG_DATA_HOME",
                                      dataHome.isNull() ? nullptr : dataHome.toUtf8().constData());
        expected.replace("HOME", testEnvironment().home());
        QCOMPARE(Session::defaultFolder(), fs::path(expected.toStdString()));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSession)
#include "tst_Session.moc"
