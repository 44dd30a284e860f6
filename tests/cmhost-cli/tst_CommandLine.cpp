/*
 * Runs cmhost commands one after another and checks exit codes, printed text and the state they
 * leave behind. That state outlives a single command: open, lookup and demo change a running host,
 * and the tests read it back through show --json. One test drives the same host from inside the
 * test process and then looks at it through show. The contact database is made once and shared,
 * while the host is told to quit before each test, so a test has to open a database before it
 * relies on one.
 */
#include "CmhostProcess.h"
#include "QtSampleContent.h"
#include "TestMain.h"

#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// A failing run is only logged and its output is still parsed. Output that is no JSON object gives
// an empty object here, whose values read as false, an empty string or an empty array, so the
// warning in the log is the clue when a later comparison fails.
QJsonObject showJson()
{
    const auto run = runCmhost({"show", "--json"});
    if (run.exitCode != 0)
        qWarning("show --json failed: %s", qPrintable(run.err));
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// A value that is no array gives an empty list, and an item that is no string gives an empty
// string in its place, so the size still matches the array's.
QStringList texts(const QJsonValue& array)
{
    QStringList result;
    for (const auto& item : array.toArray())
        result << item.toString();
    return result;
}

// The other tests depend on these exact contacts: opening the database is expected to give a
// current lookup of all three in this order, and the text expected from show is built from their
// names, companies and the one sale.
host::DatabaseContent threeContacts()
{
    host::DatabaseContent content;
    // Bob has no company and Ann has one, so show has to print "Bob Stone" bare but "Ann Lee,
    // Acme".
    content.contacts = {sample::contact("PPPPPP000001", "Ann Lee", "Acme"),
                        sample::contact("QQQQQQ000002", "Bob Stone"),
                        sample::contact("RRRRRR000003", "Cleo Park", "Brightwater")};
    // The single sale belongs to Bob, which leaves Ann as the contact without sales. The amount
    // has one decimal on purpose: show is expected to print 1200.5 as 1200.50.
    content.sales = {sample::sale("S00000000001", "QQQQQQ000002")
                         .product("Widget")
                         .stage("Proposal")
                         .amount(1200.5)
                         .close(2025, 3, 14)};
    return content;
}

} // namespace

// The command line as a user runs it, against this test's own host session.
class TestCommandLine : public QObject {
    Q_OBJECT

private:
    // Deletes the folder and the database in it when the test object is destroyed, so it must be a
    // member and not a local of initTestCase().
    QTemporaryDir m_folder;
    QString m_database;

