/*
 * Checks the start state of the ConditionSet that conditionSet() hands out, its return to that
 * state through resetConditionSet(), and the lookup of fields by name. The set is shared by
 * everything that calls conditionSet(), so values written in one test would last into the next
 * without a reset.
 */
#include "conditions/ConditionSet.h"

#include "TestMain.h"

using namespace conditions;

class TestConditionSet : public QObject {
    Q_OBJECT

private slots:
    void startValues()
    {
        // Resetting first makes the result independent of whatever ran before.
        resetConditionSet();
        const ConditionSet& set = conditionSet();
        for (std::size_t slot = 0; slot < ConditionSet::Slots; ++slot) {
            QCOMPARE(set.strCondField[slot], std::string());
            QVERIFY(set.strCondItems[slot].empty());
            QCOMPARE(set.booCondMatchAny[slot], false);
            // An unset date is day zero, 1899-12-30, not an empty value.
            QCOMPARE(host::formatDateTime(set.datCondFrom[slot]), std::string("1899-12-30"));
            QCOMPARE(host::formatDateTime(set.datCondTo[slot]), std::string("1899-12-30"));
            QCOMPARE(set.strCondMin[slot], std::string());
            QCOMPARE(set.strCondMax[slot], std::string());
        }
        QCOMPARE(set.intApplySecond, std::int16_t(0));
    }

    void resetForgetsEverything()
    {
        // The writes touch both slots and the flag that belongs to neither, so a reset limited to
        // one slot would fail.
        conditionSet().strCondField[1] = "Units";
        conditionSet().strCondItems[0] = {"<<Empty>>", "Widget"};
        conditionSet().intApplySecond = 1;
        resetConditionSet();
        QCOMPARE(conditionSet().strCondField[1], std::string());
        QVERIFY(conditionSet().strCondItems[0].empty());
        QCOMPARE(conditionSet().intApplySecond, std::int16_t(0));
    }

    void fieldsAreFoundByTheirExactName()
    {
        QVERIFY(ConditionFields.front().name == "Products");
        QVERIFY(ConditionFields.back().name == "Amounts");
        const auto products = conditionField("Products");
        // The result is tested before kind is read, since an unknown name gives an empty one.
        QVERIFY(products && products->kind == FieldKind::List);
        QCOMPARE(products->listScope, std::optional<std::int16_t>(host::scope::Products));
        const auto amounts = conditionField("Amounts");
        QVERIFY(amounts && amounts->kind == FieldKind::Numeric);
        QCOMPARE(amounts->testedField, host::field::Amount);
        QVERIFY(conditionField("Forecasted Close Dates")->kind == FieldKind::Date);
        // Matching is case-sensitive, and an empty name finds nothing.
        QVERIFY(!conditionField("products"));
        QVERIFY(!conditionField(""));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionSet)
#include "tst_ConditionSet.moc"
