/*
 * Runs checkConditions, storeCondition and storedCondition on plain ConditionPanel values. The
 * table-driven test passes two panels and a flag to checkConditions and compares the problem it
 * returns, if there is one. The storing tests write panels into a slot of a local ConditionSet,
 * often several times into the same slot, so that values left by an earlier store show what a
 * later one overwrites. Each test builds its own set, so none depends on the order in which they
 * run.
 */
#include "conditions/ConditionPanel.h"

#include "TestMain.h"

using namespace conditions;

namespace {

// Sets just the field name and the items; every other member keeps its ConditionPanel default.
// With the items left out, the panel stands for a field with nothing selected.
ConditionPanel panel(const std::string& field, std::vector<std::string> items = {})
{
    ConditionPanel result;
    result.field = field;
    result.selectedItems = std::move(items);
    return result;
}

// Text and title are compared in full by doneChecks, so the \r\n and the punctuation count, and
// the latter differs between the two problems.
const ConditionProblem FirstProblem{
    "You need to choose an item from the list for the 1st condition.\r\n"
    "Or if you don't want to apply a condition, click Cancel to exit the Define a condition "
    "window.",
    "The first condition is not properly defined"};
const ConditionProblem SecondProblem{
    "You need to choose an item from the list for the 2nd condition\r\n"
    "Or if you don't want to apply a second condition, uncheck Apply a second condition.",
    "The second condition is not properly defined."};

} // namespace

// Qt Test carries the columns of a data table as meta types, so addColumn and QFETCH need these
// declarations for types that Qt does not know.
Q_DECLARE_METATYPE(ConditionPanel)
Q_DECLARE_METATYPE(std::optional<ConditionProblem>)

// What Done checks and stores, without the editor.
class TestConditionPanel : public QObject {
    Q_OBJECT

private slots:
    void doneChecks_data()
    {
        QTest::addColumn<ConditionPanel>("first");
        QTest::addColumn<bool>("applySecond");
        QTest::addColumn<ConditionPanel>("second");
        QTest::addColumn<std::optional<ConditionProblem>>("problem");

        // A row value must have exactly the type of its column. A typed empty optional meets that,
        // where a bare std::nullopt would not.
        const std::optional<ConditionProblem> none;
        QTest::newRow("list without items")
            << panel("Products") << false << panel("Amounts") << std::optional(FirstProblem);
        QTest::newRow("sales stages without items")
            << panel("Sales Stages") << false << panel("Amounts") << std::optional(FirstProblem);
        // Neither list has items, so both conditions would fail, and the expected result shows
        // that the first one is reported.
        QTest::newRow("first fails before the second is looked at")
            << panel("Competitors") << true << panel("Types") << std::optional(FirstProblem);
        QTest::newRow("list with an item") << panel("Types", {"New"}) << false << panel("Types")
                                           << none;
        // Nothing sets minimum or maximum here, and the check still finds no problem: an open
        // bound is allowed.
        QTest::newRow("numeric with empty bounds")
            << panel("Amounts") << false << panel("Products") << none;
        QTest::newRow("date whatever its dates")
            << panel("Forecasted Close Dates") << false << panel("Products") << none;
        QTest::newRow("second list without items")
            << panel("Products", {"Widget"}) << true << panel("Types")
            << std::optional(SecondProblem);
        QTest::newRow("second list without items, not applied")
            << panel("Products", {"Widget"}) << false << panel("Types") << none;
        QTest::newRow("second a date") << panel("Units") << true
                                       << panel("Forecasted Close Dates") << none;
        // An empty name matches no field, yet it is reported in the same way as a list without
        // items.
        QTest::newRow("no field at all needs items")
            << panel("") << false << panel("Amounts") << std::optional(FirstProblem);
        QTest::newRow("a field in other letter case is no field")
            << panel("amounts") << false << panel("Amounts") << std::optional(FirstProblem);
    }

    void doneChecks()
    {
        QFETCH(ConditionPanel, first);
        QFETCH(bool, applySecond);
        QFETCH(ConditionPanel, second);
        QFETCH(std::optional<ConditionProblem>, problem);
        const auto found = checkConditions(first, applySecond, second);
        // QCOMPARE leaves the function when it fails, so found is known to hold a value before it
        // is dereferenced below.
        QCOMPARE(found.has_value(), problem.has_value());
        if (problem) {
            QCOMPARE(found->text, problem->text);
            QCOMPARE(found->title, problem->title);
        }
    }

