/*
 * Checks the host's application object, its views and the lookup files that carry a chosen set of
 * contacts to the contact table. The main path runs through Create, CreateLookup,
 * SaveCurrentLookup and LoadLookUpQuery: a view's ID string becomes the current lookup, the lookup
 * becomes a text file, and the file restricts a contact table. Tests act through the host
 * interface and read the outcome from state(), the session or the disk. Failures are expected as
 * faults, and several tests also check that a failed call changed nothing. Hosts are built inside
 * the tests, which share no members.
 */
#include "host/Fields.h"
#include "host/Utf8Path.h"

#include "CommitCounter.h"
#include "ExpectFault.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include <unistd.h>

using host::Fault;
namespace fs = std::filesystem;

namespace {

// A running host with the sample database open, and Orvalen's objects created.
struct OpenHost : TestHost {
    // As the host interface takes it.
    std::string lookupFile() const { return host::utf8FromPath(TestHost::lookupFile()); }

    // The contact table's IDs after loading `file`.
    Ids loaded(const std::string& file)
    {
        // The walk starts where the load leaves the cursor, with no MoveFirst, so a load that did
        // not end on the first contact would lose IDs here.
        contacts->LoadLookUpQuery(file);
        Ids ids;
        for (; !contacts->isEOF(); contacts->MoveNext())
            ids.push_back(contacts->Data(host::field::ContactId).text());
        return ids;
    }

    // CreateLookup is handed a modifiable string of this function's own, while callers may pass a
    // literal.
    void showInNewView(std::string ids)
    {
        app->Views()->Create("CV", 1)->CreateLookup(ids);
    }

    // Members are initialised in this order, after the TestHost base. contacts is made from db, so
    // db has to stay above it.
    std::shared_ptr<host::Application> app = application();
    std::shared_ptr<host::Database> db = openDatabase();
    std::shared_ptr<host::ContactTable> contacts = db->Contact();
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
// supplies the rows for the slot named without the suffix, which runs once per row.
class TestHostApplication : public QObject {
    Q_OBJECT

private slots:
    void openFileWithAnEmptyPathChangesNothing()
    {
        OpenHost host;
        // A lookup of one contact makes a reset visible: had the call reopened the database or
        // gone back to all contacts, the last check would fail.
        host.setLookup({"MMMMMM000003"});
        host.app->OpenFile("");
        const auto state = host.state();
        QCOMPARE(state.openDatabase, std::optional<fs::path>(host.databaseFile()));
        QCOMPARE(state.currentLookup, Ids{"MMMMMM000003"});
    }

    // One application object is held throughout and has to report the host's present state, so the
    // answer goes true, false, true.
    void isDBOpenFollowsTheHost()
    {
        OpenHost host;
        QVERIFY(host.app->IsDBOpen());
        host.closeDatabase();
        QVERIFY(!host.app->IsDBOpen());
        // The variable shares its name with the namespace. Name lookup before :: considers only
        // namespaces, types and templates, so host::utf8FromPath still finds the function.
        host.app->OpenFile(host::utf8FromPath(host.databaseFile()));
        QVERIFY(host.app->IsDBOpen());
    }

    // The application object outlives the host it talks to. Even IsDBOpen has to fault then,
    // because answering false would look like a running host with nothing open.
    void theApplicationFailsOnceTheHostHasQuit()
    {
        OpenHost host;
        host.quit();
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "not running", host.app->IsDBOpen());
        EXPECT_FAULT(Fault::HostCallFailed, host.app->Views());
        EXPECT_FAULT(Fault::HostCallFailed, host.app->Command(701));
        EXPECT_FAULT(Fault::HostCallFailed, host.app->SaveCurrentLookup(host.lookupFile()));
        QVERIFY(!fs::exists(host.lookupFile()));
    }

    void commandsAreRecorded()
    {
        OpenHost host;
        host.app->Command(701);
        // Numbers are recorded in calling order, and a negative one is kept as it came.
        host.app->Command(-3);
        QCOMPARE(host.state().commands, (std::vector<int>{701, -3}));
    }

    // Rows depart from the accepted pair, "CV" with option 1, in one place: the first two in the
    // option, the other three in the type. The lower-case row shows that the type is matched by
    // case.
    void onlyContactViewsCanBeCreated_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("option");
        QTest::newRow("CV 2") << "CV" << 2;
        QTest::newRow("CV 0") << "CV" << 0;
        QTest::newRow("lower case") << "cv" << 1;
        QTest::newRow("other type") << "SV" << 1;
        QTest::newRow("empty") << "" << 1;
    }

