#include "LookupSamples.h"
#include "OrvalenProcess.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "host/cmhost/Session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

using namespace lookupsample;
using namespace sample;

namespace {

// Gives an empty object when no entry has the number, so the caller's comparison fails on an empty
// kind instead of reading another field.
QJsonObject fieldOf(const QJsonObject& report, int field)
{
    for (const auto& entry : report["fields"].toArray()) {
        if (entry.toObject()["field"].toInt() == field)
            return entry.toObject();
    }
    return {};
}

} // namespace

// `orvalen check-host` against the stand-in host, run as a user runs it: what it reports, that it
// shows no field values unless asked, and that it leaves the host as it was.
class TestCheckHostCommand : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_files;

    // Needs m_files filled, since the database lies in that folder.
    void startTheUsersHost()
    {
        const auto database =
            makeDatabase(m_files->filePath("db.sqlite").toStdU16String(), salesOfFiveContacts());
        cmhost::Session session;
        session.quit(); // a host of its own: no view or command of an earlier test
        session.open(database);
        session.setLookup(currentLookup());
    }

private slots:
    // Qt Test calls this before each test function and data row. The folder comes first because
    // the host is started on a database inside it.
    void init()
    {
        m_files.emplace();
        startTheUsersHost();
    }

    void cleanup() { m_files.reset(); }

    void reportsWhatTheHostHandsOver()
    {
        const auto before = cmhost::Session().state();
        const ProgramRun run = runOrvalen({"check-host"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.outLines();
        // value() gives an empty string for a missing line, so output that is too short fails
        // here, with its text shown, and nothing is read past the end.
        QVERIFY2(lines.value(0).startsWith("Host: the stand-in host cmhost"), qPrintable(run.out));
        QCOMPARE(lines.value(1), QStringLiteral("Database: open"));
        QCOMPARE(lines.value(2),
                 QStringLiteral("Sales/opportunity records read: 5, the whole table"));
        // At 12 calls a record, the figure the JSON test uses, 5 records make 60, and 2 more calls
        // make 62. The time that follows varies, so only the start is compared.
        QVERIFY(lines.value(3).startsWith("Host calls: 62 in "));
        QVERIFY(lines.contains("Field 34, Amounts: 1 empty, 4 number; 4 not empty, 4 of them read "
                               "as numbers; first number read as a number"));
        QVERIFY(lines.contains("Field 31, Forecasted Close Dates: 4 date, 1 empty; 4 not empty, 4 "
                               "of them read as dates; first date read as a date"));
        QCOMPARE(lines.last(), QStringLiteral("Lists: Products 3, Types 2, Competitors 2"));
        // No field value in the report: no ID, no item, no amount.
        for (const char* value : {"QQQQQQ", "S00000", "Widget", "Rival Co", "1200.5", "2024"})
            QVERIFY2(!run.out.contains(value), value);

        // Read only: the host shows what it showed, and nothing was saved for a lookup.
        const auto after = cmhost::Session().state();
        QCOMPARE(after.currentLookup, before.currentLookup);
        QCOMPARE(after.views.size(), before.views.size());
        QCOMPARE(after.commands, before.commands);
        const QString dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Orvalen";
        QVERIFY(!QDir(dataFolder).exists("~currentLU.lku"));
    }

    void showsValuesWhenAsked()
    {
        const ProgramRun run = runOrvalen({"check-host", "--show-values"});
        QCOMPARE(run.exitCode, 0);
        // Without the option this line ends in "first date read as a date"; here the value itself
        // and what it was read as take that place.
        QVERIFY2(run.outLines().contains("Field 31, Forecasted Close Dates: 4 date, 1 empty; 4 not "
                                         "empty, 4 of them read as dates; first date "
                                         "\"2024-02-29 23:30:00\" read as 2024-02-29 23:30:00"),
                 qPrintable(run.out));
        QVERIFY(run.out.contains("first text \"Widget\""));
    }

    void jsonHoldsTheSameAsOneObject()
    {
        // A limit of 2 is below the table's 5 records, so the report must not claim the whole
        // table.
        const ProgramRun run = runOrvalen({"check-host", "--json", "--records", "2"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QVERIFY(report["database_open"].toBool());
        QCOMPARE(report["records"].toInt(), 2);
        QCOMPARE(report["whole_table"].toBool(), false);
        // One call and 12 for each of the 2 records: 25.
        QCOMPARE(report["host_calls"].toInt(), 1 + 2 * 12);
        QCOMPARE(report["fields"].toArray().size(), 10);
        const QJsonObject probability = fieldOf(report, 30);
        QCOMPARE(probability["kind"].toString(), QStringLiteral("number"));
        QCOMPARE(probability["types"].toObject()["number"].toInt(), 2);
        QCOMPARE(probability["read_as_kind"].toInt(), 2);
        // JSON keeps values back as the text does: "first" is there, but without its value.
        QVERIFY(!probability["first"].toObject().contains("value"));
        QCOMPARE(report["lists"].toObject()["Products"].toInt(), 3);
    }

    void aClosedDatabaseIsReportedAsSuch()
    {
        // close() leaves the host running without a database, which gives status 2 and still a
        // report. With the host gone, as in noHostIsAFault(), the status is 1 and standard output
        // stays empty.
        cmhost::Session().close();
        const ProgramRun text = runOrvalen({"check-host"});
        QCOMPARE(text.exitCode, 2);
        QCOMPARE(text.outLines().value(1), QStringLiteral("Database: none open"));
        QVERIFY(text.err.contains("Please open a database before running Orvalen!"));
        const ProgramRun json = runOrvalen({"check-host", "--json"});
        QCOMPARE(json.exitCode, 2);
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // The default of true makes a missing key fail the check; a plain toBool() would turn it
        // into the expected false.
        QCOMPARE(report["database_open"].toBool(true), false);
        QVERIFY(report["host"].toString().startsWith("the stand-in host cmhost"));
    }

    void noHostIsAFault()
    {
        cmhost::Session().quit();
        const ProgramRun run = runOrvalen({"check-host"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Run-time error '429':"), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void badUsageIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no records") << QStringList{"--records", "0"} << "--records takes";
        QTest::newRow("not a number") << QStringList{"--records", "many"} << "--records takes";
        // The sign alone is the problem here: the digit after it would be a usable count.
        QTest::newRow("signed") << QStringList{"--records", "+5"} << "--records takes";
        QTest::newRow("missing number") << QStringList{"--records"} << "--records needs a number";
        QTest::newRow("unknown option") << QStringList{"--all"} << "unknown option '--all'";
    }

    void badUsageIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        const ProgramRun run = runOrvalen(QStringList{"check-host"} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(problem), qPrintable(run.err));
        QVERIFY(run.err.contains("Usage: orvalen check-host"));
        QVERIFY(run.out.isEmpty());
    }

    void helpFitsATerminal()
    {
        const ProgramRun run = runOrvalen({"check-host", "--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("--show-values"));
        // 79 and not 80, because a line that reaches the last column of an 80-column terminal is
        // wrapped.
        for (const QString& line : run.outLines())
            QVERIFY2(line.size() <= 79, qPrintable(line));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestCheckHostCommand)
#include "tst_CheckHostCommand.moc"
