/*
 * Checks how cmhost::Session keeps a host's state in a session folder: whether it runs, its open
 * database, the current lookup, the views and the recorded commands. A test builds its folder with
 * TestFolder, or takes a host with an open database from TestHost, drives a Session through its
 * calls, and then compares state() or expects a Fault. The state belongs to the folder and not to
 * the object, so two Session objects on one folder share one host. Tests of a refused call set a
 * known lookup or view first, so that an untouched state can be told from a reset one.
 */
#include "host/Utf8Path.h"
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
    // A null value removes the variable for the scope, while an empty string sets it to nothing;
    // the two are different cases for the code that reads it.
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Without an old value the variable is removed again rather than set to an empty text, so
    // later tests see it as unset, just as it was.
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; a string literal does.
    const char* m_name;
    // Holds nothing if the variable was not set, which is not the same as holding an empty string.
    std::optional<std::string> m_old;
};

} // namespace

// Qt Test calls the private slots one by one in the order of their declaration; a slot whose name
// ends in _data fills the table of rows with which the slot of the same name is then run. Each
// test builds its own folder or host, so none depends on what an earlier one left behind.
class TestSession : public QObject {
    Q_OBJECT

private slots:
    void aSessionNeverWrittenIsAHostThatDoesNotRun()
    {
        TestFolder folder;
        // The constructor alone must not create the folder; the last check of this test would fail
        // if it did.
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
        // The path takes a detour through "sub" and back, which this test does not create. The
        // session must store the plain path, so the comparison below is with folder / "db.sqlite".
        session.open(folder / "sub" / ".." / "db.sqlite");

        const auto state = session.state();
        QVERIFY(state.running);
        QCOMPARE(state.openDatabase, std::optional<fs::path>(folder / "db.sqlite"));
        QCOMPARE(state.currentLookup, sample::contactIds());
        // state() spells the lookup out as IDs, while currentLookup() also tells that it stands
        // for all contacts and is not a list that happens to name each of them.
        QVERIFY(session.currentLookup().all);
        QVERIFY(state.views.empty() && state.commands.empty());
        // The mask leaves just the nine permission bits; owner_all means that group and others
        // have no access to the session folder.
        QCOMPARE(fs::status(folder / "cmhost").permissions() & fs::perms::all, fs::perms::owner_all);
        QVERIFY(fs::exists(session.file()));
    }

    void openingARelativePathKeepsItAbsolute()
    {
        TestFolder folder;
        makeDatabase(folder / "db.sqlite");
        const fs::path before = fs::current_path();
        // The current folder belongs to the whole process, so it is put back before the
        // comparison. That also shows that the stored path no longer depends on where the process
        // stands.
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
        // Only the contacts are compared here; which of the two paths the session remembers is
        // left open.
        QCOMPARE(session.state().currentLookup, sample::contactIds());
    }

    void closeLeavesTheHostRunningWithoutADatabase()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        // A lookup of one contact is in place before close(), so the empty lookup afterwards comes
        // from closing.
        session.setLookup({"AAAAAA000002"});
        session.close();

