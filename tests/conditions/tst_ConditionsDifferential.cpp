#include "FakeSalesTable.h"

#include "conditions/ContactsMeetingConditions.h"

#include "RandomLookups.h"
#include "ReferenceLookup.h"
#include "TestMain.h"

#include <algorithm>
#include <numeric>
#include <random>

class TestConditionsDifferential : public QObject {
    Q_OBJECT

private slots:
    // Each seed on another day: the days counted from today then fall over a leap day, the ends
    // of a quarter and of a year, and a day of no end.
    void theEngineAgreesWithTheReference_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<QDate>("today");
        QTest::addRow("seed 1") << 1u << QDate(2024, 2, 29);
        QTest::addRow("seed 2") << 2u << QDate(2024, 3, 31);
        QTest::addRow("seed 3") << 3u << QDate(2023, 12, 31);
        QTest::addRow("seed 4") << 4u << QDate(2025, 1, 1);
        QTest::addRow("seed 5") << 5u << QDate(2025, 8, 14);
    }

    void theEngineAgreesWithTheReference()
    {
        QFETCH(unsigned, seed);
        QFETCH(QDate, today);
        using namespace std::chrono;
        RandomLookups lookups(seed, local_days{year{today.year()} / today.month() / today.day()});
        for (int run = 0; run < 100; ++run) {
            RandomLookup lookup = lookups.next();
            const Ids expected = ReferenceLookup(lookup).contacts();

            FakeSalesTable table(lookup.sales);
            conditions::ConditionSet resolved = lookup.resolvedConditions();
            const Ids found = conditions::contactsMeetingConditions(resolved, table).ids();
            if (found != expected) {
                qWarning("run %d: %zu contacts found, %zu expected, for\n%s", run, found.size(),
                         expected.size(), lookup.conditionsFile().c_str());
                QFAIL("the engine and the reference disagree");
            }
        }
    }

    // The same, from a host that hands out its records in a new order on every scan: the contacts
    // come in the order of the last scan, and a run makes one at most.
    void theEngineAgreesWhenTheHostReordersEveryScan_data()
    {
        theEngineAgreesWithTheReference_data();
    }

    void theEngineAgreesWhenTheHostReordersEveryScan()
    {
        QFETCH(unsigned, seed);
        QFETCH(QDate, today);
        using namespace std::chrono;
        RandomLookups lookups(seed, local_days{year{today.year()} / today.month() / today.day()});
        std::mt19937 random(seed);
        for (int run = 0; run < 100; ++run) {
            RandomLookup lookup = lookups.next();
            FakeSalesTable table(lookup.sales);
            std::vector<std::vector<std::size_t>> orders(MostScans + 1);
            for (int scan = 1; scan <= MostScans; ++scan) {
                orders[scan].resize(lookup.sales.size());
                std::iota(orders[scan].begin(), orders[scan].end(), std::size_t(0));
                std::shuffle(orders[scan].begin(), orders[scan].end(), random);
                table.reorderFromScan(scan, orders[scan]);
            }
            conditions::ConditionSet resolved = lookup.resolvedConditions();
            const Ids found = conditions::contactsMeetingConditions(resolved, table).ids();

            const int lastScan = table.scansStarted();
            QVERIFY(lastScan <= 1);
            RandomLookup lastOrder = lookup;
            if (lastScan != 0) {
                lastOrder.sales.clear();
                for (const std::size_t place : orders[lastScan])
                    lastOrder.sales.push_back(lookup.sales[place]);
            }
            const Ids expected = ReferenceLookup(lastOrder).contacts();
            if (found != expected) {
                qWarning("run %d: %zu contacts found, %zu expected", run, found.size(),
                         expected.size());
                QFAIL("the engine and the reference disagree");
            }
        }
    }

private:
    // More scans than a run of two conditions with the most items that RandomLookups draws
    // ever made, when each condition took scans of its own.
    static constexpr int MostScans = 40;
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsDifferential)
#include "tst_ConditionsDifferential.moc"
