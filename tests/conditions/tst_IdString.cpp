#include "conditions/IdString.h"
#include "host/Fault.h"

#include "TestMain.h"

using conditions::IdString;

class TestIdString : public QObject {
    Q_OBJECT

private slots:
    void keepsFirstOccurrenceOrder()
    {
        IdString ids;
        QVERIFY(ids.add("PPPPPP000001"));
        QVERIFY(ids.add("QQQQQQ000002"));
        QVERIFY(!ids.add("PPPPPP000001"));
        QVERIFY(ids.add("RRRRRR000003"));
        QCOMPARE(ids.text(), std::string("PPPPPP000001QQQQQQ000002RRRRRR000003"));
        QCOMPARE(ids.count(), std::size_t(3));
    }

    void emptyIdChangesNothing()
    {
        IdString ids;
        QVERIFY(!ids.add(""));
        QVERIFY(ids.empty());
        QCOMPARE(ids.text(), std::string());
    }

    // "BBBBBBCCCCCC" is spelled across the joint of two IDs, but is not one of them.
    void idStraddlingTwoOthersIsNotAMember()
    {
        IdString ids;
        ids.add("AAAAAABBBBBB");
        ids.add("CCCCCCDDDDDD");
        QVERIFY(ids.text().find("BBBBBBCCCCCC") != std::string::npos);
        QVERIFY(!ids.contains("BBBBBBCCCCCC"));
        QVERIFY(ids.add("BBBBBBCCCCCC"));
        QVERIFY(ids.contains("BBBBBBCCCCCC"));
        QCOMPARE(ids.count(), std::size_t(3));
    }

    void membershipIsCaseSensitiveAndWhole()
    {
        IdString ids;
        ids.add("abcdef000001");
        QVERIFY(ids.contains("abcdef000001"));
        QVERIFY(!ids.contains("ABCDEF000001"));
        QVERIFY(!ids.contains("abcdef"));
        QVERIFY(!ids.contains(""));
    }

    void idOfAnotherLengthIsAFault_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("shorter") << "PPPPPP00001";
        QTest::newRow("longer") << "PPPPPP0000011";
    }

    void idOfAnotherLengthIsAFault()
    {
        QFETCH(QString, id);
        IdString ids;
        ids.add("QQQQQQ000002");
        try {
            ids.add(id.toStdString());
            QFAIL("no fault");
        } catch (const host::Fault& fault) {
            QCOMPARE(fault.number(), host::Fault::HostCallFailed);
        }
        QCOMPARE(ids.text(), std::string("QQQQQQ000002"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestIdString)
#include "tst_IdString.moc"
