/*
 * Runs the built cmhost program as a process of its own and checks its exit code, output and error
 * text when files, disks or stored values are bad. Before each test, init() stops the host and
 * makes a fresh folder with a sound database, which most tests open, then damage or cut off from
 * writing before they run the program again. The state of the host outlives each run, so one
 * command sees what an earlier one opened, and showJson() reads it back. One test also writes that
 * state directly through cmhost::Session.
 */
#include "CmhostProcess.h"
#include "MountedFolder.h"
#include "QtSampleContent.h"
#include "TestFiles.h"
#include "TestFolder.h"
#include "TestMain.h"

#include "host/cmhost/Session.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>

namespace fs = std::filesystem;

namespace {

QString text(const fs::path& path)
{
    // UTF-16 is QString's own encoding, so a name outside ASCII does not pass through the locale's
    // encoding.
    return QString::fromStdU16String(path.u16string());
}

// A failed run only warns here. Output that is no JSON object gives an empty object, in which
// value() finds undefined, so it is the caller's comparison that has to fail.
QJsonObject showJson()
{
    const auto run = runCmhost({"show", "--json"});
    if (run.exitCode != 0)
        qWarning("show --json failed: %s", qPrintable(run.err));
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// Returns void because QVERIFY2 leaves the function with a bare return. The path must be free,
// since mkfifo fails on an existing name.
void makeFifo(const fs::path& path)
{
    QVERIFY2(::mkfifo(path.c_str(), 0600) == 0, path.c_str());
}

} // namespace

// The command line given what a careless user or a damaged disk gives it: every case ends in the
// right result or one clear message, at once, with nothing lost.
class TestCommandFailures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> m_folder;
    // Lies inside m_folder, so it is good only until the next init() replaces that folder.
    fs::path m_database;

private slots:
    void init()
    {
        // The host would otherwise carry an open database or a lookup from one test into the next.
        // Quit has to succeed with nothing opened yet, too, as before the first test.
        QCOMPARE(runCmhost({"quit"}).exitCode, 0);
        m_folder = std::make_unique<TestFolder>();
        m_database = makeDatabase(*m_folder / "team.sqlite");
    }

