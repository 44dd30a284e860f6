#include "SampleConditions.h"
#include "TestMain.h"

#include "conditions/ConditionsFile.h"
#include "conditions/ConditionsFileText.h"
#include "host/LocalDateTime.h"

#include <stdexcept>

using conditions::ConditionSet;
using host::makeDateTime;
using namespace sample;

Q_DECLARE_METATYPE(ConditionSet)

namespace {

// The day a file is read on: any day, as a written file names days only.
const std::chrono::local_days ReadOn{std::chrono::year{2031} / 7 / 14};

ConditionSet readBack(const std::string& text)
{
    const conditions::ConditionsFile file = conditions::readConditionsFile(text, ReadOn);
    if (!file.problems.empty())
        qWarning("%s", file.problems.front().c_str());
    return file.conditions.value_or(ConditionSet{});
}

} // namespace

// The conditions of the record written as a file, for "Save Conditions As...": reading the file
// gives back what the record holds for its applied conditions.
class TestConditionsFileText : public QObject {
    Q_OBJECT

private slots:
    void readsBackAsStored_data()
    {
        QTest::addColumn<ConditionSet>("stored");
        QTest::addColumn<ConditionSet>("expected");
        const ConditionSet texts =
            listCondition("Products", {"Widget", "<<Empty>>", "Café \"Noir\" \\ 1/2 ~ x"});
        QTest::newRow("items, any, texts to escape") << texts << texts;
        const ConditionSet all = listCondition("Competitors", {"Rival Co", "Other"}, false);
        QTest::newRow("items, all") << all << all;
        QTest::newRow("dates as days")
            << dateCondition(makeDateTime(2024, 1, 1, 14, 30), makeDateTime(2024, 3, 31, 23, 59, 59))
            << dateCondition(makeDateTime(2024, 1, 1), makeDateTime(2024, 3, 31));
        const ConditionSet bounds = numericCondition("Amounts", "0010", "");
        QTest::newRow("bounds as typed, no maximum") << bounds << bounds;
        const ConditionSet two = withSecondList(
            dateCondition(makeDateTime(2024, 2, 29), makeDateTime(2024, 2, 1)), "Types", {"New"});
        QTest::newRow("two conditions") << two << two;

        ConditionSet secondNotApplied = withSecondList(listCondition("Types", {"New"}), "Units", {});
        secondNotApplied.intApplySecond = 0;
        QTest::newRow("a second condition that does not apply")
            << secondNotApplied << listCondition("Types", {"New"});
        // What the slot kept of the kinds shown before: not part of the condition.
        ConditionSet otherKinds = listCondition("Products", {"Widget"});
        otherKinds.strCondMin[0] = std::string("5");
        otherKinds.datCondFrom[0] = makeDateTime(2024, 5, 1);
        QTest::newRow("values of other kinds") << otherKinds << listCondition("Products", {"Widget"});
    }

    void readsBackAsStored()
    {
        QFETCH(ConditionSet, stored);
        QFETCH(ConditionSet, expected);
        QVERIFY(readBack(conditions::conditionsFileText(stored)) == expected);
    }

    // The file a person opens in an editor: version 1, each applied condition with its fields.
    void theWrittenText()
    {
        const ConditionSet set = withSecondList(numericCondition("Units", "", "10"), "Products",
                                                {"Widget"});
        QCOMPARE(conditions::conditionsFileText(set), std::string(R"({
  "version": 1,
  "conditions": [
    {
      "field": "Units",
      "min": "",
      "max": "10"
    },
    {
      "field": "Products",
      "items": [
        "Widget"
      ],
      "match": "any"
    }
  ]
}
)"));
    }

    // A record that no file can hold is refused, not written half.
    void refusesWhatNoFileHolds_data()
    {
        QTest::addColumn<ConditionSet>("stored");
        QTest::newRow("no condition") << ConditionSet{};
        ConditionSet noSecondField = listCondition("Products", {"Widget"});
        noSecondField.intApplySecond = 1;
        QTest::newRow("a second condition without a field") << noSecondField;
        QTest::newRow("an item that is not UTF-8") << listCondition("Products", {"Wid\xffget"});
    }

    void refusesWhatNoFileHolds()
    {
        QFETCH(ConditionSet, stored);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, conditions::conditionsFileText(stored));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsFileText)
#include "tst_ConditionsFileText.moc"