        const auto state = session.state();
        QVERIFY(state.running);
        QVERIFY(!state.openDatabase);
        QVERIFY(state.currentLookup.empty());
        // The contact is one that the session accepted before close(), so the fault is about the
        // missing database and not about the ID.
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "No database is open",
                                session.setLookup({"AAAAAA000002"}));
        EXPECT_FAULT(Fault::HostCallFailed, session.setLookupAll());
        // currentLookup() faults without a database, whereas state() above reports the same
        // situation as an empty list.
        EXPECT_FAULT(Fault::HostCallFailed, session.currentLookup());
    }

    void closeStartsAHostThatDidNotRun()
    {
        TestFolder folder;
        Session session(folder / "cmhost");
        // close() on a folder without a host does not fault: it leaves a running host that has no
        // database, the same state as closing an open one.
        session.close();
        QVERIFY(session.running());
        QVERIFY(!session.openDatabase());
    }

    void quitForgetsDatabaseViewsAndCommands()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        // The view's handle is kept beyond quit(), to be tried again on the next start of the
        // host.
        const auto view = session.createView("CV");
        session.setViewContacts(view, {"MMMMMM000003"});
        session.recordCommand(701);
        session.quit();

        auto state = session.state();
        QVERIFY(!state.running);
        QVERIFY(!state.openDatabase);
        QVERIFY(state.currentLookup.empty() && state.views.empty() && state.commands.empty());
        // Calls that change something fault on a host that does not run, while state() just above
        // still answers.
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "not running", session.createView("CV"));
        EXPECT_FAULT(Fault::HostCallFailed, session.recordCommand(701));

        // A new start begins with no views; the old view is gone for good.
        session.open(host.databaseFile());
        QVERIFY(session.state().views.empty());
        // The contact exists in the reopened database, so what is refused is the old handle.
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "no longer exists",
                                session.setViewContacts(view, {"MMMMMM000003"}));
    }

    void openingAnotherDatabaseKeepsViewsAndShowsAllContacts()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        session.setViewContacts(session.createView("CV"), {"BBBBBB000004"});
        session.recordCommand(701);

        host::DatabaseContent other;
        // The second database holds a single contact, and none of the IDs used so far, so the
        // lookup below can only come from the new database.
        other.contacts = {sample::contact("OTHER0000001", "Olga")};
        session.open(makeDatabase(host.path("two.sqlite"), other));

        const auto state = session.state();
        QCOMPARE(state.currentLookup, Ids{"OTHER0000001"});
        // The view stays although its contact BBBBBB000004 is not in the new database; just the
        // number of views is compared.
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.commands, std::vector<int>{701});
    }

    void aFileThatIsNotAHostDatabaseIsNotOpened_data()
    {
        // The text row names a file that exists but is no database, which counts as a failed host
        // call; a path with nothing behind it is a file access fault.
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
        // One contact is fewer than a successful open would show, so a lookup that the failed open
        // had replaced would be noticed.
        session.setLookup({"MMMMMM000003"});
        // For the "missing" row nothing is written, and the path below leads to no file.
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
        // The order is deliberately not sorted: a session that stored the IDs by name would give
        // BBBBBB, MMMMMM, ZZZZZZ and fail the comparison.
        const Ids chosen{"BBBBBB000004", "ZZZZZZ000001", "MMMMMM000003"};
        session.setLookup(chosen);
        QCOMPARE(session.state().currentLookup, chosen);
        QVERIFY(session.currentLookup() == host::Lookup::of(chosen));
        QCOMPARE(session.currentLookupSize(), std::size_t(3));

        // An empty list is a valid lookup of no contacts; it must not be taken for "all contacts",
        // which is what setLookupAll() asks for.
        session.setLookup({});
        QVERIFY(session.state().currentLookup.empty());
        QVERIFY(session.currentLookup() == host::Lookup::of({}));
        QCOMPARE(session.currentLookupSize(), std::size_t(0));

        session.setLookupAll();
        QCOMPARE(session.state().currentLookup, sample::contactIds());
        QCOMPARE(session.currentLookupSize(), std::size_t(4));
    }

    // Short lists are looked up one ID after the other; lists that are a good share of the
    // contacts are matched against them all at once. Both must name the same ID: the first one,
    // in the order given, that is unknown or repeats an earlier one.
    void setLookupRefusesIdsThatAreNotContacts_data()
    {
        QTest::addColumn<bool>("amongManyContacts");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("mentions");
        // Each row is added twice, once for the small sample database and once for the large one,
        // so both ways of checking a list face the same eleven lists.
        for (const bool many : {false, true}) {
            // The row name gets a prefix for the large database, as two rows of one name could not
            // be told apart in the results.
            const auto row = [many](const char* name, const QStringList& ids, const char* mentions) {
                QTest::addRow("%s%s", many ? "among many contacts: " : "", name)
                    << many << ids << QString::fromLatin1(mentions);
            };
            row("unknown ID", {"ZZZZZZ000001", "XXXXXX000009"}, "XXXXXX000009");
            row("a sale's ID", {"S00000000001"}, "S00000000001");
            // IDs are compared with their letter case, so the lower-case spelling of an existing
            // contact is unknown.
            row("other case", {"zzzzzz000001"}, "zzzzzz000001");
            row("short ID", {"ZZZZZZ"}, "ZZZZZZ");
            row("repeated ID", {"AAAAAA000002", "AAAAAA000002"}, "twice");
            // YYYYYY000009 stands second and BBBBBB000000 fourth. A check that walks the IDs in
            // sorted order would meet BBBBBB000000 first and name the wrong one.
            row("first unknown in the order given, not by ID",
                {"ZZZZZZ000001", "YYYYYY000009", "AAAAAA000002", "BBBBBB000000"},
                "Unknown contact ID \"YYYYYY000009\"");
            row("repeated ID far apart",
                {"AAAAAA000002", "ZZZZZZ000001", "MMMMMM000003", "BBBBBB000004", "AAAAAA000002"},
                "\"AAAAAA000002\" occurs twice");
            // The second ZZZZZZ000001 is at place 3 and the second MMMMMM000003 at place 4, so the
            // Z is the first repeat, although M sorts before it.
            row("first repeat in the order given, not by ID",
                {"MMMMMM000003", "ZZZZZZ000001", "ZZZZZZ000001", "MMMMMM000003"},
                "\"ZZZZZZ000001\" occurs twice");
            row("repeat before an unknown ID",
                {"ZZZZZZ000001", "ZZZZZZ000001", "XXXXXX000001"}, "\"ZZZZZZ000001\" occurs twice");
            row("unknown ID before a repeat",
                {"XXXXXX000001", "ZZZZZZ000001", "ZZZZZZ000001"},
                "Unknown contact ID \"XXXXXX000001\"");
            // The ID is already unknown where it first occurs, so the fault reports that and not
            // the repeat.
            row("repeated unknown ID", {"XXXXXX000001", "XXXXXX000001"},
                "Unknown contact ID \"XXXXXX000001\"");
        }
    }

    void setLookupRefusesIdsThatAreNotContacts()
    {
        QFETCH(bool, amongManyContacts);
        QFETCH(QStringList, ids);
        QFETCH(QString, mentions);
        host::DatabaseContent content = sample::content();
        // With the flag false the loop ends before its first step. Otherwise it adds FILLER000000
        // to FILLER000999, twelve characters each like the other IDs, which makes the lists of at
        // most five IDs a tiny share of the contacts.
        for (int i = 0; amongManyContacts && i < 1000; ++i)
            content.contacts.push_back(sample::contact(QStringLiteral("FILLER%1").arg(i, 6, 10,
                                                                        QLatin1Char('0')).toStdString()));
        const TestHost host(content);
        Session session(host.sessionFolder());
        session.setLookup({"MMMMMM000003"});
        Ids given;
        for (const auto& id : ids)
            given.push_back(id.toStdString());

        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, mentions.toStdString(),
                                session.setLookup(given));
        // A refused list changes nothing, even if it begins with valid IDs.
        QCOMPARE(session.state().currentLookup, Ids{"MMMMMM000003"});
    }

    void viewsKeepTheirContactsTabsAndOrder()
    {
        const TestHost host;
        Session session(host.sessionFolder());
        const auto first = session.createView("CV");
        const auto second = session.createView("CV");
        // The second view is filled before the first, so the order of filling differs from the
        // order of creation. The views below come by creation, but the lookup follows the filling.
        session.setViewContacts(second, {"MMMMMM000003", "AAAAAA000002"});
        session.setActiveTab(second, "Sales/Opportunities");
        session.setViewContacts(first, {"BBBBBB000004"});

        const auto state = session.state();
        QCOMPARE(state.views.size(), std::size_t(2));
        QCOMPARE(state.views[0].contacts, Ids{"BBBBBB000004"});
        QVERIFY(!state.views[0].activeTab);
        QCOMPARE(state.views[1].type, std::string("CV"));
        // The extra parentheses keep the comma between the two IDs from splitting the macro's
        // argument.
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
        // The first ID is valid and the second is not; the call must not store the valid part
        // before it faults.
        EXPECT_FAULT(Fault::HostCallFailed,
                     session.setViewContacts(view, {"MMMMMM000003", "NOSUCH000000"}));
        const auto state = session.state();
        QCOMPARE(state.views.at(0).contacts, Ids{"AAAAAA000002"});
        // Setting a view's contacts also sets the current lookup, so a refused call has to leave
        // both alone.
        QCOMPARE(state.currentLookup, Ids{"AAAAAA000002"});
    }

    void twoSessionsShareOneHostAtTheSameTime()
    {
        const TestHost host;
        constexpr int callsEach = 40;
        // An exception that leaves a thread's function ends the whole process, so each worker
        // stores its own in its slot. The slots need no lock, as they are read after both joins.
        std::exception_ptr failures[2];
        const auto work = [&](int worker) {
            try {
                Session session(host.sessionFolder()); // its own object, as another process has
                for (int i = 0; i < callsEach; ++i) {
                    // Worker 0 records 0 to 39 and worker 1 records 1000 to 1039, so a number
                    // tells which session sent it and in which place.
                    session.recordCommand(worker * 1000 + i);
                    // One worker writes the lookup while the other reads the whole state, so that
                    // reads and writes overlap as well as the two streams of commands.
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
        // The failures are raised again here because QFAIL returns from the function it stands in,
        // which has to be the test itself and not a worker.
        for (const auto& failure : failures) {
            try {
                if (failure)
                    std::rethrow_exception(failure);
            } catch (const Fault& fault) {
                QFAIL(fault.what());
            }
        }

        const auto commands = host.state().commands;
        // 2 * 40 = 80 commands: none may be lost or stored twice when both sessions append at
        // once.
        QCOMPARE(commands.size(), std::size_t(2 * callsEach));
        // Each session's commands arrive in the order it sent them.
        std::vector<int> fromFirst;
        std::copy_if(commands.begin(), commands.end(), std::back_inserter(fromFirst),
                     [](int c) { return c < 1000; });
        QVERIFY(std::is_sorted(fromFirst.begin(), fromFirst.end()));
        // A sorted list could still have gaps or repeats, so the number of commands is checked as
        // well.
        QCOMPARE(fromFirst.size(), std::size_t(callsEach));
    }

    // The first version kept a row per ID of the lookup and of each view.
    void aSessionOfTheFirstVersionIsUpgradedWithWhatItHeld()
    {
        TestFolder folder;
        const fs::path database = makeDatabase(folder / "db.sqlite");
        // The folder is made by hand, as the file is written into it before the session has done
        // anything.
        fs::create_directory(folder / "cmhost");
        const Session session(folder / "cmhost");
        // The rows for the lookup and for view 1 are inserted with position 2 before position 1,
        // so reading them in order of insertion gives the wrong result.
        const std::string sql =
            "PRAGMA journal_mode = WAL;"
            "CREATE TABLE schema_version (version INTEGER NOT NULL) STRICT;"
            "INSERT INTO schema_version VALUES (1);"
            "CREATE TABLE host (id INTEGER PRIMARY KEY CHECK (id = 1), running INTEGER NOT NULL,"
            " open_database TEXT, lookup_all INTEGER NOT NULL) STRICT;"
            "INSERT INTO host VALUES (1, 1, '" + host::utf8FromPath(database) + "', 0);"
            "CREATE TABLE lookup (pos INTEGER PRIMARY KEY, contact TEXT NOT NULL) STRICT;"
            "INSERT INTO lookup VALUES (2, 'ZZZZZZ000001'), (1, 'MMMMMM000003');"
            "CREATE TABLE views (view INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL,"
            " active_tab TEXT) STRICT;"
            "INSERT INTO views VALUES (1, 'CV', 'Sales/Opportunities'), (2, 'CV', NULL);"
            "CREATE TABLE view_contacts (view INTEGER NOT NULL, pos INTEGER NOT NULL,"
            " contact TEXT NOT NULL, PRIMARY KEY (view, pos)) STRICT, WITHOUT ROWID;"
            "INSERT INTO view_contacts VALUES (1, 2, 'AAAAAA000002'), (1, 1, 'BBBBBB000004');"
            "CREATE TABLE commands (pos INTEGER PRIMARY KEY, number INTEGER NOT NULL) STRICT;"
            "INSERT INTO commands VALUES (1, 701);";
        runSql(session.file(), sql.c_str());

        const auto state = session.state();
        QVERIFY(state.running);
        QCOMPARE(state.openDatabase, std::optional<fs::path>(database));
        // MMMMMM000003 has position 1 and ZZZZZZ000001 position 2, so the positions decide and not
        // the order of the INSERT.
        QCOMPARE(state.currentLookup, (Ids{"MMMMMM000003", "ZZZZZZ000001"}));
        QCOMPARE(state.views.size(), std::size_t(2));
        QCOMPARE(state.views[0].contacts, (Ids{"BBBBBB000004", "AAAAAA000002"}));
        QCOMPARE(state.views[0].activeTab, std::optional<std::string>("Sales/Opportunities"));
        // View 2 has no rows in view_contacts and a NULL tab; it must come through as an empty
        // view and not be dropped.
        QVERIFY(state.views[1].contacts.empty() && !state.views[1].activeTab);
        QCOMPARE(state.commands, std::vector<int>{701});
        QCOMPARE(session.currentLookupSize(), std::size_t(2));
    }

    void aSessionFileOfAnotherVersionIsRefused()
    {
        TestFolder folder;
        Session session(folder / "cmhost");
        // close() is the shortest way to a session file, as it starts a host without needing a
        // database.
        session.close();
        runSql(session.file(), "UPDATE schema_version SET version = 9");
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "version 9", session.state());
        // Writing is refused as well as reading, so a file of an unknown version is not changed.
        EXPECT_FAULT(Fault::HostCallFailed, session.quit());
    }

    void theDefaultFolderFollowsTheDataHome_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << "/srv/data" << "/srv/data/cmhost";
        // QString() is null and stands for an unset variable; the next row's "" is not null and
        // sets the variable to an empty value. Both must lead to the folder below the home.
        QTest::newRow("unset") << QString() << "HOME/.local/share/cmhost";
        QTest::newRow("empty") << "" << "HOME/.local/share/cmhost";
        QTest::newRow("relative is ignored") << "data" << "HOME/.local/share/cmhost";
    }

    void theDefaultFolderFollowsTheDataHome()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        // The bytes from toUtf8() live until the end of this declaration, which is long enough:
        // setenv copies the value, and the object keeps just the name and the old value.
        const ScopedVariable variable("XDG_DATA_HOME",
                                      dataHome.isNull() ? nullptr : dataHome.toUtf8().constData());
        // HOME is a placeholder in the rows, as the test environment's home is known only at run
        // time; the first row has none and stays as it is.
        expected.replace("HOME", testEnvironment().home());
        QCOMPARE(Session::defaultFolder(), fs::path(expected.toStdString()));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSession)
#include "tst_Session.moc"
