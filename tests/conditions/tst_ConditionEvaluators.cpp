/*
 * Tests the evaluation of sales conditions on a small in-memory table, from single conditions up
 * to the contacts that meet one or two of them. A FakeSalesTable supplies the records, a
 * TableReader walks over it, and a RecordingMonitor counts passes and records, so the tests pin
 * down the cost of an evaluation as well as its result. Single conditions give sale IDs, which are
 * intersected or turned into contacts; contactsMeetingConditions does the whole run in one pass.
 * The expected lists are compared in order, since the order of the results is part of what is
 * tested.
 */
#include "ConditionFixtures.h"
#include "FakeSalesTable.h"
#include "RecordingMonitor.h"

#include "conditions/ConditionEvaluators.h"
#include "conditions/ContactsMeetingConditions.h"
#include "conditions/SaleIdSets.h"
#include "host/Fields.h"

#include "QtSampleContent.h"
#include "TestMain.h"

#include <cstdio>

using conditions::ConditionSet;
using conditions::IdString;
using conditions::TableReader;
using namespace sample;
namespace f = host::field;

namespace {

using Sales = std::vector<host::SaleRecord>;

// Adds the IDs one after the other, so the order of the list becomes the order of the string,
// which the intersection tests depend on.
IdString idString(const Ids& ids)
{
    IdString result;
    for (const auto& id : ids)
        result.add(id);
    return result;
}

// Contact X has records with A, B and C, contact Y only one with A; Z has B and an empty one.
const std::string X = "XXXXXX000024", Y = "YYYYYY000025", Z = "ZZZZZZ000026";
// Sale 6 has no product at all, which is what the item <<Empty>> matches. X's records are not next
// to each other, so code that expects a contact's records in one block fails here.
Sales productSales()
{
    return {sale(saleId(1), X).product("A"), sale(saleId(2), Y).product("A"),
            sale(saleId(3), X).product("C"), sale(saleId(4), X).product("B"),
            sale(saleId(5), Z).product("B"), sale(saleId(6), Z),
            sale(saleId(7), X).product("A")};
}

} // namespace

// Each _data slot lists the cases for the slot of the same name; every row runs on a table of its
// own, so no cursor or count carries over.
class TestConditionEvaluators : public QObject {
    Q_OBJECT

private slots:
    void listConditions_data()
    {
        QTest::addColumn<Ids>("items");
        QTest::addColumn<bool>("matchAny");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<int>("scans");

        // Without an item nothing can match, so the table is not even read, and the monitor sees
        // no pass.
        QTest::newRow("no item: no scan") << Ids{} << true << Ids{} << 0;
        // With one item, "any" and "all" mean the same; the row uses "all" and still gets both B
        // records, of X and of Z.
        QTest::newRow("one item") << Ids{"B"} << false << saleIds({4, 5}) << 1;
        QTest::newRow("<<Empty>> alone: the empty fields")
            << Ids{"<<Empty>>"} << false << saleIds({6}) << 1;
        QTest::newRow("any item, <<Empty>> first")
            << Ids{"<<Empty>>", "C"} << true << saleIds({3, 6}) << 1;
        QTest::newRow("any item, <<Empty>> later")
            << Ids{"C", "<<Empty>>"} << true << saleIds({3, 6}) << 1;
        // X alone has both items. Its records with either of them count, sales 1, 4 and 7, but its
        // C record, sale 3, does not.
        QTest::newRow("all items: X's A and B records, not C, none of Y's")
            << Ids{"A", "B"} << false << saleIds({1, 4, 7}) << 1;
        QTest::newRow("all items with <<Empty>>: only Z has B and an empty one")
            << Ids{"B", "<<Empty>>"} << false << saleIds({5, 6}) << 1;
        // No record has D, so no contact can have all three items; finding that out still takes
        // one pass, not one for each item.
        QTest::newRow("all items, an item without records")
            << Ids{"A", "D", "B"} << false << Ids{} << 1;
        // C is found just on X's sale 3 and the empty product just on Z's sale 6. Both items
        // occur, but with different contacts.
        QTest::newRow("all items, each with records but no contact with all")
            << Ids{"C", "<<Empty>>"} << false << Ids{} << 1;
    }

