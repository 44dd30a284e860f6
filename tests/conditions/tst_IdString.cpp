#include "conditions/IdString.h"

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

    void fromTextCutsIntoTwelveCharacterIds()
    {
        const IdString ids = IdString::fromText("PPPPPP000001QQQQQQ000002PPPPPP000001");
        QCOMPARE(ids.ids(), (std::vector<std::string>{"PPPPPP000001", "QQQQQQ000002"}));
        QCOMPARE(ids.text(), std::string("PPPPPP000001QQQQQQ000002"));
        QVERIFY(IdString::fromText("").empty());
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestIdString)
#include "tst_IdString.moc"
