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
    void theEngineAgreesWithTheReference_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void theEngineAgreesWithTheReference()
    {
        QFETCH(unsigned, seed);
        RandomLookups lookups(seed);
        for (int run = 0; run < 100; ++run) {
            RandomLookup lookup = lookups.next();
            const Ids expected = ReferenceLookup(lookup.sales).contacts(lookup.conditions);

            FakeSalesTable table(lookup.sales);
            const Ids found =
                conditions::contactsMeetingConditions(lookup.conditions, table).ids();
            if (found != expected) {
                qWarning("run %d: %zu contacts found, %zu expected", run, found.size(),
                         expected.size());
                QFAIL("the engine and the reference disagree");
            }
        }
    }

    // The same, from a host that hands out its records in a new order on every scan after the
    // first: the contacts come in the order of the last scan.
    void theEngineAgreesWhenTheHostReordersEveryScan_data()
    {
        theEngineAgreesWithTheReference_data();
    }

    void theEngineAgreesWhenTheHostReordersEveryScan()
    {
        QFETCH(unsigned, seed);
        RandomLookups lookups(seed);
        std::mt19937 random(seed);
        for (int run = 0; run < 100; ++run) {
            RandomLookup lookup = lookups.next();
            FakeSalesTable table(lookup.sales);
            std::vector<std::vector<std::size_t>> orders(MostScans + 1);
            for (int scan = 2; scan <= MostScans; ++scan) {
                orders[scan].resize(lookup.sales.size());
                std::iota(orders[scan].begin(), orders[scan].end(), std::size_t(0));
                std::shuffle(orders[scan].begin(), orders[scan].end(), random);
                table.reorderFromScan(scan, orders[scan]);
            }
            const Ids found =
                conditions::contactsMeetingConditions(lookup.conditions, table).ids();

            const int lastScan = table.scansStarted();
            QVERIFY(lastScan >= 2 && lastScan <= MostScans);
            std::vector<cmhost::SaleRecord> lastOrder;
            for (const std::size_t place : orders[lastScan])
                lastOrder.push_back(lookup.sales[place]);
            const Ids expected = ReferenceLookup(lastOrder).contacts(lookup.conditions);
            if (found != expected) {
                qWarning("run %d: %zu contacts found, %zu expected", run, found.size(),
                         expected.size());
                QFAIL("the engine and the reference disagree");
            }
        }
    }

private:
    // More scans than a run of two conditions with the most items that RandomLookups draws
    // makes.
    static constexpr int MostScans = 40;
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsDifferential)
#include "tst_ConditionsDifferential.moc"
