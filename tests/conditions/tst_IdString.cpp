#include "conditions/IdString.h"
#include "host/Fault.h"

#include "TestMain.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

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

    // Enough IDs to grow the index many times over, all alike but for their last characters,
    // each then found again, in the order given, with nothing else found.
    void manySimilarIdsStayDistinct()
    {
        constexpr int Count = 100'000;
        IdString ids;
        std::vector<std::string> added;
        for (int i = 0; i < Count; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "S%011d", i * 7);
            added.push_back(id);
            QVERIFY(ids.add(id));
        }
        QCOMPARE(ids.count(), std::size_t(Count));
        for (const auto& id : added) {
            QVERIFY(ids.contains(id));
            QVERIFY(!ids.add(id));
        }
        for (int i = 0; i < Count; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "S%011d", i * 7 + 1);
            QVERIFY(!ids.contains(id));
        }
        QCOMPARE(ids.ids(), added);
        QCOMPARE(ids.text().size(), Count * IdString::IdLength);
    }

    void walksItsIdsInOrder()
    {
        IdString ids;
        ids.add("QQQQQQ000002");
        ids.add("PPPPPP000001");
        std::vector<std::string> walked;
        for (const std::string_view id : ids)
            walked.emplace_back(id);
        QCOMPARE(walked, (std::vector<std::string>{"QQQQQQ000002", "PPPPPP000001"}));
        QCOMPARE(ids.at(1), std::string_view("PPPPPP000001"));
        QCOMPARE(std::distance(IdString().begin(), IdString().end()), std::ptrdiff_t(0));
    }

    void equalWhenTheSameIdsStandInTheSameOrder()
    {
        IdString a, b, c;
        a.add("PPPPPP000001");
        a.add("QQQQQQ000002");
        b.add("PPPPPP000001");
        b.add("QQQQQQ000002");
        b.add("PPPPPP000001");
        c.add("QQQQQQ000002");
        c.add("PPPPPP000001");
        QVERIFY(a == b);
        QVERIFY(!(a == c));
        IdString copy = a;
        copy.add("RRRRRR000003");
        QVERIFY(copy.contains("RRRRRR000003"));
        QVERIFY(!a.contains("RRRRRR000003"));
        QCOMPARE(a.count(), std::size_t(2));
    }

    void malformedIdIsAFault_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("description");
        QTest::newRow("shorter") << QByteArray("PPPPPP00001")
                                 << "Not a record ID: \"PPPPPP00001\" has 11 characters, not 12";
        QTest::newRow("longer") << QByteArray("PPPPPP0000011")
                                << "Not a record ID: \"PPPPPP0000011\" has 13 characters, not 12";
        // A record's text of any length: the fault's box quotes only the start of it.
        QTest::newRow("a megabyte") << QByteArray(1 << 20, 'C')
                                    << "Not a record ID: \"" + QString(80, 'C')
                                           + "...\" (1048576 characters) has 1048576 characters, "
                                             "not 12";
        // Characters, not bytes: "é" is two bytes.
        QTest::newRow("13 characters in 14 bytes")
            << QByteArray("PPPPPP00000\xC3\xA9" "1")
            << QString::fromUtf8("Not a record ID: \"PPPPPP00000\xC3\xA9" "1\" has 13 characters, not 12");
        // Either would reach a script's output as something else than one ID.
        QTest::newRow("a line break") << QByteArray("PPPPPP\n00001")
                                      << "Not a record ID: \"PPPPPP\\n00001\" holds a control "
                                         "character";
        QTest::newRow("invalid UTF-8") << QByteArray("PPPPPP0000\xFF" "1")
                                       << QString::fromUtf8("Not a record ID: \"PPPPPP0000\xFF" "1\" is not valid UTF-8 text");
    }

    void malformedIdIsAFault()
    {
        QFETCH(QByteArray, id);
        QFETCH(QString, description);
        IdString ids;
        ids.add("QQQQQQ000002");
        try {
            ids.add(id.toStdString());
            QFAIL("no fault");
        } catch (const host::Fault& fault) {
            QCOMPARE(fault.number(), host::Fault::HostCallFailed);
            QCOMPARE(QString::fromUtf8(fault.description()), description);
        }
        QCOMPARE(ids.text(), std::string("QQQQQQ000002"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestIdString)
#include "tst_IdString.moc"