    void onlyContactViewsCanBeCreated()
    {
        QFETCH(QString, type);
        QFETCH(int, option);
        OpenHost host;
        const auto views = host.app->Views();
        EXPECT_FAULT(Fault::HostCallFailed,
                     views->Create(type.toStdString(), static_cast<std::int16_t>(option)));
        // The refusal must add no view and must leave the same views object usable, so the good
        // call after it brings the count to exactly 1.
        QVERIFY(host.state().views.empty());
        QVERIFY(views->Create("CV", 1));
        QCOMPARE(host.state().views.size(), std::size_t(1));
    }

    void aViewShowsTheContactsInTheOrderGiven()
    {
        OpenHost host;
        const auto view = host.app->Views()->Create("CV", 1);
        // These 36 characters are read as three IDs of 12. Their order is neither alphabetical (B,
        // M, Z) nor the host's (Z, M, B), so sorting either way would be noticed.
        std::string ids = "MMMMMM000003BBBBBB000004ZZZZZZ000001";
        view->CreateLookup(ids);
        view->SetActiveTab("Sales/Opportunities");

        // CreateLookup receives a modifiable string and must leave its content alone.
        QCOMPARE(ids, std::string("MMMMMM000003BBBBBB000004ZZZZZZ000001"));
        const auto state = host.state();
        const Ids expected{"MMMMMM000003", "BBBBBB000004", "ZZZZZZ000001"};
        QCOMPARE(state.views.at(0).type, std::string("CV"));
        QCOMPARE(state.views.at(0).contacts, expected);
        QCOMPARE(state.views.at(0).activeTab, std::optional<std::string>("Sales/Opportunities"));
        // Building the view also sets the host's current lookup, in the same order; that is what
        // SaveCurrentLookup writes out later.
        QCOMPARE(state.currentLookup, expected);
    }

