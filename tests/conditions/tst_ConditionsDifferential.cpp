#include "MemorySalesTable.h"

#include "conditions/ContactsMeetingConditions.h"

#include "RandomLookups.h"
#include "ReferenceLookup.h"
#include "TestMain.h"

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

            MemorySalesTable table(lookup.sales);
            conditions::ConditionSet resolved = lookup.resolvedConditions();
            const Ids found = conditions::contactsMeetingConditions(resolved, table).ids();
            if (found != expected) {
                qWarning("run %d: %zu contacts found, %zu expected, for\n%s", run, found.size(),
                         expected.size(), lookup.conditionsFile().c_str());
                QFAIL("the engine and the reference disagree");
            }
        }
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsDifferential)
#include "tst_ConditionsDifferential.moc"
