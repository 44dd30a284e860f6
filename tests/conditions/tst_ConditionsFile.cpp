/*
 * Feeds JSON texts to readConditionsFile and checks what comes back: a ConditionSet, or a list of
 * problems. The data-driven test builds each expected set with products, with bounds or by hand
 * and compares it through sameConditions. The other tests compare the whole problem list, so
 * places, wording and order all count.
 */
#include "TestMain.h"

#include "conditions/ConditionsFile.h"
#include "host/LocalDateTime.h"

#include <QByteArray>

using conditions::ConditionSet;
using host::makeDateTime;

// Test data columns keep their values in a QVariant, so the type must be declared before addColumn
// and QFETCH name it; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ConditionSet)

namespace {

bool sameConditions(const ConditionSet& a, const ConditionSet& b)
{
    // A member that is not named here can differ without failing a row. Members with slots are
    // compared whole, so where a row has one condition, the second slot must stay at its defaults.
    return a.strCondField == b.strCondField && a.intApplySecond == b.intApplySecond
           && a.strCondItems == b.strCondItems && a.booCondMatchAny == b.booCondMatchAny
           && a.datCondFrom == b.datCondFrom && a.datCondTo == b.datCondTo
           && a.strCondMin == b.strCondMin && a.strCondMax == b.strCondMax;
}

ConditionSet products(std::vector<std::string> items, bool matchAny)
{
    ConditionSet set;
    set.strCondField[0] = "Products";
    set.strCondItems[0] = std::move(items);
    set.booCondMatchAny[0] = matchAny;
    return set;
}

ConditionSet bounds(const std::string& field, const std::string& min, const std::string& max)
{
    ConditionSet set;
    set.strCondField[0] = field;
    set.strCondMin[0] = min;
    set.strCondMax[0] = max;
    return set;
}

} // namespace

// A conditions file read into the conditions that the editor's Done would store for the same
// choices; only the fields of each condition's kind are set.
class TestConditionsFile : public QObject {
    Q_OBJECT

private slots:
    void readsWhatDoneWouldStore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<ConditionSet>("expected");
        QTest::newRow("items in the file's order, any")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Products",
                             "items": ["Widget", "<<Empty>>", "Café"], "match": "any"}]})")
            << products({"Widget", "<<Empty>>", "Café"}, true);
        // The order of the fields does not matter: items comes before field and version comes
        // last. The missing match reads as true.
        QTest::newRow("any when the match is not given")
            << QByteArray(R"({"conditions": [{"items": ["A", "B"], "field": "Products"}],
                             "version": 1})")
            << products({"A", "B"}, true);
        QTest::newRow("all") << QByteArray(R"({"version": 1, "conditions": [{"field": "Products",
                                              "items": ["A", "B"], "match": "all"}]})")
                             << products({"A", "B"}, false);

        // from is later than to, and the expected set keeps them so: the reader must neither swap
        // them nor report a problem.
        ConditionSet dates;
        dates.strCondField[0] = "Forecasted Close Dates";
        dates.datCondFrom[0] = makeDateTime(2024, 3, 31);
        dates.datCondTo[0] = makeDateTime(2024, 1, 1);
        QTest::newRow("dates in either order")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Forecasted Close Dates",
                             "from": "2024-03-31", "to": "2024-01-01"}]})")
            << dates;
        // The leading zeros stay, and the 40 digits of max are more than a 64-bit integer holds,
        // so a bound has to be kept as text and not go through a number.
        QTest::newRow("bounds as typed")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Amounts", "min": "0010",
                             "max": "1234567890123456789012345678901234567890"}]})")
            << bounds("Amounts", "0010", "1234567890123456789012345678901234567890");
        QTest::newRow("bounds left empty")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Units", "max": ""}]})")
            << bounds("Units", "", "");

        ConditionSet two = products({"Widget"}, true);
        two.intApplySecond = 1;
        two.strCondField[1] = "Probabilities";
        two.strCondMin[1] = "50";
        QTest::newRow("two conditions")
            << QByteArray(R"({"version": 1, "conditions": [
                               {"field": "Products", "items": ["Widget"]},
                               {"field": "Probabilities", "min": "50"}]})")
            << two;
    }

    void readsWhatDoneWouldStore()
    {
        QFETCH(QByteArray, text);
        QFETCH(ConditionSet, expected);
        const conditions::ConditionsFile file =
            conditions::readConditionsFile(std::string_view(text.constData(), text.size()));
        QCOMPARE(file.problems, std::vector<std::string>{});
        // A failed QVERIFY returns from the test, so the optional is dereferenced below only when
        // it holds a value.
        QVERIFY(file.conditions);
        QVERIFY(sameConditions(*file.conditions, expected));
    }

    // A file that is a list: the places start with the element's index.
    void placesInAListAtTheTopLevel()
    {
        // The outer list is level 1, its element [1] level 2, and each [0] goes one deeper, so the
        // place with seven [0] is level 9, the first one refused. The repeated field before it
        // does not stop the reading.
        const auto file = conditions::readConditionsFile(R"([{"a": 1, "a": 2}, [[[[[[[[]]]]]]]]])");
        QCOMPARE(file.problems,
                 (std::vector<std::string>{"[0].a: the field is given twice",
                                           "[1][0][0][0][0][0][0][0]: nested deeper than 8 "
                                           "levels"}));
    }

    // Every problem is told, each with its place, and no conditions come with them.
    void tellsEveryProblem()
    {
        const conditions::ConditionsFile file = conditions::readConditionsFile(R"(
            {"version": 1, "conditions": [{"field": "Types", "items": []},
                                          {"field": "Units", "min": "1.5", "max": "x"}]})");
        QVERIFY(!file.conditions);
        // Places count from 0 while the message counts from 1, hence conditions[0] beside "1st".
        // The problem in the first condition does not keep the second from being checked.
        QCOMPARE(file.problems,
                 (std::vector<std::string>{
                     "conditions[0].items: You need to choose an item from the list for the 1st "
                     "condition.",
                     "conditions[1].min: not a text of digits 0 to 9: \"1.5\"",
                     "conditions[1].max: not a text of digits 0 to 9: \"x\""}));
    }

    // A list of 200,000 items (a generated file) is checked for repeats item by item, each
    // against all before it in one look-up: the last one repeats the first.
    void repeatAtTheEndOfALongList()
    {
        constexpr int Items = 200'000;
        std::string text = R"({"version": 1, "conditions": [{"field": "Products", "items": [)";
        for (int i = 0; i < Items; ++i)
            text += "\"Item " + std::to_string(i) + "\", ";
        // The loop leaves a comma after its last item, at index 199999, so this repeat lands at
        // index 200000, the place that the problem names.
        text += R"("Item 0"]}]})";
        const auto file = conditions::readConditionsFile(text);
        QCOMPARE(file.problems,
                 (std::vector<std::string>{"conditions[0].items[200000]: the item \"Item 0\" is "
                                           "given twice"}));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsFile)
#include "tst_ConditionsFile.moc"
