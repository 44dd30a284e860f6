/*
 * Checks what the editor's lists and dates are filled with. dropDownListEntries and
 * salesStageEntries walk a cursor of a TestHost database, which two of the tests first move away
 * from its start; defaultCloseDateRange works from a given time alone. Every expected list ends
 * with "<<Empty>>", even when nothing else was found. withStages makes one sale for each stage
 * text.
 */
#include "conditions/FieldLists.h"
#include "host/Fields.h"

#include "TestHost.h"
#include "TestMain.h"

#include <QStringList>

using namespace sample;

namespace {

using Texts = Ids;

// Sales records with these stages, in this order (an empty text: a record without a stage).
host::DatabaseContent withStages(const QStringList& stages)
{
    host::DatabaseContent content = contentWith({P});
    int number = 0;
    for (const auto& stage : stages) {
        // The number is padded with zeros to eight digits, so the first ID is SALE00000001, 12
        // characters long; counting up keeps the IDs distinct.
        const QString id = QStringLiteral("SALE%1").arg(++number, 8, 10, QChar('0'));
        auto record = sale(id.toStdString(), P);
        if (!stage.isEmpty())
            record.stage(stage.toStdString());
        content.sales.push_back(record);
    }
    return content;
}

} // namespace

Q_DECLARE_METATYPE(host::LocalDateTime)

// What choosing a field puts in the editor's list, read from a real stand-in host.
class TestFieldLists : public QObject {
    Q_OBJECT

private slots:
    void dropDownLists_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<Texts>("expected");
        QTest::newRow("products") << int(host::scope::Products)
                                  << Texts{"Widget", "Gadget", "<<Empty>>"};
        QTest::newRow("types") << int(host::scope::Types) << Texts{"New", "<<Empty>>"};
        QTest::newRow("competitors, an empty list") << int(host::scope::Competitors)
                                                    << Texts{"<<Empty>>"};
    }

    void dropDownLists()
    {
        QFETCH(int, scope);
        QFETCH(Texts, expected);
        TestHost host(contentWithShortLists());
        auto database = host.openDatabase();
        auto lists = database->ListTable();
        // The list before stands elsewhere: the scope starts the walk at its first item.
        std::int16_t other = host::scope::Products;
        lists->SetScope(other);
        // In the products row the scope is the one already set, with the cursor on the second
        // item: Widget appears in the result only if the walk goes back to the start.
        lists->MoveNext();
        QCOMPARE(conditions::dropDownListEntries(*lists, static_cast<std::int16_t>(scope)),
                 expected);
    }

    // More items than a 16-bit count holds: every one is read.
    void dropDownListBeyondSixteenBits()
    {
        host::DatabaseContent content = contentWith({P});
        constexpr int Count = 40000;
        for (int i = 0; i < Count; ++i)
            content.products.push_back("Product " + std::to_string(i));
        TestHost host(content);
        auto database = host.openDatabase();
        const Texts entries =
            conditions::dropDownListEntries(*database->ListTable(), host::scope::Products);
        // Index 32767 is the 32768th item, the first that a signed 16-bit count cannot reach. The
        // size is checked first because a failed QCOMPARE returns before the list is indexed; the
        // one extra entry is "<<Empty>>".
        QCOMPARE(entries.size(), std::size_t(Count + 1));
        QCOMPARE(entries[32767], std::string("Product 32767"));
        QCOMPARE(entries[Count - 1], std::string("Product 39999"));
        QCOMPARE(entries.back(), std::string("<<Empty>>"));
    }

    void salesStages_data()
    {
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<Texts>("expected");
        const Texts fixed{"Closed/Won", "Lost", "<<Empty>>"};
        // Takes its list by value, so the fixed entries are appended to a copy: with({"A"}) gives
        // A, Closed/Won, Lost, <<Empty>>.
        const auto with = [&](Texts found) {
            found.insert(found.end(), fixed.begin(), fixed.end());
            return found;
        };
        QTest::newRow("no records") << QStringList{} << with({});
        QTest::newRow("each once, fixed ones not twice, empty by <<Empty>>")
            << QStringList{"Prospect", "Proposal", "Prospect", "Closed/Won", "", "Lost"}
            << with({"Prospect", "Proposal"});
        // Prospect is part of Prospecting, so looking for it in one joined text would wrongly take
        // it as listed.
        QTest::newRow("a shorter stage after a longer one that contains it")
            << QStringList{"Prospecting", "Prospect"} << with({"Prospecting", "Prospect"});
        QTest::newRow("a longer stage after a shorter one")
            << QStringList{"Prospect", "Prospecting"} << with({"Prospect", "Prospecting"});
        // Joined by slashes, the fixed stages read Closed/Won/Lost, which contains each of the
        // first four texts; they still count as new. Only Lost equals a fixed entry and is left
        // out.
        QTest::newRow("parts of the fixed stages")
            << QStringList{"Closed", "Won", "Won/Lost", "/", "Lost"}
            << with({"Closed", "Won", "Won/Lost", "/"});
        QTest::newRow("exact comparison: case and tilde")
            << QStringList{"lost", "Lost", "A~B", "A", "closed/won"}
            << with({"lost", "A~B", "A", "closed/won"});
    }

    void salesStages()
    {
        QFETCH(QStringList, stages);
        QFETCH(Texts, expected);
        TestHost host(withStages(stages));
        auto database = host.openDatabase();
        auto sales = database->sales();
        // The pass starts at the first record wherever the cursor stands, and reads the same
        // list every time.
        while (!sales->isEOF())
            sales->MoveNext();
        QCOMPARE(conditions::salesStageEntries(*sales), expected);
        QCOMPARE(conditions::salesStageEntries(*sales), expected);
    }

    void defaultDateRange_data()
    {
        QTest::addColumn<host::LocalDateTime>("now");
        QTest::addColumn<host::LocalDateTime>("lastDay");
        QTest::newRow("February of a leap year")
            << host::makeDateTime(2024, 2, 10, 14, 5, 9) << host::makeDateTime(2024, 2, 29);
        // A calculation by way of the first day of the next month has to cross into 2025 here.
        QTest::newRow("December")
            << host::makeDateTime(2024, 12, 5, 8) << host::makeDateTime(2024, 12, 31);
        // from keeps the time of now while to is a day alone, so at 23:59:59 on the last day the
        // range ends no later than it starts.
        QTest::newRow("the last day itself, just before midnight")
            << host::makeDateTime(2023, 4, 30, 23, 59, 59) << host::makeDateTime(2023, 4, 30);
    }

    void defaultDateRange()
    {
        QFETCH(host::LocalDateTime, now);
        QFETCH(host::LocalDateTime, lastDay);
        const auto range = conditions::defaultCloseDateRange(now);
        QCOMPARE(host::formatDateTime(range.from), host::formatDateTime(now));
        QCOMPARE(host::formatDateTime(range.to), host::formatDateTime(lastDay));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestFieldLists)
#include "tst_FieldLists.moc"