    void anOutputThatCannotBeWrittenIsAFailure_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("show") << QStringList{"show"};
        QTest::newRow("show --json") << QStringList{"show", "--json"};
        QTest::newRow("lookup") << QStringList{"lookup", "all"};
        QTest::newRow("close") << QStringList{"close"};
    }

    void anOutputThatCannotBeWrittenIsAFailure()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(runCmhost({"open", text(m_database)}).exitCode, 0);
        // Linux lets /dev/full be opened but fails writes to it with "no space left", so the error
        // appears only once the output is really written out.
        const auto run = runCmhost(arguments, "/dev/full");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QString("cmhost: cannot write the output: No space left on device\n"));
    }

    // "link/../team.sqlite" is the file beside the link's target, as for every other program.
    void openResolvesThePathThroughTheFileSystem()
    {
        fs::create_directories(*m_folder / "real" / "inner");
        // The relative target counts from the link's own folder, so "link/.." is "real".
        // Shortening the text alone would give the team.sqlite that init() made, which exists and
        // would open without complaint; only the path comparisons below tell the two apart.
        fs::create_directory_symlink(fs::path("real") / "inner", *m_folder / "link");
        const fs::path meant = makeDatabase(*m_folder / "real" / "team.sqlite");
        const auto run = runCmhost({"open", "link/../team.sqlite"}, {}, text(m_folder->path()));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "The host is running with " + text(fs::canonical(meant)) + " open.\n");
        QCOMPARE(showJson().value("open").toString(), text(fs::canonical(meant)));
    }

    void openRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("name"); // in the test's folder, or an absolute path
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        // Reading this device never reaches an end, and opening a FIFO to read waits for a writer,
        // so both have to be refused by their type before any reading.
        QTest::newRow("device") << "/dev/zero";
    }

    void openRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, name);
        makeFifo(*m_folder / "fifo");
        fs::create_directory(*m_folder / "folder");
        const fs::path path = *m_folder / name.toStdString();
        const auto run = runCmhost({"open", text(path)});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "cmhost: Cannot open the database (" + text(path)
                              + "): not a regular file\n");
        // init() stopped the host, so this shows that a refused open does not start it.
        QCOMPARE(showJson().value("running").toBool(), false);
    }

    void showReportsTheHostBesideABrokenDatabase_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "unable to open database file";
        QTest::newRow("damaged") << "damaged" << "the file is not an SQLite database";
        QTest::newRow("replaced by a FIFO") << "fifo" << "not a regular file";
    }

    void showReportsTheHostBesideABrokenDatabase()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QCOMPARE(runCmhost({"open", text(m_database)}).exitCode, 0);
        // The database has to be sound when opened and break afterwards. Removing it also frees
        // the name for the FIFO; the "missing" row stops here and takes neither branch.
        fs::remove(m_database);
        if (damage == "damaged")
            writeFile(m_database, std::string(4096, 'x'));
        else if (damage == "fifo")
            makeFifo(m_database);

        const auto run = runCmhost({"show"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n');
        QCOMPARE(lines.mid(0, 2), (QStringList{"The host is running.",
                                              "Open database: " + text(m_database)}));
        QVERIFY2(lines.value(2).startsWith("The open database cannot be read: ")
                     && lines.value(2).contains(reason),
                 qPrintable(run.out));
        const auto json = showJson();
        QCOMPARE(json.value("running").toBool(), true);
        QCOMPARE(json.value("open").toString(), text(m_database));
        QVERIFY2(json.value("open_error").toString().contains(reason),
                 qPrintable(json.value("open_error").toString()));

        // Closing must work although the file is unreadable. Afterwards "open" must be present and
        // null, as isNull() is false for an absent key, while "open_error" must be absent
        // altogether.
        QCOMPARE(runCmhost({"close"}).exitCode, 0);
        QVERIFY(showJson().value("open").isNull());
        QVERIFY(!showJson().contains("open_error"));
    }

    void showWorksWhereNothingCanBeWritten_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::newRow("a full disk") << "full";
        QTest::newRow("a read-only session folder") << "read-only";
    }

    // Showing the host's state writes nothing, so it shows the same where nothing can be written.
    void showWorksWhereNothingCanBeWritten()
    {
        QFETCH(QString, disk);
        // Set up before the state is written, so that the state lands in the prepared folder. A
        // machine that cannot provide such a folder skips the test, here or after
        // makeUnwritable().
        UnwritableFolder unwritable(text(cmhost::Session::defaultFolder()), disk);
        if (!unwritable.problem().isEmpty())
            QSKIP(qPrintable(unwritable.problem()));
        QCOMPARE(runCmhost({"open", text(m_database)}).exitCode, 0);
        QCOMPARE(runCmhost({"lookup", "AAAAAA000002", "ZZZZZZ000001"}).exitCode, 0);
        const auto before = runCmhost({"show"});
        const auto beforeJson = runCmhost({"show", "--json"});
        unwritable.makeUnwritable();
        if (!unwritable.problem().isEmpty())
            QSKIP(qPrintable(unwritable.problem()));

        const auto after = runCmhost({"show"});
        const auto afterJson = runCmhost({"show", "--json"});

        QCOMPARE(after.err, QString());
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(after.out, before.out);
        QCOMPARE(afterJson.exitCode, 0);
        QCOMPARE(afterJson.out, beforeJson.out);
        // Equal outputs could both lack the lookup; this ties them to the two contacts set above.
        QVERIFY(after.out.contains("Current lookup: 2 contacts"));
    }

    // Values that a file made elsewhere can hold and no column can show as they are.
    void showMarksWhatItCannotShow()
    {
        host::DatabaseContent content;
        content.contacts = {sample::contact("PPPPPP000001", "Ann\nLee", "Acme\tInc\x1b")};
        content.sales = {sample::sale("S00000000001", "PPPPPP000001")
                             .product("Widget\r")
                             .amount(std::numeric_limits<double>::max())
                             .close(2024, 2, 29),
                         sample::sale("S00000000002", "PPPPPP000001").amount(-1e300),
                         sample::sale("S00000000003", "PPPPPP000001").amount(999999999999999.5)};
        const fs::path database = makeDatabase(*m_folder / "odd.sqlite", content);
        // These are the largest and smallest integers SQLite stores, set by SQL because close()
        // takes a year, month and day. The first replaces the date given above.
        runSql(database, "UPDATE sales SET close = 9223372036854775807 WHERE id = 'S00000000001';"
                         "UPDATE sales SET close = -9223372036854775808 WHERE id = 'S00000000002'");
        QCOMPARE(runCmhost({"open", text(database)}).exitCode, 0);
        cmhost::Session session;
        const auto view = session.createView("CV");
        session.setViewContacts(view, {"PPPPPP000001"});
        session.setActiveTab(view, "Sales/Opportunities");

        const auto run = runCmhost({"show"});
        QCOMPARE(run.exitCode, 0);
        // Control characters appear as escapes, so they cannot break the columns or reach the
        // terminal, and an absent value appears as a dash. The last amount still fits: doubles of
        // that size lie 0.125 apart, so its .5 is exact and prints as .50.
        QVERIFY2(run.out.endsWith("  PPPPPP000001  Ann\\nLee, Acme\\tInc\\x1B\n"
                                  "      Product   Stage              Amount  Close date\n"
                                  "      Widget\\r  -            out of range  out of range\n"
                                  "      -         -            out of range  out of range\n"
                                  "      -         -      999999999999999.50  -\n"),
                 qPrintable(run.out));
    }

    // Any name the file system takes for the new database works, however long.
    void createTakesTheLongestFileName()
    {
        // 248 characters and the 7 of ".sqlite" make 255, the usual limit for a file name on
        // Linux. A helper file named by adding a suffix to this name would not fit.
        const std::string name = std::string(248, 'd') + ".sqlite";
        writeFile(*m_folder / "data.json",
                  R"({"contacts": [{"id": "C00000000001", "name": "Ann Lee"}]})");
        const auto run = runCmhost({"create", text(*m_folder / name), "--from",
                                    text(*m_folder / "data.json")});
        QCOMPARE(run.exitCode, 0);
        // The full listing also shows that create leaves no helper file behind; team.sqlite comes
        // from init().
        QCOMPARE(fileNames(m_folder->path()),
                 (std::vector<std::string>{"data.json", name, "team.sqlite"}));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestCommandFailures)
#include "tst_CommandFailures.moc"
