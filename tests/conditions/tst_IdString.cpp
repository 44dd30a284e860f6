#include "conditions/IdString.h"
#include "host/Fault.h"

#include "TestMain.h"

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

using conditions::IdString;

namespace {

// "S00000000042" for 42.
std::string idNumbered(int number)
{
    char id[16];
    std::snprintf(id, sizeof id, "S%011d", number);
    return id;
}

} // namespace

class TestIdString : public QObject {
    Q_OBJECT

private slots:
    void keepsFirstOccurrenceOrder()
    {
        IdString ids;
        ids.add("PPPPPP000001");
        ids.add("QQQQQQ000002");
        ids.add("PPPPPP000001");
        ids.add("RRRRRR000003");
        QCOMPARE(ids.text(), std::string("PPPPPP000001QQQQQQ000002RRRRRR000003"));
        QCOMPARE(ids.count(), std::size_t(3));
    }

    void emptyIdChangesNothing()
    {
        IdString ids;
        ids.add("");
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
        ids.add("BBBBBBCCCCCC");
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
            ids.add(id);
        }
        QCOMPARE(ids.count(), std::size_t(Count));
        for (const auto& id : added) {
            QVERIFY(ids.contains(id));
            ids.add(id);
        }
        for (int i = 0; i < Count; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "S%011d", i * 7 + 1);
            QVERIFY(!ids.contains(id));
        }
        QCOMPARE(ids.ids(), added);
        QCOMPARE(ids.text().size(), Count * IdString::IdLength);
    }

    // The IDs are asked for in another order than they were added: ahead, back, twice, and
    // between IDs that are not held.
    void membershipInAnyOrder_data()
    {
        QTest::addColumn<QList<int>>("added");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QList<int>>("found");

        const QList<int> oneToSix{1, 2, 3, 4, 5, 6};
        QTest::newRow("in the order added") << oneToSix << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                            << oneToSix;
        QTest::newRow("backwards") << oneToSix << QList<int>{7, 6, 5, 4, 3, 2, 1, 0}
                                   << QList<int>{6, 5, 4, 3, 2, 1};
        QTest::newRow("ahead and back") << oneToSix << QList<int>{2, 5, 3, 3, 1, 6, 6, 2}
                                        << QList<int>{2, 5, 3, 3, 1, 6, 6, 2};
        QTest::newRow("others between") << oneToSix << QList<int>{1, 10, 2, 11, 12, 3, 0, 4}
                                        << QList<int>{1, 2, 3, 4};
        QTest::newRow("added with repeats")
            << QList<int>{1, 2, 1, 3, 2, 4} << QList<int>{1, 2, 1, 3, 2, 4, 5}
            << QList<int>{1, 2, 1, 3, 2, 4};
        QTest::newRow("the last ID first") << oneToSix << QList<int>{6, 1, 2} << QList<int>{6, 1, 2};
    }

    void membershipInAnyOrder()
    {
        QFETCH(QList<int>, added);
        QFETCH(QList<int>, asked);
        QFETCH(QList<int>, found);
        IdString ids;
        for (const int number : added)
            ids.add(idNumbered(number));
        QList<int> foundNow;
        for (const int number : asked) {
            if (ids.contains(idNumbered(number)))
                foundNow.push_back(number);
        }
        QCOMPARE(foundNow, found);
    }

    // countHeld answers as contains would, question for question, whatever their order and
    // however many: across its batches, with IDs not held, repeated or of the wrong length among
    // them, and before the repeats added last have been dropped.
    void countsHeldAsContainsAnswers()
    {
        std::mt19937 random(3);
        IdString ids;
        for (int step = 0; step < 5'000; ++step)
            ids.add(idNumbered(int(random() % 3'000)));
        for (const std::size_t questions : {0, 1, 31, 32, 33, 1'000, 7'000}) {
            std::vector<std::string> asked;
            for (std::size_t i = 0; i < questions; ++i) {
                const auto number = int(random() % 4'000);
                asked.push_back(number % 97 == 0 ? "short" : idNumbered(number));
            }
            IdString same = ids;
            same.add(idNumbered(int(random() % 3'000))); // a repeat, most likely, not dropped yet
            std::size_t held = 0;
            for (const auto& id : asked)
                held += same.contains(id) ? 1 : 0;
            QCOMPARE(same.countHeld(asked), held);
            // And in the order of adding, the order that a second scan usually asks in.
            QCOMPARE(same.countHeld(same.ids()), same.count());
        }
        QCOMPARE(IdString().countHeld(std::vector<std::string>{idNumbered(1)}), std::size_t(0));
    }

    // Questions between additions: a repeat that is not dropped yet still counts as held, and
    // dropping it moves the IDs after it without losing track of any.
    void questionsBetweenAdditions()
    {
        const std::string a = idNumbered(1), b = idNumbered(2), c = idNumbered(3),
                          d = idNumbered(4);
        IdString ids;
        ids.add(a);
        ids.add(b);
        ids.add(a);
        ids.add(c);
        QVERIFY(ids.contains(a));
        QVERIFY(ids.contains(b));
        QVERIFY(ids.contains(a));
        QVERIFY(!ids.contains(d));
        QVERIFY(ids.contains(c));
        ids.add(d);
        ids.add(b);
        QVERIFY(ids.contains(d));
        QVERIFY(ids.contains(a));
        QCOMPARE(ids.text(), a + b + c + d);
        ids.add(c);
        ids.add(a);
        QCOMPARE(ids.count(), std::size_t(4));
        QVERIFY(ids.contains(b));
        QVERIFY(ids.contains(d));
        QCOMPARE(ids.ids(), (std::vector<std::string>{a, b, c, d}));
    }

    // Additions with many repeats, questions at random and questions that walk the IDs in the
    // order added, all mixed, compared with a plain set and list across many growths of the index.
    void agreesWithAPlainSetAndList()
    {
        std::mt19937 random(7);
        IdString ids;
        std::unordered_set<std::string> held;
        std::vector<std::string> order;
        std::size_t walked = 0;
        for (int step = 0; step < 120'000; ++step) {
            const std::string id = idNumbered(int(random() % 20'000));
            switch (random() % 3) {
            case 0:
                ids.add(id);
                if (held.insert(id).second)
                    order.push_back(id);
                break;
            case 1:
                QCOMPARE(ids.contains(id), held.count(id) == 1);
                break;
            default:
                if (!order.empty())
                    QVERIFY(ids.contains(order[walked++ % order.size()]));
            }
            if (step % 20'000 == 0)
                QCOMPARE(ids.count(), order.size());
        }
        QCOMPARE(ids.ids(), order);
        for (const auto& id : order)
            QVERIFY(ids.contains(id));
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
        // The right number of characters, but not of bytes.
        QTest::newRow("12 characters in 13 bytes")
            << QByteArray("PPPPPP0000\xC3\xA9" "1")
            << QString::fromUtf8("Not a record ID: \"PPPPPP0000\xC3\xA9" "1\" has 12 characters in 13 "
                                 "bytes, not 12 bytes");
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
