#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "conditions/ContactsMeetingConditions.h"
#include "host/RecordingHost.h"
#include "host/Utf8Path.h"

#include "ConditionFixtures.h"
#include "RecordingMonitor.h"
#include "QtSampleContent.h"
#include "TestHost.h"
#include "TestMain.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>

using conditions::ConditionSet;
using conditions::IdString;
using host::CallLog;
using namespace sample;

namespace {

// Records 0 to 3 in table order.
host::DatabaseContent runContent()
{
    host::DatabaseContent content = contentWith({P, Q, R});
    content.sales = {sale("SALE00000001", P).product("Widget").amount(100).close(2024, 3, 1, 0, 30),
                     sale("SALE00000002", Q).product("Gadget").amount(5).close(2024, 3, 1, 23, 30),
                     sale("SALE00000003", P).product("Gadget").close(2024, 2, 29, 23, 59, 59),
                     sale("SALE00000004", R).close(2024, 3, 2)};
    return content;
}
constexpr int Records = 4;

// The calls of one scan of the sales table: MoveFirst; for each record isEOF, the Data reads that
// `reads` gives for it, and MoveNext; isEOF once more at the end.
CallLog scan(const std::function<std::vector<int>(int record)>& reads)
{
    CallLog calls{"Table.MoveFirst()"};
    for (int record = 0; record < Records; ++record) {
        calls.push_back("Table.isEOF()");
        for (const int field : reads(record))
            calls.push_back("Table.Data(" + std::to_string(field) + ")");
        calls.push_back("Table.MoveNext()");
    }
    calls.push_back("Table.isEOF()");
    return calls;
}

// A scan that reads `tested` of every record, and `collected` as well of the records in `matching`.
CallLog matchScan(int tested, int collected, std::set<int> matching)
{
    return scan([=](int record) {
        return matching.count(record) ? std::vector<int>{tested, collected}
                                      : std::vector<int>{tested};
    });
}

CallLog joined(std::initializer_list<CallLog> scans)
{
    CallLog calls;
    for (const auto& part : scans)
        calls.insert(calls.end(), part.begin(), part.end());
    return calls;
}

// The sales table of a stand-in host with runContent(), reached through the recording host,
// its log empty.
struct RecordedSales {
    RecordedSales() : host(runContent()), recording(host.connector())
    {
        database = recording.createDatabase();
        database->OpenEx("");
        sales = database->sales();
        recording.clear();
    }

    TestHost host;
    host::RecordingHost recording;
    std::shared_ptr<host::Database> database;
    std::shared_ptr<host::Table> sales;
};

} // namespace

class TestConditionRunCalls : public QObject {
    Q_OBJECT

private slots:
    // The scans each kind of run makes, and no more: the contacts' scan reads a record's contact
    // only when the record was selected.
    void oneRunOfEachKind_data()
    {
        QTest::addColumn<ConditionSet>("conditions");
        QTest::addColumn<CallLog>("calls");
        QTest::addColumn<Ids>("contacts");

        const int id = 1, contact = 25, product = 200, amount = 34, close = 31;
        QTest::newRow("one item") << productsCondition(
            {"Widget"}) << joined({matchScan(product, id, {0}), matchScan(id, contact, {0})})
                                  << Ids{P};
        QTest::newRow("any item") << productsCondition({"Gadget", "<<Empty>>"})
                                  << joined({matchScan(product, id, {1, 2, 3}),
                                             matchScan(id, contact, {1, 2, 3})})
                                  << Ids{Q, P, R};
        QTest::newRow("all items")
            << productsCondition({"Widget", "Gadget"}, false)
            << joined({matchScan(product, contact, {0}), matchScan(product, contact, {1, 2}),
                       matchScan(product, id, {0}), matchScan(product, id, {1, 2}), scan([](int) {
                           return std::vector<int>{1, 25};
                       }),
                       matchScan(id, contact, {0, 2})})
            << Ids{P};
        QTest::newRow("all items, an item without records")
            << productsCondition({"Widget", "Gizmo", "Gadget"}, false)
            << joined({matchScan(product, contact, {0}), matchScan(product, contact, {}),
                       matchScan(product, contact, {1, 2}), matchScan(id, contact, {})})
            << Ids{};

        ConditionSet date;
        date.strCondField[0] = "Forecasted Close Dates";
        date.datCondFrom[0] = date.datCondTo[0] = host::makeDateTime(2024, 3, 1);
        QTest::newRow("date") << date
                              << joined(
                                     {matchScan(close, id, {0, 1}), matchScan(id, contact, {0, 1})})
                              << Ids{P, Q};

        ConditionSet numeric;
        numeric.strCondField[0] = "Amounts";
        QTest::newRow("numeric") << numeric
                                 << joined({matchScan(amount, id, {0, 1}),
                                            matchScan(id, contact, {0, 1})})
                                 << Ids{P, Q};

        ConditionSet two = productsCondition({"Gadget"});
        two.intApplySecond = 1;
        two.strCondField[1] = "Amounts";
        two.strCondMax[1] = "10";
        QTest::newRow("two conditions")
            << two
            << joined({matchScan(product, id, {1, 2}), matchScan(amount, id, {1}),
                       matchScan(id, contact, {1})})
            << Ids{Q};

        ConditionSet unknown = productsCondition({"Widget"});
        unknown.strCondField[0] = "Product";
        QTest::newRow("an unknown field: the contacts' scan alone")
            << unknown << matchScan(id, contact, {}) << Ids{};
    }