    void listConditions()
    {
        QFETCH(Ids, items);
        QFETCH(bool, matchAny);
        QFETCH(Ids, expected);
        QFETCH(int, scans);

        FakeSalesTable table(productSales());
        RecordingMonitor monitor;
        TableReader reader(table, monitor);
        ConditionSet conditions = productsCondition(items, matchAny);
        QCOMPARE(conditions::EvaluateCondition(conditions, 0, reader).ids(), expected);
        // The number of passes must not grow with the number of items.
        QCOMPARE(monitor.passes().size(), std::size_t(scans));
    }

    // Wide counts: far more than 32,767 contacts in the all-items base.
    void allItemsOverManyContacts()
    {
        constexpr int Contacts = 40'000;
        Sales sales;
        Ids expected;
        for (int i = 0; i < Contacts; ++i) {
            char contact[16];
            std::snprintf(contact, sizeof contact, "C%011d", i);
            // Contact i gets an A record numbered 2i + 1 and a second record numbered 2i + 2,
            // which holds B if i is odd and C if it is even. Contact 3, for example, has A on sale
            // 7 and B on sale 8.
            sales.push_back(sale(saleId(2 * i + 1), contact).product("A"));
            sales.push_back(sale(saleId(2 * i + 2), contact).product(i % 2 ? "B" : "C"));
            expected.push_back(saleId(2 * i + 1));
            if (i % 2)
                expected.push_back(saleId(2 * i + 2));
        }
        // The loop above listed the A records of all contacts. An even i gives 2i + 1 = 1, 5, 9
        // and so on, which leave 1 when divided by 4, while an odd i gives 3, 7, 11. The number
        // starts after the four letters of SALE.
        std::erase_if(expected, [&](const std::string& id) {
            const int number = std::stoi(id.substr(4));
            return (number % 4) == 1; // the A record of an even contact, which has C, not B
        });
        FakeSalesTable table(sales);
        TableReader reader(table, conditions::unmonitored());
        const IdString result = conditions::EvalMultiItem({"A", "B"}, f::Product, false, reader);
        // Half of the contacts qualify, 20,000 of them, with two records each, which makes 40,000
        // again.
        QCOMPARE(result.count(), std::size_t(Contacts));
        QCOMPARE(result.ids(), expected);
    }

    void numericConditions_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<QString>("minAfterwards");

