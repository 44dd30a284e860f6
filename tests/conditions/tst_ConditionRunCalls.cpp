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
    // Each kind of run reads the sales table once, each record's fields at most once, and a
    // record's contact only where the record counts.
    void oneRunOfEachKind_data()
    {
        QTest::addColumn<ConditionSet>("conditions");
        QTest::addColumn<CallLog>("calls");
        QTest::addColumn<Ids>("contacts");

        const int contact = 25, product = 200, amount = 34, close = 31;
        QTest::newRow("one item") << productsCondition({"Widget"})
                                  << matchScan(product, contact, {0}) << Ids{P};
        QTest::newRow("any item") << productsCondition({"Gadget", "<<Empty>>"})
                                  << matchScan(product, contact, {1, 2, 3}) << Ids{Q, P, R};
        // The contact of every record with one of the items, for the contacts that have them all.
        QTest::newRow("all items") << productsCondition({"Widget", "Gadget"}, false)
                                   << matchScan(product, contact, {0, 1, 2}) << Ids{P};
        QTest::newRow("all items, an item without records")
            << productsCondition({"Widget", "Gizmo", "Gadget"}, false)
            << matchScan(product, contact, {0, 1, 2}) << Ids{};

        ConditionSet date;
        date.strCondField[0] = "Forecasted Close Dates";
        date.datCondFrom[0] = date.datCondTo[0] = host::makeDateTime(2024, 3, 1);
        QTest::newRow("date") << date << matchScan(close, contact, {0, 1}) << Ids{P, Q};

        ConditionSet numeric;
        numeric.strCondField[0] = "Amounts";
        QTest::newRow("numeric") << numeric << matchScan(amount, contact, {0, 1}) << Ids{P, Q};

        // The second field only where the first passes, the contact only where both do.
        ConditionSet two = productsCondition({"Gadget"});
        two.intApplySecond = 1;
        two.strCondField[1] = "Amounts";
        two.strCondMax[1] = "10";
        QTest::newRow("two conditions") << two << scan([=](int record) {
            const std::vector<std::vector<int>> reads{
                {product}, {product, amount, contact}, {product, amount}, {product}};
            return reads[std::size_t(record)];
        }) << Ids{Q};

        // Either slot with a field of the same name: the field is read once a record.
        ConditionSet sameField = productsCondition({"Gadget", "Widget"}, true);
        sameField.intApplySecond = 1;
        sameField.strCondField[1] = "Products";
        sameField.strCondItems[1] = {"Gadget"};
        QTest::newRow("two conditions on one field")
            << sameField << matchScan(product, contact, {1, 2}) << Ids{Q, P};

        ConditionSet unknown = productsCondition({"Widget"});
        unknown.strCondField[0] = "Product";
        QTest::newRow("an unknown field: no scan") << unknown << CallLog{} << Ids{};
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
        monitor.stopAtRecord(2);
        ConditionSet conditions = productsCondition({"Widget"});
        QVERIFY_THROWS_EXCEPTION(
            conditions::RunStopped,
            conditions::contactsMeetingConditions(conditions, *run.sales, monitor));
        const CallLog scan = matchScan(200, 25, {0});
        // MoveFirst, then two records, without the MoveNext after the second.
        QCOMPARE(run.recording.calls(), CallLog(scan.begin(), scan.begin() + 1 + 4 + 2));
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
