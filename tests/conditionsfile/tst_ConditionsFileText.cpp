/*
 * Writes condition sets with conditionsFileText and reads the text again with readConditionsFile,
 * expecting the same conditions back. Each table-driven test takes its rows from the method of the
 * same name ending in _data, which Qt Test calls first. A reading depends on the day it is given,
 * because a file may count days from today, so the tests pass fixed days instead of asking the
 * clock. Other tests look at the JSON itself: its version, its exact layout and the sets that the
 * writer refuses.
 */
#include "SampleConditions.h"
#include "TestMain.h"

#include "conditions/ConditionPanel.h"
#include "conditionsfile/ConditionsFile.h"
#include "conditionsfile/ConditionsFileText.h"
#include "host/LocalDateTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <stdexcept>

using conditions::ConditionSet;
using host::makeDateTime;
using namespace sample;

// Lets a ConditionSet travel through the QVariant behind addColumn and QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ConditionSet)

namespace {

// The day a file is read on: any day, as a written file names days only.
const std::chrono::local_days ReadOn{std::chrono::year{2031} / 7 / 14};

// A reading without conditions gives a default set, which then fails the comparison with the
// expected one. Problems do not stop a set that was read from being returned; the first of them
// goes to the test log.
ConditionSet readBack(const std::string& text)
{
    const conditionsfile::ConditionsFile file = conditionsfile::readConditionsFile(text, ReadOn);
    if (!file.problems.empty())
        qWarning("%s", file.problems.front().c_str());
    return file.conditions.value_or(ConditionSet{});
}

// Text that does not parse gives an empty object, so its "version" reads as 0 and matches neither
// 1 nor 2.
QJsonObject jsonOf(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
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
        // The last item holds quotes, a backslash and a non-ASCII letter. JSON needs the first two
        // escaped, and the reader has to undo that exactly once.
        const ConditionSet texts =
            listCondition("Products", {"Widget", "<<Empty>>", "Café \"Noir\" \\ 1/2 ~ x"});
        QTest::newRow("items, any, texts to escape") << texts << texts;
        const ConditionSet all = listCondition("Competitors", {"Rival Co", "Other"}, false);
        QTest::newRow("items, all") << all << all;
        // The columns differ here: the file names days only, so 14:30 and 23:59:59 are gone after
        // reading.
        QTest::newRow("dates as days")
            << dateCondition(makeDateTime(2024, 1, 1, 14, 30), makeDateTime(2024, 3, 31, 23, 59, 59))
            << dateCondition(makeDateTime(2024, 1, 1), makeDateTime(2024, 3, 31));
        // Bounds travel as texts. Written as a number, "0010" would come back as "10" and an empty
        // maximum would have no form.
        const ConditionSet bounds = numericCondition("Amounts", "0010", "");
        QTest::newRow("bounds as typed, no maximum") << bounds << bounds;
        // The first range starts on February 29 and ends on February 1. It has to come back just
        // as backwards, neither swapped nor dropped.
        const ConditionSet two = withSecondList(
            dateCondition(makeDateTime(2024, 2, 29), makeDateTime(2024, 2, 1)), "Types", {"New"});
        QTest::newRow("two conditions") << two << two;

        // The second slot still names the field "Units", but with intApplySecond at 0 the file
        // must hold the first condition alone.
        ConditionSet secondNotApplied = withSecondList(listCondition("Types", {"New"}), "Units", {});
        secondNotApplied.intApplySecond = 0;
        QTest::newRow("a second condition that does not apply")
            << secondNotApplied << listCondition("Types", {"New"});
        // What the slot kept of the kinds shown before: not part of the condition.
        ConditionSet otherKinds = listCondition("Products", {"Widget"});
        // A list condition is written with its items only, so this minimum and this start day must
        // not reach the file.
        otherKinds.strCondMin[0] = std::string("5");
        otherKinds.datCondFrom[0] = makeDateTime(2024, 5, 1);
        QTest::newRow("values of other kinds") << otherKinds << listCondition("Products", {"Widget"});
    }