        // An empty minimum becomes 0 and so leaves out sale 6 with its -1. Sale 4 has no units and
        // is not taken for a 0, unlike sale 1, which really has 0.
        QTest::newRow("both empty: from 0, no upper bound") << ""
                                                            << "" << saleIds({1, 2, 3, 5}) << "0";
        // 20.01 units on sale 5 are above the maximum of 20, so the values are not rounded before
        // they are compared.
        QTest::newRow("empty minimum") << ""
                                       << "20" << saleIds({1, 2}) << "0";
        QTest::newRow("empty maximum") << "16"
                                       << "" << saleIds({3, 5}) << "16";
        // The limits are read as the numbers 15 and 20, between which only 15.5 lies, but the text
        // with its zeros stays as the user typed it.
        QTest::newRow("leading zeros, fractions") << "0015"
                                                  << "0020" << saleIds({2}) << "0015";
    }

    void numericConditions()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(Ids, expected);
        QFETCH(QString, minAfterwards);

        FakeSalesTable table({sale(saleId(1), X).units(0), sale(saleId(2), X).units(15.5),
                                sale(saleId(3), Y).units(1'500'000'000), sale(saleId(4), Y),
                                sale(saleId(5), Z).units(20.01), sale(saleId(6), Z).units(-1)});
        ConditionSet conditions;
        conditions.strCondField[0] = "Units";
        conditions.strCondMin[0] = min.toStdString();
        conditions.strCondMax[0] = max.toStdString();
        TableReader reader(table, conditions::unmonitored());
        // The condition set is passed without const for a reason: the evaluation writes the
        // default minimum back into it, which the checks below look for.
        QCOMPARE(conditions::EvaluateCondition(conditions, 0, reader).ids(), expected);
        // The default minimum stands in the record afterwards; the maximum stays as it was.
        QCOMPARE(conditions.strCondMin[0], minAfterwards.toStdString());
        QCOMPARE(conditions.strCondMax[0], max.toStdString());
    }

    void dateConditions_data()
    {
        QTest::addColumn<host::LocalDateTime>("from");
        QTest::addColumn<host::LocalDateTime>("to");
        QTest::addColumn<Ids>("expected");

        // The pickers' times of day play no part.
        QTest::newRow("one day") << host::makeDateTime(2024, 3, 1, 18)
                                 << host::makeDateTime(2024, 3, 1, 6) << saleIds({2, 3});
        // An interval that ends on an earlier day is not turned round; it matches nothing.
        QTest::newRow("from after to")
            << host::makeDateTime(2024, 3, 2) << host::makeDateTime(2024, 3, 1) << Ids{};
        // Both ends belong to the interval: sale 1 lies on February 29, sales 2 and 3 on March 1,
        // and sale 5 on March 2 is already outside.
        QTest::newRow("a leap day to the next")
            << host::makeDateTime(2024, 2, 29) << host::makeDateTime(2024, 3, 1)
            << saleIds({1, 2, 3});
    }

    void dateConditions()
    {
        QFETCH(host::LocalDateTime, from);
        QFETCH(host::LocalDateTime, to);
        QFETCH(Ids, expected);

        // Sale 4 has no close date and appears in none of the expected lists.
        FakeSalesTable table({sale(saleId(1), X).close(2024, 2, 29, 12),
                                sale(saleId(2), X).close(2024, 3, 1, 0, 30),
                                sale(saleId(3), Y).close(2024, 3, 1, 23, 30), sale(saleId(4), Y),
                                sale(saleId(5), Z).close(2024, 3, 2)});
        ConditionSet conditions;
        conditions.strCondField[0] = "Forecasted Close Dates";
        conditions.datCondFrom[0] = from;
        conditions.datCondTo[0] = to;
        TableReader reader(table, conditions::unmonitored());
        QCOMPARE(conditions::EvaluateCondition(conditions, 0, reader).ids(), expected);
    }

    void anUnknownFieldNameScansNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("never defined") << "";
        QTest::newRow("letter case") << "products";
        QTest::newRow("another name") << "Product";
    }

    void anUnknownFieldNameScansNothing()
    {
        QFETCH(QString, field);
        FakeSalesTable table(productSales());
        // The cursor starts at the end so that a mere MoveFirst would be noticed, as isEOF() would
        // then be false. A complete scan would end here again, which is why the passes are checked
        // too.
        table.moveToEnd();
        RecordingMonitor monitor;
        TableReader reader(table, monitor);
        // The item "A" would match three records, so an empty result can only come from the field
        // name.
        ConditionSet conditions = productsCondition({"A"}, true);
        conditions.strCondField[0] = field.toStdString();
        QVERIFY(conditions::EvaluateCondition(conditions, 0, reader).empty());
        QVERIFY(monitor.passes().empty());
        QVERIFY(table.isEOF());
    }

    void intersection_data()
    {
        QTest::addColumn<Ids>("first");
        QTest::addColumn<Ids>("second");
        QTest::addColumn<Ids>("expected");

        const std::string a = saleId(1), b = saleId(2), c = saleId(3), d = saleId(4);
        QTest::newRow("empty first") << Ids{} << Ids{a} << Ids{};
        QTest::newRow("empty second") << Ids{a} << Ids{} << Ids{};
        // With two IDs against three, the shorter list leads: b comes before a, although the
        // longer one has them the other way round.
        QTest::newRow("the shorter first gives the order")
            << Ids{b, a} << Ids{a, c, b} << Ids{b, a};
        QTest::newRow("the shorter second gives the order")
            << Ids{a, c, b} << Ids{b, a} << Ids{b, a};
        // a and c are in both lists. The first list would give a, c; the second one, which decides
        // on a tie, gives c, a.
        QTest::newRow("equal lengths: the second's order")
            << Ids{a, b, c} << Ids{c, d, a} << Ids{c, a};
        // "BBBBBBCCCCCC" is spelled across the joint of the first two IDs of the longer string.
        QTest::newRow("whole IDs only")
            << Ids{"AAAAAABBBBBB", "CCCCCCDDDDDD", "EEEEEEEEEEEE"}
            << Ids{"BBBBBBCCCCCC", "EEEEEEEEEEEE"} << Ids{"EEEEEEEEEEEE"};
    }

    void intersection()
    {
        QFETCH(Ids, first);
        QFETCH(Ids, second);
        QFETCH(Ids, expected);
        QCOMPARE(conditions::IntersectConditions(idString(first), idString(second)).ids(),
                 expected);
    }

    void salesToContacts_data()
    {
        QTest::addColumn<Ids>("sales");
        QTest::addColumn<Ids>("expected");
        // An empty selection does not shorten the scan; the count of records in the test below is
        // the same for both rows.
        QTest::newRow("nothing selected: one full scan") << Ids{} << Ids{};
        // The scan meets the selected sale 2 of Y, then 3 of X and 5 of Z; sale 7 belongs to X,
        // who is already listed. The order in which the sales were given, 7 first, has no effect.
        QTest::newRow("table order, each contact once at its first selected record")
            << saleIds({7, 5, 3, 2}) << Ids{Y, X, Z};
    }

    void salesToContacts()
    {
        QFETCH(Ids, sales);
        QFETCH(Ids, expected);
        FakeSalesTable table(productSales());
        RecordingMonitor monitor;
        TableReader reader(table, monitor);
        reader.beginTask("Finding the contacts");
        QCOMPARE(conditions::SalesToContacts(idString(sales), reader).ids(), expected);
        // One pass over all seven records; a second scan, or an early end, would change this list.
        QCOMPARE(monitor.recordsPerPass(), std::vector<std::size_t>{productSales().size()});
        QVERIFY(table.isEOF());
    }

    void twoConditions_data()
    {
        QTest::addColumn<ConditionSet>("conditions");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<std::vector<std::string>>("passes");

        // "A" is on sale 1 of X and sale 2 of Y, so both are expected. Slot 1 has a field name but
        // intApplySecond is not set; applying a condition on units would leave nobody, since these
        // records have no units.
        ConditionSet oneCondition = productsCondition({"A"}, true);
        oneCondition.strCondField[1] = "Units"; // defined earlier, but not applied
        QTest::newRow("one condition: slot 1 neither evaluated nor intersected")
            << oneCondition << Ids{X, Y} << std::vector<std::string>{"Checking the condition"};

        // X meets "A" on record 1 and "B" on record 4, but no record meets both.
        ConditionSet twoRecords = productsCondition({"A"}, true);
        twoRecords.intApplySecond = 1;
        twoRecords.strCondField[1] = "Products";
        twoRecords.strCondItems[1] = {"B"};
        QTest::newRow("both conditions on one and the same record")
            << twoRecords << Ids{} << std::vector<std::string>{"Checking the conditions"};

        // Each any-item condition collects its own items only.
        ConditionSet twoAny = productsCondition({"A", "C"}, true);
        twoAny.intApplySecond = 1;
        twoAny.strCondField[1] = "Products";
        twoAny.strCondItems[1] = {"C", "<<Empty>>"};
        twoAny.booCondMatchAny[1] = true;
        // The first condition takes sales 1, 2, 3 and 7, the second one 3 and 6. Only sale 3 is in
        // both, and it belongs to X.
        QTest::newRow("two any-item conditions")
            << twoAny << Ids{X} << std::vector<std::string>{"Checking the conditions"};

        // C is only on X's records, the empty value only on Z's.
        QTest::newRow("all items that no contact has together")
            << productsCondition({"C", "<<Empty>>"}, false) << Ids{}
            << std::vector<std::string>{"Checking the condition"};

        ConditionSet allItems = productsCondition({"A", "B"}, false);
        allItems.intApplySecond = 1;
        allItems.strCondField[1] = "Products";
        allItems.strCondItems[1] = {"A"};
        // "A" and "B" together leave sales 1, 4 and 7 of X, and "A" alone leaves 1, 2 and 7. Sales
        // 1 and 7 meet both, so X is listed, once.
        QTest::newRow("all items, then one item")
            << allItems << Ids{X} << std::vector<std::string>{"Checking the conditions"};

        // X's A records fail the first condition but still count for the second: X's B record
        // meets both, as X has an A record too; Z's B record does not, Z having none.
        ConditionSet allItemsSecond = productsCondition({"B"}, true);
        // booCondMatchAny[1] stays at its default, which makes the second condition ask for all
        // its items.
        allItemsSecond.intApplySecond = 1;
        allItemsSecond.strCondField[1] = "Products";
        allItemsSecond.strCondItems[1] = {"A", "B"};
        QTest::newRow("one item, then all items")
            << allItemsSecond << Ids{X} << std::vector<std::string>{"Checking the conditions"};
    }

    void twoConditions()
    {
        QFETCH(ConditionSet, conditions);
        QFETCH(Ids, expected);
        QFETCH(std::vector<std::string>, passes);
        FakeSalesTable table(productSales());
        RecordingMonitor monitor;
        QCOMPARE(conditions::contactsMeetingConditions(conditions, table, monitor).ids(), expected);
        QCOMPARE(monitor.passes(), passes);
        // With one pass this is seven records, also for two conditions: the second one does not
        // cost another scan.
        QCOMPARE(monitor.recordsRead(), passes.size() * productSales().size());
    }

    // The contacts come in the order in which the one pass meets their first record, whatever
    // order the host hands its records out in.
    void theContactsComeInTheOrderOfThePass_data()
    {
        QTest::addColumn<ConditionSet>("conditions");
        QTest::addColumn<int>("reorderedScan");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<Ids>("expected");

        ConditionSet twoAny = productsCondition({"A"}, true);
        twoAny.intApplySecond = 1;
        twoAny.strCondField[1] = "Products";
        twoAny.strCondItems[1] = {"A", "B"};
        twoAny.booCondMatchAny[1] = true;
        // These are places counted from 0 and not sale numbers: place 5 is sale 6.
        const QList<int> reversed{5, 4, 3, 2, 1, 0};
        QTest::newRow("the table's order") << twoAny << 0 << QList<int>{} << Ids{P, Q, R};
        // Only the A records at places 0 to 2 meet both conditions. Read backwards they come as 2,
        // 1, 0, which is R, Q, P.
        QTest::newRow("reversed") << twoAny << 1 << reversed << Ids{R, Q, P};
        // The pass starts at place 2 with R's A record and reaches those of P and Q, places 0 and
        // 1, at its end.
        QTest::newRow("rotated") << twoAny << 1 << QList<int>{2, 3, 4, 5, 0, 1} << Ids{R, P, Q};
        // R has no B record and drops out. Read from the end, Q's B record at place 4 comes before
        // P's at place 3, so Q leads.
        QTest::newRow("all items, reversed")
            << productsCondition({"A", "B"}, false) << 1 << reversed << Ids{Q, P};
    }

    void theContactsComeInTheOrderOfThePass()
    {
        QFETCH(ConditionSet, conditions);
        QFETCH(int, reorderedScan);
        QFETCH(QList<int>, order);
        QFETCH(Ids, expected);
        // P, Q and R each have an A record; P and Q a B record too, R a C record.
        FakeSalesTable table({sale(saleId(1), P).product("A"), sale(saleId(2), Q).product("A"),
                                sale(saleId(3), R).product("A"), sale(saleId(4), P).product("B"),
                                sale(saleId(5), Q).product("B"), sale(saleId(6), R).product("C")});
        // 0 in the row means that the table keeps its own order; 1 changes the order from the
        // first MoveFirst on, so the one pass already sees it.
        if (reorderedScan != 0)
            table.reorderFromScan(reorderedScan, std::vector<std::size_t>(order.begin(), order.end()));
        QCOMPARE(conditions::contactsMeetingConditions(conditions, table).ids(), expected);
    }

    void aStopRequestEndsTheRunAtThatRecord()
    {
        FakeSalesTable table(productSales());
        RecordingMonitor monitor;
        monitor.stopAtRecord(2); // the second record of the pass
        // The condition asks for all items, where contacts can only be judged after the last
        // record; the stop must not wait for that.
        ConditionSet conditions = productsCondition({"A", "B"}, false);
        QVERIFY_THROWS_EXCEPTION(conditions::RunStopped,
                                 conditions::contactsMeetingConditions(conditions, table, monitor));
        // The second call of recordRead() answered true, and no third record was read after it.
        QCOMPARE(monitor.recordsPerPass(), (std::vector<std::size_t>{2}));
        QCOMPARE(table.position(), std::size_t(1)); // no step past the record that stopped it
    }
};

// Supplies the main function that runs the slots above; the moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
ORVALEN_TEST_GUILESS_MAIN(TestConditionEvaluators)
#include "tst_ConditionEvaluators.moc"