    void oneRunOfEachKind()
    {
        QFETCH(ConditionSet, conditions);
        QFETCH(CallLog, calls);
        QFETCH(Ids, contacts);

        RecordedSales run;
        QCOMPARE(conditions::contactsMeetingConditions(conditions, *run.sales).ids(), contacts);
        QCOMPARE(run.recording.calls(), calls);
    }

    // The host sees nothing after the record at which the stop was asked for.
    void aStopRequestEndsTheRunWithoutAnotherCall()
    {
        RecordedSales run;
        RecordingMonitor monitor;
        monitor.stopAtRecord(Records + 2);
        ConditionSet conditions = productsCondition({"Widget"});
        QVERIFY_THROWS_EXCEPTION(
            conditions::RunStopped,
            conditions::contactsMeetingConditions(conditions, *run.sales, monitor));
        CallLog expected = matchScan(200, 1, {0});
        const CallLog secondScan = matchScan(1, 25, {0});
        // MoveFirst, then two records of the second scan, without the MoveNext after the second.
        expected.insert(expected.end(), secondScan.begin(), secondScan.begin() + 1 + 4 + 2);
        QCOMPARE(run.recording.calls(), expected);
        QVERIFY(run.host.state().views.empty());
    }

    // The other two walks of a run report to the monitor as well, and stop when asked.
    void theContactWalksReportTheirPasses()
    {
        TestHost host(runContent());
        host.setLookup({R, Q});
        host.application()->SaveCurrentLookup(host::utf8FromPath(host.lookupFile()));
        const auto database = host.openDatabase();

        RecordingMonitor monitor;
        IdString found = conditions::collectContactsWithSales(*database->sales(), monitor);
        QCOMPARE(found.ids(), (Ids{P, Q, R}));
        const auto contacts = database->Contact();
        const std::string lookupFile = host::utf8FromPath(host.lookupFile());
        found = conditions::CombineWithCurrentLookup(found, conditions::LookupMode::Add, *contacts,
                                                     lookupFile, monitor);
        QCOMPARE(monitor.passes(),
                 (std::vector<std::string>{"Reading sales/opportunity records",
                                           "Reading the current lookup"}));
        QCOMPARE(monitor.recordsPerPass(), (std::vector<std::size_t>{Records, 2}));

        RecordingMonitor stopping;
        stopping.stopAtRecord(1);
        QVERIFY_THROWS_EXCEPTION(
            conditions::RunStopped,
            conditions::CombineWithCurrentLookup(found, conditions::LookupMode::Narrow, *contacts,
                                                 lookupFile, stopping));
        RecordingMonitor stoppingRemove;
        stoppingRemove.stopAtRecord(1);
        QVERIFY_THROWS_EXCEPTION(
            conditions::RunStopped,
            conditions::CombineWithCurrentLookup(found, conditions::LookupMode::Remove, *contacts,
                                                 lookupFile, stoppingRemove));
        QVERIFY_THROWS_EXCEPTION(
            conditions::RunStopped,
            conditions::collectContactsWithSales(*database->sales(), stopping));
    }

    // A close date is the calendar day the host shows, whatever the zone and the locale of the
    // user: nothing converts it.
    void datesAreLocalCalendarDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("locale");
        QTest::newRow("far west of UTC") << QByteArray("WEST+12") << "en_US";
        QTest::newRow("far east of UTC") << QByteArray("EAST-14") << "en_US";
        QTest::newRow("a day-first locale") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << "de_DE";
        QTest::newRow("day-first, far west") << QByteArray("WEST+11") << "en_GB";
    }

    void datesAreLocalCalendarDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, locale);
        const QByteArray oldZone = qgetenv("TZ");
        const QLocale oldLocale;
        qputenv("TZ", zone);
        tzset();
        qputenv("LC_ALL", (locale + ".UTF-8").toUtf8());
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] {
            qputenv("TZ", oldZone);
            tzset();
            qunsetenv("LC_ALL");
            QLocale::setDefault(oldLocale);
        });

        TestHost host(runContent());
        const auto database = host.openDatabase();
        ConditionSet date;
        date.strCondField[0] = "Forecasted Close Dates";
        date.datCondFrom[0] = host::makeDateTime(2024, 3, 1, 23, 59);
        date.datCondTo[0] = host::makeDateTime(2024, 3, 1, 0, 1);
        QCOMPARE(conditions::contactsMeetingConditions(date, *database->sales()).ids(),
                 (Ids{P, Q}));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionRunCalls)
#include "tst_ConditionRunCalls.moc"