    void readsBackAsStored()
    {
        QFETCH(ConditionSet, stored);
        QFETCH(ConditionSet, expected);
        QVERIFY(readBack(conditionsfile::conditionsFileText(stored)) == expected);
    }

    // The originals are all version 2; writtenVersion is what the writer must choose by itself
    // from the days it finds.
    void daysFromTodaySurviveTheRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<int>("writtenVersion");
        // Puts the given members behind the field name and closes the object, the array and the
        // file.
        const auto dates = [](const char* fields) {
            return QByteArray(R"({"version": 2, "conditions": [)"
                              R"({"field": "Forecasted Close Dates", )")
                   + fields + "}]}";
        };
        QTest::newRow("a period") << dates(R"("period": "next quarter")") << 2;
        QTest::newRow("days around today") << dates(R"("from": "today-7", "to": "today+30")") << 2;
        QTest::newRow("a fixed day to today")
            << dates(R"("from": "2024-01-01", "to": "today")") << 2;
        // The version follows from the content and is not carried over: with both days fixed, a
        // version 2 original is written as version 1.
        QTest::newRow("fixed days only") << dates(R"("from": "2024-01-01", "to": "2024-12-31")")
                                         << 1;
        // One day counted from today, in either condition, is enough to make the whole file
        // version 2.
        QTest::newRow("the second condition counting from today")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Products", "items": ["Widget"], "match": "all"},
                   {"field": "Forecasted Close Dates", "from": "today", "to": "today+0"}]})")
            << 2;
        QTest::newRow("two date conditions, one counting from today")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Forecasted Close Dates", "from": "2020-02-29", "to": "2030-01-01"},
                   {"field": "Forecasted Close Dates", "period": "last year"}]})")
            << 2;
    }

    // Conditions opened from a file that counts days from today and saved again mean what the
    // file meant: read on another day, the written file names the same days as the original.
    void daysFromTodaySurviveTheRoundTrip()
    {
        QFETCH(QByteArray, original);
        QFETCH(int, writtenVersion);
        using namespace std::chrono;
        // On this day "today-7" is 2024-11-08, "today+30" is 2024-12-15 and "next quarter" runs
        // from 2025-01-01 to 2025-03-31.
        const local_days openedOn{year{2024} / 11 / 15};
        const auto read = [](const std::string& text, local_days on) {
            const conditionsfile::ConditionsFile file =
                conditionsfile::readConditionsFile(text, on);
            if (!file.problems.empty())
                qWarning("%s", file.problems.front().c_str());
            return file.conditions.value_or(ConditionSet{});
        };
        const ConditionSet opened = read(original.toStdString(), openedOn);
        // A failed reading gives a default set. Stopping here shows that cause directly, before
        // the writer refuses a set with no condition.
        QVERIFY(!opened.strCondField[0].empty());
        const std::string written = conditionsfile::conditionsFileText(opened);
        QCOMPARE(jsonOf(written)["version"].toInt(), writtenVersion);
        // On the day it was opened, the file gives back the record itself.
        QVERIFY(read(written, openedOn) == opened);
        // These days expose a writer that freezes dates. One day later "today-7" must be
        // 2024-11-09, no longer 2024-11-08. "next quarter" is still the same on that day, and
        // moves to 2025-04-01 only when read on 2025-01-01.
        for (const local_days readOn : {openedOn + days{1}, local_days{year{2025} / 1 / 1},
                                        local_days{year{2028} / 2 / 29}}) {
            const ConditionSet again = read(written, readOn);
            QVERIFY(again == read(original.toStdString(), readOn));
            QCOMPARE(again.datCondFrom, read(original.toStdString(), readOn).datCondFrom);
        }
    }

    // A day changed in the editor is fixed from then on; a period stands only while both of its
    // days do. A file with every day fixed is version 1.
    void aChangedDayIsWrittenAsADay()
    {
        using namespace std::chrono;
        const local_days openedOn{year{2024} / 11 / 15};
        // Here value() throws if the text gives no conditions, so the steps below cannot run on a
        // default set.
        ConditionSet set =
            conditionsfile::readConditionsFile(R"({"version": 2, "conditions": [
                {"field": "Forecasted Close Dates", "from": "today-7", "to": "today+30"},
                {"field": "Forecasted Close Dates", "period": "next quarter"}]})",
                                           openedOn)
                .conditions.value();
        // The panels are edited and stored back several times, so each store also carries the
        // changes made to that panel before.
        conditions::ConditionPanel first = conditions::storedCondition(set, 0);
        conditions::ConditionPanel second = conditions::storedCondition(set, 1);
        // Done with the days as they were, a time of day picked on the same day included.
        second.dateTo = makeDateTime(2025, 3, 31, 17, 45);
        conditions::storeCondition(set, 0, first, 1);
        conditions::storeCondition(set, 1, second, 1);
        QCOMPARE(set.relativeDates[0].from, std::string("today-7"));
        QCOMPARE(set.relativeDates[1].period, std::string("next quarter"));

        // The start moves from 2024-11-08 to 2024-11-01. Each end has its own relative text, so
        // only the start loses it and the file stays version 2.
        first.dateFrom = makeDateTime(2024, 11, 1);
        conditions::storeCondition(set, 0, first, 1);
        QCOMPARE(set.relativeDates[0].from, std::string());
        QCOMPARE(set.relativeDates[0].to, std::string("today+30"));
        const QJsonObject partly = jsonOf(conditionsfile::conditionsFileText(set));
        QCOMPARE(partly["version"].toInt(), 2);
        QCOMPARE(partly["conditions"][0]["from"].toString(), QStringLiteral("2024-11-01"));
        QCOMPARE(partly["conditions"][0]["to"].toString(), QStringLiteral("today+30"));

        // A period covers both ends, so moving the start from 2025-01-01 to 2025-01-02 drops it,
        // and the untouched end is then written as the plain day 2025-03-31.
        second.dateFrom = makeDateTime(2025, 1, 2);
        conditions::storeCondition(set, 1, second, 1);
        first.dateTo = makeDateTime(2024, 12, 24);
        conditions::storeCondition(set, 0, first, 1);
        QVERIFY(set.relativeDates[0].empty());
        QVERIFY(set.relativeDates[1].empty());
        const QJsonObject fixed = jsonOf(conditionsfile::conditionsFileText(set));
        QCOMPARE(fixed["version"].toInt(), 1);
        QCOMPARE(fixed["conditions"][1]["from"].toString(), QStringLiteral("2025-01-02"));
        QCOMPARE(fixed["conditions"][1]["to"].toString(), QStringLiteral("2025-03-31"));

        // A condition that does not apply makes no version 2.
        ConditionSet unapplied =
            conditionsfile::readConditionsFile(R"({"version": 2, "conditions": [
                {"field": "Products", "items": ["Widget"]},
                {"field": "Forecasted Close Dates", "period": "next quarter"}]})",
                                               openedOn)
                .conditions.value();
        // The slot still holds its period, but the writer looks only at applied conditions when it
        // picks the version.
        unapplied.intApplySecond = 0;
        QCOMPARE(jsonOf(conditionsfile::conditionsFileText(unapplied))["version"].toInt(), 1);
    }

    // The file a person opens in an editor: version 1, each applied condition with its fields.
    void theWrittenText()
    {
        const ConditionSet set = withSecondList(numericCondition("Units", "", "10"), "Products",
                                                {"Widget"});
        // The comparison covers indentation, the order of members and the final line break.
        // QJsonObject sorts its keys, which would put "max" before "min" and "conditions" before
        // "version". The empty minimum is written as "" and not left out.
        QCOMPARE(conditionsfile::conditionsFileText(set), std::string(R"({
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
        // The byte FF cannot occur in UTF-8. The escape ends before the "g", which is no
        // hexadecimal digit.
        QTest::newRow("an item that is not UTF-8") << listCondition("Products", {"Wid\xffget"});
    }

    // The refusal is an exception, so the caller receives no text at all that it could save by
    // mistake.
    void refusesWhatNoFileHolds()
    {
        QFETCH(ConditionSet, stored);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, conditionsfile::conditionsFileText(stored));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
ORVALEN_TEST_GUILESS_MAIN(TestConditionsFileText)
#include "tst_ConditionsFileText.moc"