    // Only the chosen kind's values are written; the others keep what they held.
    void storesOnlyTheChosenKind()
    {
        ConditionSet set;
        ConditionPanel all{.field = "Competitors",
                           .selectedItems = {"<<Empty>>", "A~B", "C/D"},
                           .matchAny = false,
                           .dateFrom = host::makeDateTime(2024, 2, 10, 9, 30),
                           .dateTo = host::makeDateTime(2024, 2, 29),
                           .minimum = "5",
                           .maximum = ""};
        // The panel carries values of all three kinds, but Competitors is a list, so the items and
        // the match mode reach slot 1. The date stays ZeroDate and the minimum stays empty,
        // although the panel holds 10 February 2024 and "5".
        storeCondition(set, 1, all, 1);
        QCOMPARE(set.strCondField[1], std::string("Competitors"));
        QCOMPARE(set.intApplySecond, std::int16_t(1));
        QCOMPARE(set.strCondItems[1], all.selectedItems);
        QCOMPARE(set.booCondMatchAny[1], false);
        QCOMPARE(set.datCondFrom[1], ZeroDate);
        QCOMPARE(set.strCondMin[1], std::string());

        // The panel now has one item, but a date field is stored. The slot therefore still holds
        // the three items of the first store, which the size check below shows.
        all.field = "Forecasted Close Dates";
        all.selectedItems = {"X"};
        storeCondition(set, 1, all, 0);
        QCOMPARE(set.intApplySecond, std::int16_t(0));
        QCOMPARE(set.datCondFrom[1], all.dateFrom);
        QCOMPARE(set.datCondTo[1], all.dateTo);
        QCOMPARE(set.strCondItems[1].size(), std::size_t(3));

        // The third store into the same slot finally writes the "5" that the first two passed
        // over, and again leaves the three items alone.
        all.field = "Probabilities";
        storeCondition(set, 1, all, 0);
        QCOMPARE(set.strCondMin[1], std::string("5"));
        QCOMPARE(set.strCondMax[1], std::string());
        QCOMPARE(set.strCondField[1], std::string("Probabilities"));
        QCOMPARE(set.strCondItems[1].size(), std::size_t(3));
        // Slot 0 was never touched.
        QCOMPARE(set.strCondField[0], std::string());
    }

    // A list stored without items keeps its earlier mode (Done never lets this happen).
    void emptyListKeepsItsMode()
    {
        ConditionSet set;
        // The slot starts with the opposite of the panel's mode, so a store that wrote the mode
        // would be noticed.
        set.booCondMatchAny[0] = true;
        ConditionPanel empty = panel("Types");
        empty.matchAny = false;
        storeCondition(set, 0, empty, 0);
        QVERIFY(set.strCondItems[0].empty());
        QCOMPARE(set.booCondMatchAny[0], true);
    }

    // Two stores go into one slot, first a list and then a numeric field. Reading the slot back
    // gives the latest field name and bounds together with the items and mode of the earlier
    // store, so switching fields loses nothing. No date was ever stored, hence ZeroDate.
    void storedConditionGivesBackWhatWasStored()
    {
        ConditionSet set;
        ConditionPanel stored = panel("Sales Stages", {"Closed/Won", "Won~Lost"});
        stored.matchAny = false;
        storeCondition(set, 0, stored, 0);
        stored.field = "Units";
        stored.minimum = "12";
        stored.maximum = "999";
        storeCondition(set, 0, stored, 0);
        const ConditionPanel back = storedCondition(set, 0);
        QCOMPARE(back.field, std::string("Units"));
        QCOMPARE(back.selectedItems, stored.selectedItems);
        QCOMPARE(back.matchAny, false);
        QCOMPARE(back.minimum, std::string("12"));
        QCOMPARE(back.maximum, std::string("999"));
        QCOMPARE(back.dateFrom, ZeroDate);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionPanel)
#include "tst_ConditionPanel.moc"
