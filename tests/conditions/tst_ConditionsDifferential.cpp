#include "FakeSalesTable.h"

#include "conditions/ContactsMeetingConditions.h"

#include "RandomLookups.h"
#include "ReferenceLookup.h"
#include "TestMain.h"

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
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsDifferential)
#include "tst_ConditionsDifferential.moc"