    void aViewRefusesABadContactIdString_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("mentions");
        // The first two rows miss the ID length of 12 by one in either direction. The third has 18
        // characters, a whole ID and half of another.
        QTest::newRow("13 characters") << "ZZZZZZ000001Z" << "multiple of 12";
        QTest::newRow("11 characters") << "ZZZZZZ00000" << "multiple of 12";
        QTest::newRow("one and a half IDs") << "ZZZZZZ000001AAAAAA" << "multiple of 12";
        QTest::newRow("unknown ID") << "ZZZZZZ000001XXXXXX000001" << "XXXXXX000001";
        QTest::newRow("other case") << "zzzzzz000001" << "zzzzzz000001";
        QTest::newRow("repeated ID") << "AAAAAA000002ZZZZZZ000001AAAAAA000002" << "twice";
        // The second and the fourth ID are both unknown. The message has to name YYYYYY000009,
        // which is met first; a check in sorted order would name BBBBBB000000.
        QTest::newRow("first unknown in the order given")
            << "ZZZZZZ000001YYYYYY000009AAAAAA000002BBBBBB000000"
            << "Unknown contact ID \"YYYYYY000009\"";
        QTest::newRow("repeated ID far apart")
            << "AAAAAA000002ZZZZZZ000001MMMMMM000003BBBBBB000004AAAAAA000002"
            << "\"AAAAAA000002\" occurs twice";
        // MMMMMM000003 opens the string, but its repeat comes fourth, while ZZZZZZ000001 repeats
        // in third place. The ID reported is the one whose second occurrence is reached first.
        QTest::newRow("first repeat in the order given")
            << "MMMMMM000003ZZZZZZ000001ZZZZZZ000001MMMMMM000003"
            << "\"ZZZZZZ000001\" occurs twice";
    }

    void aViewRefusesABadContactIdString()
    {
        QFETCH(QString, ids);
        QFETCH(QString, mentions);
        OpenHost host;
        // With a lookup already in place, the test can tell that a refusal is all or nothing. Some
        // rows start with valid IDs, and those must not reach the view or the lookup either.
        host.setLookup({"BBBBBB000004"});
        const auto view = host.app->Views()->Create("CV", 1);
        std::string given = ids.toStdString();
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, mentions.toStdString(),
                                view->CreateLookup(given));
        const auto state = host.state();
        QVERIFY(state.views.at(0).contacts.empty());
        QCOMPARE(state.currentLookup, Ids{"BBBBBB000004"});
    }

    void anEmptyIdStringGivesAnEmptyView()
    {
        OpenHost host;
        host.showInNewView("");
        const auto state = host.state();
        QCOMPARE(state.views.size(), std::size_t(1));
        QVERIFY(state.views[0].contacts.empty());
        QVERIFY(state.currentLookup.empty());
        // The flag tells a lookup of no contacts from one of all contacts, which an empty ID list
        // alone would leave open.
        QVERIFY(!host.session().currentLookup().all);
    }

    // The view and the lookup it makes are written together, in one transaction, however many
    // contacts it has.
    void aViewOfManyContactsIsBuiltInOneTransaction()
    {
        Ids ids;
        // An ID is C and the number padded to 11 digits, so 0 gives C00000000000. That makes 12
        // characters each and 1,200,000 in the joined text.
        for (int i = 0; i < 100'000; ++i)
            ids.push_back(QStringLiteral("C%1").arg(i, 11, 10, QLatin1Char('0')).toStdString());
        const TestHost host(sample::contentWith(ids));
        const auto view = host.application()->Views()->Create("CV", 1);
        std::string text;
        // Joined backwards, so the view must keep an order that differs from the host's.
        for (auto id = ids.rbegin(); id != ids.rend(); ++id)
            text += *id;

        // The counter is set up after the view exists, so that what Create commits stays out of
        // the count.
        const CommitCounter commits(host.session().file());
        view->CreateLookup(text);
        QCOMPARE(commits.count(), 1);

        const auto state = host.state();
        QCOMPARE(state.views.at(0).contacts, Ids(ids.rbegin(), ids.rend()));
        QCOMPARE(state.currentLookup, state.views.at(0).contacts);
    }

    // Few IDs among many contacts are looked up one by one, many are matched against all
    // contacts at once; either way the table presents them in the host's order.
    void aLookupLoadsItsContactsInTheHostsOrder_data()
    {
        QTest::addColumn<int>("step");
        // Step 300 picks places 0, 300, 600 and 900, four IDs of 1000; step 2 picks 500.
        QTest::newRow("a few of many contacts") << 300;
        QTest::newRow("half the contacts") << 2;
    }

    void aLookupLoadsItsContactsInTheHostsOrder()
    {
        QFETCH(int, step);
        Ids ids;
        // Shuffles the IDs without repeats: 7919 has no common factor with 1000, so i from 0 to
        // 999 yields each remainder once. It starts 0, 919, 838, which keeps the host's order
        // apart from ID order.
        for (int i = 0; i < 1000; ++i)
            ids.push_back(QStringLiteral("C%1").arg((i * 7919) % 1000, 11, 10, QLatin1Char('0'))
                              .toStdString());
        Ids chosen;
        for (std::size_t place = 0; place < ids.size(); place += std::size_t(step))
            chosen.push_back(ids[place]);
        TestHost host(sample::contentWith(ids));
        // The lookup is set in reverse, so the final comparison holds only if loading puts the IDs
        // back into the host's order.
        host.setLookup(Ids(chosen.rbegin(), chosen.rend()));
        host.application()->SaveCurrentLookup(host::utf8FromPath(host.lookupFile()));

        const auto database = host.openDatabase();
        const auto contacts = database->Contact();
        contacts->LoadLookUpQuery(host::utf8FromPath(host.lookupFile()));
        Ids loaded;
        for (; !contacts->isEOF(); contacts->MoveNext())
            loaded.push_back(contacts->Data(host::field::ContactId).text());
        QCOMPARE(loaded, chosen);
    }

    void savingAndLoadingAllContacts()
    {
        OpenHost host;
        host.app->SaveCurrentLookup(host.lookupFile());
        // A lookup of all contacts is stored as one word with no IDs, so the file does not depend
        // on which contacts exist.
        QCOMPARE(readFile(host.lookupFile()), std::string("cmhost-lookup 1\nall\n"));
        QCOMPARE(host.loaded(host.lookupFile()), sample::contactIds());
        // The full listing also proves that saving leaves no helper file beside the lookup.
        QCOMPARE(fileNames(host.folder()),
                 (std::vector<std::string>{"cmhost", "db.sqlite", "~currentLU.lku"}));
    }

    // The saved lookup keeps the view's order; the contact table presents it in the host's.
    void aChosenLookupLoadsInTheHostsOrder()
    {
        OpenHost host;
        host.showInNewView("MMMMMM000003BBBBBB000004ZZZZZZ000001");
        host.app->SaveCurrentLookup(host.lookupFile());
        QCOMPARE(readFile(host.lookupFile()),
                 std::string("cmhost-lookup 1\ncontacts 3\nMMMMMM000003\nBBBBBB000004\n"
                             "ZZZZZZ000001\n"));

        // Saved as M, B, Z and loaded as Z, M, B. Sorting by ID would give B, M, Z, so the result
        // can come from the host's order alone.
        QCOMPARE(host.loaded(host.lookupFile()),
                 (Ids{"ZZZZZZ000001", "MMMMMM000003", "BBBBBB000004"}));
        // The restriction stays for the next walk, and the cursor starts on the first contact.
        host.contacts->MoveFirst();
        QCOMPARE(host.contacts->Data(host::field::ContactId).text(), std::string("ZZZZZZ000001"));
        // Another contact table shows every contact.
        QCOMPARE(host.db->Contact()->Data(host::field::ContactId).text(),
                 std::string("ZZZZZZ000001"));
    }

    void loadingAllContactsLiftsARestriction()
    {
        OpenHost host;
        host.showInNewView("AAAAAA000002");
        host.app->SaveCurrentLookup(host.lookupFile());
        QCOMPARE(host.loaded(host.lookupFile()), Ids{"AAAAAA000002"});
        const std::string allFile = host::utf8FromPath(host.path("all.lku"));
        // The same contact table loads this second lookup, which must replace the earlier
        // restriction, not narrow it further.
        host.setLookupAll();
        host.app->SaveCurrentLookup(allFile);
        QCOMPARE(host.loaded(allFile), sample::contactIds());
    }

    void anEmptyLookupLoadsNoContacts()
    {
        OpenHost host;
        // An empty lookup restricts the table to no contacts. Treating it as no restriction would
        // load the whole database here.
        host.setLookup({});
        host.app->SaveCurrentLookup(host.lookupFile());
        host.contacts->LoadLookUpQuery(host.lookupFile());
        QVERIFY(host.contacts->isEOF());
        EXPECT_FAULT(Fault::HostCallFailed, host.contacts->Data(host::field::ContactId));
    }

    void savingReplacesWhatStandsAtTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("stale lookup file") << "stale";
        QTest::newRow("symlink to another file") << "symlink";
        QTest::newRow("dangling symlink") << "dangling";
    }

    void savingReplacesWhatStandsAtTheFile()
    {
        QFETCH(QString, kind);
        OpenHost host;
        const fs::path target = host.lookupFile();
        const fs::path victim = host.path("victim.txt");
        if (kind == "stale") {
            // The old content names another contact, so leftovers of it would show in the
            // comparison below.
            writeFile(target, "cmhost-lookup 1\ncontacts 1\nAAAAAA000002\n");
        } else if (kind == "symlink") {
            writeFile(victim, "keep me\n");
            fs::create_symlink(victim, target);
        } else {
            // The link's target does not exist. Writing through the link would create victim.txt.
            fs::create_symlink(victim, target);
        }
        host.showInNewView("MMMMMM000003");
        host.app->SaveCurrentLookup(host::utf8FromPath(target));

        // symlink_status looks at the entry itself. With status, a link to a regular file would
        // pass too, and the test could not tell a replaced link from a followed one.
        QVERIFY(fs::is_regular_file(fs::symlink_status(target)));
        QCOMPARE(readFile(target), std::string("cmhost-lookup 1\ncontacts 1\nMMMMMM000003\n"));
        if (kind == "symlink")
            QCOMPARE(readFile(victim), std::string("keep me\n"));
        else
            QVERIFY(!fs::exists(fs::symlink_status(victim)));
        QCOMPARE(host.loaded(host::utf8FromPath(target)), Ids{"MMMMMM000003"});
    }

    void savingOntoAFolderOrIntoAMissingOneFails()
    {
        OpenHost host;
        fs::create_directory(host.lookupFile());
        EXPECT_FAULT(Fault::FileAccess, host.app->SaveCurrentLookup(host.lookupFile()));
        QVERIFY(fs::is_directory(host.lookupFile()));
        // The folder in the way remains and nothing is added beside it, so a failed save also
        // clears up after itself.
        QCOMPARE(fileNames(host.folder()),
                 (std::vector<std::string>{"cmhost", "db.sqlite", "~currentLU.lku"}));
        EXPECT_FAULT(Fault::FileAccess,
                     host.app->SaveCurrentLookup(
                         host::utf8FromPath(host.folder() / "none" / "x.lku")));
    }

    void savingIntoAReadOnlyFolderFails()
    {
        // Root may write regardless of permission bits, so the save would succeed and the expected
        // fault would not come.
        if (::geteuid() == 0)
            QSKIP("folder permissions do not stop the superuser");
        OpenHost host;
        const fs::path locked = host.path("locked");
        fs::create_directory(locked);
        // Read and execute let the folder be listed and entered, but no file can be created in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FAULT(Fault::FileAccess,
                     host.app->SaveCurrentLookup(host::utf8FromPath(locked / "~currentLU.lku")));
        // Write permission is given back before the last check, so a failure there does not leave
        // the folder locked.
        fs::permissions(locked, fs::perms::owner_all);
        QVERIFY(fs::is_empty(locked));
    }

    void savingNeedsAnOpenDatabase()
    {
        OpenHost host;
        host.closeDatabase();
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "No database is open",
                                host.app->SaveCurrentLookup(host.lookupFile()));
        // The missing database must be noticed before a file is created.
        QVERIFY(!fs::exists(host.lookupFile()));
    }

    void loadingABadLookupFileFails_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("fault");
        // Two kinds of failure are kept apart: the file cannot be read at all, or it is read and
        // its content is refused.
        const int file = Fault::FileAccess;
        const int host = Fault::HostCallFailed;
        // A null string stands for no file, while the next row's "" is empty but not null and does
        // create one.
        QTest::newRow("missing file") << QString() << file;
        QTest::newRow("empty file") << "" << host;
        QTest::newRow("other header") << "lookup 1\nall\n" << host;
        QTest::newRow("other version") << "cmhost-lookup 2\nall\n" << host;
        QTest::newRow("no final line break") << "cmhost-lookup 1\nall" << host;
        QTest::newRow("Windows line breaks") << "cmhost-lookup 1\r\nall\r\n" << host;
        QTest::newRow("lines after all") << "cmhost-lookup 1\nall\nZZZZZZ000001\n" << host;
        QTest::newRow("count not a number") << "cmhost-lookup 1\ncontacts x\n" << host;
        // The count must match the ID lines exactly; this row has one too few, the next one too
        // many.
        QTest::newRow("fewer IDs than counted")
            << "cmhost-lookup 1\ncontacts 2\nZZZZZZ000001\n" << host;
        QTest::newRow("more IDs than counted")
            << "cmhost-lookup 1\ncontacts 0\nZZZZZZ000001\n" << host;
        QTest::newRow("short ID") << "cmhost-lookup 1\ncontacts 1\nZZZZZZ00001\n" << host;
        QTest::newRow("unknown ID") << "cmhost-lookup 1\ncontacts 1\nXXXXXX000001\n" << host;
        QTest::newRow("repeated ID")
            << "cmhost-lookup 1\ncontacts 2\nZZZZZZ000001\nZZZZZZ000001\n" << host;
        // The valid IDs on both sides must not hide the bad one in the middle.
        QTest::newRow("unknown ID among known ones")
            << "cmhost-lookup 1\ncontacts 3\nZZZZZZ000001\nXXXXXX000001\nAAAAAA000002\n" << host;
        QTest::newRow("repeated ID far apart")
            << "cmhost-lookup 1\ncontacts 4\nZZZZZZ000001\nAAAAAA000002\nMMMMMM000003\n"
               "ZZZZZZ000001\n" << host;
    }

    void loadingABadLookupFileFails()
    {
        QFETCH(QString, content);
        QFETCH(int, fault);
        OpenHost host;
        if (!content.isNull())
            writeFile(host.lookupFile(), content.toStdString());
        EXPECT_FAULT(fault, host.contacts->LoadLookUpQuery(host.lookupFile()));
    }

    void loadingAFolderIsAFileFault()
    {
        OpenHost host;
        // The path exists but cannot be read as a file, so the fault is the one for a missing
        // file, not the one for bad content.
        EXPECT_FAULT(Fault::FileAccess,
                     host.contacts->LoadLookUpQuery(host::utf8FromPath(host.folder())));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included at its end; without it the
// class's meta-object code would be undefined at link time.
ORVALEN_TEST_GUILESS_MAIN(TestHostApplication)
#include "tst_HostApplication.moc"
