#include "conditions/ConditionSet.h"

#include "TestMain.h"

using namespace conditions;

class TestConditionSet : public QObject {
    Q_OBJECT

private slots:
    void startValues()
    {
        resetConditionSet();
        const ConditionSet& set = conditionSet();
        for (std::size_t slot = 0; slot < ConditionSet::Slots; ++slot) {
            QCOMPARE(set.strCondField[slot], std::string());
            QVERIFY(set.strCondItems[slot].empty());
            QCOMPARE(set.booCondMatchAny[slot], false);
            QCOMPARE(host::formatDateTime(set.datCondFrom[slot]), std::string("1899-12-30"));
            QCOMPARE(host::formatDateTime(set.datCondTo[slot]), std::string("1899-12-30"));
            QCOMPARE(set.strCondMin[slot], std::string());
            QCOMPARE(set.strCondMax[slot], std::string());
        }
        QCOMPARE(set.intApplySecond, std::int16_t(0));
    }

    void resetForgetsEverything()
    {
        conditionSet().strCondField[1] = "Units";
        conditionSet().strCondItems[0] = {"<<Empty>>", "Widget"};
        conditionSet().intApplySecond = 1;
        resetConditionSet();
        QCOMPARE(conditionSet().strCondField[1], std::string());
        QVERIFY(conditionSet().strCondItems[0].empty());
        QCOMPARE(conditionSet().intApplySecond, std::int16_t(0));
    }

    void fieldIndexIsExactAndOrdered()
    {
        QCOMPARE(conditionFieldIndex("Products"), std::optional<std::size_t>(0));
        QCOMPARE(conditionFieldIndex("Amounts"), std::optional<std::size_t>(7));
        QCOMPARE(conditionFieldIndex("products"), std::optional<std::size_t>());
        QCOMPARE(conditionFieldIndex(""), std::optional<std::size_t>());
        QVERIFY(ConditionFields[4].kind == FieldKind::Date);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionSet)
#include "tst_ConditionSet.moc"