    // Where the demo command is expected to keep demo.sqlite. It has to agree with the folder the
    // cmhost runs use, as the demo tests read and plant files there directly.
    QString sessionFolder() const { return testEnvironment().dataHome() + "/cmhost"; }

private slots:
    // Qt Test calls this once, before the first test. A failure here stops the whole run, since no
    // test could open the database.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_database = m_folder.filePath("team.sqlite");
        cmhost::DatabaseFile::create(m_database.toStdString(), threeContacts());
    }

    // Qt Test calls this before each test function and each data row, so no open database, lookup,
    // view or received command carries over. Quitting has to succeed with no host running too: the
    // state test below ends with its own quit and is followed by this one.
    void init() { QCOMPARE(runCmhost({"quit"}).exitCode, 0); }

    void helpPrintsUsage()
    {
        const auto run = runCmhost({"--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("Usage: cmhost COMMAND"));
        QVERIFY(run.out.contains("lookup all | lookup ID..."));
    }

    // Each message is only a part of the expected error text, so a row can leave out what it does
    // not want to fix, such as the upper limit for --contacts.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << "no command given";
        QTest::newRow("unknown command") << QStringList{"start"} << "unknown command \"start\"";
        QTest::newRow("create without --from") << QStringList{"create", "x.sqlite"}
                                               << "create needs --from DATA.json";
        // The option takes d.json as its value, so no argument is left over to be the FILE.
        QTest::newRow("create without FILE") << QStringList{"create", "--from", "d.json"}
                                             << "create takes one FILE";
        QTest::newRow("--from without value") << QStringList{"create", "x.sqlite", "--from"}
                                              << "--from needs a value";
        QTest::newRow("open without FILE") << QStringList{"open"} << "open takes one FILE";
        QTest::newRow("close with argument") << QStringList{"close", "now"}
                                             << "close takes no arguments";
        QTest::newRow("lookup without IDs") << QStringList{"lookup"} << "lookup takes";
        QTest::newRow("all with IDs") << QStringList{"lookup", "all", "PPPPPP000001"}
                                      << "lookup takes \"all\" alone or contact IDs";
        QTest::newRow("no contacts") << QStringList{"demo", "--contacts", "0"}
                                     << "--contacts takes a whole number from 1 to";
        // Gives the value after an equals sign, where the other rows give it as a separate
        // argument.
        QTest::newRow("sales not a number") << QStringList{"demo", "--sales=many"}
                                            << "not \"many\"";
        // The error quotes "-1", so an argument after --seed is taken as its value even when it
        // starts with a dash. The upper limit is 2 to the power of 64, less 1.
        QTest::newRow("negative seed") << QStringList{"demo", "--seed", "-1"}
                                       << "--seed takes a whole number from 0 to 18446744073709551615, not \"-1\"";
        QTest::newRow("option twice") << QStringList{"demo", "--seed", "1", "--seed", "2"}
                                      << "--seed is given twice";
        QTest::newRow("unknown option") << QStringList{"show", "--yaml"}
                                        << "show has no option \"--yaml\"";
    }

    // Exit code 2 marks a command line that was not understood; a command that was understood but
    // failed gives 1 in the tests below. Standard output must stay empty, with the message and the
    // pointer to --help on standard error.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const auto run = runCmhost(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("cmhost: ") && run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.err.contains("cmhost --help"));
        QVERIFY(run.out.isEmpty());
    }

    // The steps build on each other, each starting from the state the one before left, so they
    // cannot be reordered or split without opening the database again.
    void openLookupCloseAndQuitChangeTheState()
    {
        QCOMPARE(showJson().value("running").toBool(), false);

        QCOMPARE(runCmhost({"open", m_database}).exitCode, 0);
        auto state = showJson();
        QCOMPARE(state.value("running").toBool(), true);
        QCOMPARE(state.value("open").toString(), m_database);
        QCOMPARE(texts(state.value("current_lookup")),
                 (QStringList{"PPPPPP000001", "QQQQQQ000002", "RRRRRR000003"}));

        // The lookup keeps the order of the arguments, here R before P, and not the order of the
        // database.
        auto run = runCmhost({"lookup", "RRRRRR000003", "PPPPPP000001"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString("Current lookup: 2 contacts\n"));
        QCOMPARE(texts(showJson().value("current_lookup")),
                 (QStringList{"RRRRRR000003", "PPPPPP000001"}));

        // One unknown ID refuses the whole command. PPPPPP000001 exists, yet the lookup does not
        // shrink to it: it stays at R and P from the step before.
        run = runCmhost({"lookup", "PPPPPP000001", "ZZZZZZ000009"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("cmhost: ") && run.err.contains("ZZZZZZ000009"),
                 qPrintable(run.err));
        QCOMPARE(texts(showJson().value("current_lookup")),
                 (QStringList{"RRRRRR000003", "PPPPPP000001"}));

        QCOMPARE(runCmhost({"lookup", "all"}).exitCode, 0);
        QCOMPARE(texts(showJson().value("current_lookup")).size(), 3);

        // Closing the database leaves the host running; only quit ends it.
        QCOMPARE(runCmhost({"close"}).exitCode, 0);
        state = showJson();
        QCOMPARE(state.value("running").toBool(), true);
        // A missing key would be undefined and not null in Qt's JSON, so this also checks that
        // "open" is still written when nothing is open.
        QVERIFY(state.value("open").isNull());
        QVERIFY(texts(state.value("current_lookup")).isEmpty());

        QCOMPARE(runCmhost({"quit"}).exitCode, 0);
        QCOMPARE(showJson().value("running").toBool(), false);
        QCOMPARE(runCmhost({"show"}).out, QString("The host is not running.\n"));
    }

    // A failed open must leave the database that was open before in place, and must not create the
    // file it was asked for, as SQLite can do when it opens a path that does not exist.
    void openingAFileThatIsNoDatabaseFails()
    {
        QCOMPARE(runCmhost({"open", m_database}).exitCode, 0);
        const auto run = runCmhost({"open", m_folder.filePath("missing.sqlite")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("cmhost: ") && run.err.contains("missing.sqlite"),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(m_folder.filePath("missing.sqlite")));
        QCOMPARE(showJson().value("open").toString(), m_database);
    }

    // A view made through the host interface, as Orvalen makes it, seen by the user.
    void showsTheNewestViewWithItsSales()
    {
        // The database has to be opened first, as the view's contact IDs are looked up in it when
        // show prints names and sales.
        QCOMPARE(runCmhost({"open", m_database}).exitCode, 0);
        // Connects from the test process to the session the cmhost runs use. What is done here has
        // to reach the host, because the separate show runs below report it.
        cmhost::CmHostConnector connector(cmhost::Session::defaultFolder());
        const auto application = connector.createApplication();
        const auto view = application->Views()->Create("CV", 1);
        // IDs are joined without a separator, 12 characters each: these 24 characters are two
        // contacts, Bob first.
        std::string ids = "QQQQQQ000002PPPPPP000001";
        view->CreateLookup(ids);
        view->SetActiveTab("Sales/Opportunities");
        application->Command(701);

        const auto json = showJson();
        const auto views = json.value("views").toArray();
        // Exactly one view, because init() ended the earlier host and the count starts again with
        // a new one.
        QCOMPARE(views.size(), 1);
        QCOMPARE(views[0].toObject().value("type").toString(), QString("CV"));
        QCOMPARE(views[0].toObject().value("active_tab").toString(),
                 QString("Sales/Opportunities"));
        QCOMPARE(texts(views[0].toObject().value("contacts")),
                 (QStringList{"QQQQQQ000002", "PPPPPP000001"}));
        QCOMPARE(json.value("commands").toArray(), QJsonArray{701});

        const auto run = runCmhost({"show"});
        QCOMPARE(run.exitCode, 0);
        // The view's lookup has also become the current lookup: 2 contacts, where opening the
        // database gave 3. Contacts are printed in lookup order, so Bob comes before Ann, and
        // columns are padded to the widest entry. The whole text is compared, so a change of
        // spacing in show has to be made here as well.
        QCOMPARE(run.out, QString("The host is running.\n"
                                  "Open database: %1\n"
                                  "Current lookup: 2 contacts\n"
                                  "Commands received: 701\n"
                                  "Newest contact view (1 view since the host started): active "
                                  "tab \"Sales/Opportunities\", 2 contacts\n"
                                  "  QQQQQQ000002  Bob Stone\n"
                                  "      Product  Stage      Amount  Close date\n"
                                  "      Widget   Proposal  1200.50  2025-03-14\n"
                                  "  PPPPPP000001  Ann Lee, Acme\n"
                                  "      no sales/opportunities\n")
                              .arg(m_database));
    }

    // The same arguments must reuse the file and a changed seed must rebuild it. The first run is
    // expected to build, so no sample with these arguments may be left in the session folder by an
    // earlier test.
    void demoBuildsItsSampleOnceAndRebuildsOnChange()
    {
        const QStringList arguments{"demo", "--contacts", "20", "--sales", "60", "--seed", "7"};
        const QString demo = sessionFolder() + "/demo.sqlite";
        auto run = runCmhost(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Built the sample database " + demo), qPrintable(run.out));
        // Read into memory now, since the run with seed 8 replaces the file and the two contents
        // are compared afterwards.
        const auto built = cmhost::DatabaseFile::read(demo.toStdString());
        QCOMPARE(built.contacts.size(), std::size_t(20));
        QCOMPARE(built.sales.size(), std::size_t(60));
        // The demo command also opens the sample, with all 20 contacts as the current lookup.
        auto state = showJson();
        QCOMPARE(state.value("open").toString(), demo);
        QCOMPARE(texts(state.value("current_lookup")).size(), 20);

        run = runCmhost(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("The sample database " + demo + " is up to date"),
                 qPrintable(run.out));

        run = runCmhost({"demo", "--contacts", "20", "--sales", "60", "--seed", "8"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Built the sample database"), qPrintable(run.out));
        const auto rebuilt = cmhost::DatabaseFile::read(demo.toStdString());
        QCOMPARE(rebuilt.sales.size(), std::size_t(60));
        // Both lists are known to hold 60 sales by now, so one index fits both. A single sale that
        // went to another contact is enough to show that the seed was used.
        bool differs = false;
        for (std::size_t i = 0; i < rebuilt.sales.size(); ++i)
            differs = differs || rebuilt.sales[i].contact != built.sales[i].contact;
        QVERIFY(differs);
        // The seed is stored in the database itself as text, so the file tells which arguments it
        // was built from.
        QCOMPARE(cmhost::DatabaseFile::readProperties(demo.toStdString()).at("sample.seed"),
                 std::string("8"));
        // The question mark needs at least one more character, so demo.sqlite itself does not
        // match but a name such as demo.sqlite-journal does. Hidden files are included so that a
        // temporary file with this prefix cannot go unnoticed.
        const QStringList leftovers =
            QDir(sessionFolder()).entryList({"demo.sqlite?*"}, QDir::Files | QDir::Hidden);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(", ")));
    }

    // A file that is no sample database is the demo's to replace; one it cannot open is not.
    void demoReplacesOnlyWhatIsNoDatabase()
    {
        const QString demo = sessionFolder() + "/demo.sqlite";
        QVERIFY(QDir().mkpath(sessionFolder()));
        // The result is ignored because the file exists only if an earlier test ran the demo.
        QFile::remove(demo);
        QFile junk(demo);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a database, just some text that is long enough to have a header");
        junk.close();
        auto run = runCmhost({"demo", "--contacts", "5", "--sales", "9"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(cmhost::DatabaseFile::read(demo.toStdString()).sales.size(), std::size_t(9));

        QVERIFY(QFile::remove(demo));
        // A folder in the file's place cannot be opened as a database or replaced by one, so the
        // command has to fail and leave it there.
        QVERIFY(QDir().mkdir(demo));
        run = runCmhost({"demo", "--contacts", "5", "--sales", "9"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(QFileInfo(demo).isDir());
        // Removing succeeds only for an empty folder, so this also shows that nothing was put into
        // it, and it frees the path for later runs of the demo.
        QVERIFY(QDir().rmdir(demo));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so moc's output has
// to be included after it.
ORVALEN_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
