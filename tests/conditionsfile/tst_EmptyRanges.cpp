/*
 * Checks which applied conditions emptyRanges reports as holding nothing, and the sentence that
 * describe makes of each. A row pairs a condition set with the sentences expected, an empty list
 * meaning that nothing is reported. Dates count as whole days and bounds as numbers.
 */
#include "SampleConditions.h"
#include "TestMain.h"

#include "conditionsfile/EmptyRanges.h"

using conditions::ConditionSet;
using host::makeDateTime;
using namespace sample;

Q_DECLARE_METATYPE(ConditionSet)

namespace {

// `set` with its first condition moved to the second slot, applied, behind a first condition
// that holds every day.
ConditionSet asSecond(const ConditionSet& first, std::int16_t applied = 1)
{
    // This range runs forwards, so whatever is reported for the set comes from the second slot.
    ConditionSet set = dateCondition(makeDateTime(2024, 1, 1), makeDateTime(2024, 12, 31));
    set.intApplySecond = applied;
    // Only the field, the days and the bounds are copied. The items of a list condition would not
    // come along.
    set.strCondField[1] = first.strCondField[0];
    set.datCondFrom[1] = first.datCondFrom[0];
    set.datCondTo[1] = first.datCondTo[0];
    set.strCondMin[1] = first.strCondMin[0];
    set.strCondMax[1] = first.strCondMax[0];
    return set;
}

} // namespace

// The applied date and numeric conditions whose range starts after it ends, as a file's reader
// is told of them.
class TestEmptyRanges : public QObject {
    Q_OBJECT

private slots:
    void rangesThatHoldNothing_data()
    {
        QTest::addColumn<ConditionSet>("conditions");
        QTest::addColumn<QStringList>("expected");
        const ConditionSet backwards =
            dateCondition(makeDateTime(2024, 3, 31), makeDateTime(2024, 1, 1));
        QTest::newRow("days backwards")
            << backwards
            << QStringList{"condition 1: the range from 2024-03-31 to 2024-01-01 holds no day; "
                           "nothing can match"};
        // 18:00 to 9:00 runs backwards as times, but both ends lie on March 31, so the range still
        // holds that day.
        QTest::newRow("one day, the later time first")
            << dateCondition(makeDateTime(2024, 3, 31, 18), makeDateTime(2024, 3, 31, 9))
            << QStringList{};
        QTest::newRow("bounds backwards")
            << numericCondition("Amounts", "500", "100")
            << QStringList{"condition 1: the range from 500 to 100 holds no value; nothing can "
                           "match"};
        // As texts "0100" sorts before "99" and the range would look fine; as numbers 100 is above
        // 99. The sentence repeats the bound as typed, with its zero.
        QTest::newRow("bounds compared as numbers, not as texts")
            << numericCondition("Units", "0100", "99")
            << QStringList{"condition 1: the range from 0100 to 99 holds no value; nothing can "
                           "match"};
        // Both bounds are 100, and a range whose ends are equal still holds that one value.
        QTest::newRow("equal bounds written differently")
            << numericCondition("Units", "0100", "100") << QStringList{};
        // The empty minimum counts as 0, so the range from 0 to 0 holds 0.
        QTest::newRow("no minimum is 0") << numericCondition("Probabilities", "", "0")
                                         << QStringList{};
        QTest::newRow("no maximum is no bound")
            << numericCondition("Probabilities", "900", "") << QStringList{};
        // Slots count from 0 but the sentences count from 1, so slot 1 is told as "condition 2".
        QTest::newRow("the second condition")
            << asSecond(numericCondition("Amounts", "2", "1"))
            << QStringList{"condition 2: the range from 2 to 1 holds no value; nothing can "
                           "match"};
        // The same backwards days as in the first row, silent here because intApplySecond is 0.
        QTest::newRow("a second condition that does not apply")
            << asSecond(backwards, 0) << QStringList{};
        QTest::newRow("a list condition") << listCondition("Products", {"Widget"})
                                          << QStringList{};
    }

    void rangesThatHoldNothing()
    {
        QFETCH(ConditionSet, conditions);
        QFETCH(QStringList, expected);
        QStringList told;
        for (const conditionsfile::EmptyRange& range : conditionsfile::emptyRanges(conditions))
            told << QString::fromStdString(conditionsfile::describe(range));
        // The whole lists are compared, so a report too many fails as well as one too few.
        QCOMPARE(told, expected);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestEmptyRanges)
#include "tst_EmptyRanges.moc"
