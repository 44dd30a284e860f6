/*
 * Feeds JSON texts to readConditionsFile and checks its two outcomes: a set of conditions with no
 * problems, or a list of problem texts. The day of reading is passed in as an argument, so texts
 * that count from today give the same result whenever the tests run. The data rows pair a text
 * with the conditions, days or messages expected from it, and small helpers build the texts and
 * the expected sets. The last tests cover faults of structure, a very long list and the shortening
 * of what a message quotes.
 */
#include "TestMain.h"

#include "conditionsfile/ConditionsFile.h"
#include "host/LocalDateTime.h"

#include <QByteArray>

using conditions::ConditionSet;
using host::makeDateTime;

// Lets ConditionSet be a column type of the data rows.
Q_DECLARE_METATYPE(ConditionSet)

namespace {

// The day the files are read on, where the test does not say otherwise: a leap day.
const std::chrono::local_days LeapDay{std::chrono::year{2024} / 2 / 29};

conditionsfile::ConditionsFile read(const QByteArray& text, std::chrono::local_days today = LeapDay)
{
    // The length is passed along, so the text does not end at the first zero byte.
    return conditionsfile::readConditionsFile(std::string_view(text.constData(), text.size()),
                                              today);
}

// value() throws when a row's own text is no date, so a typing error in a row does not pass as a
// day. Taking the floor drops any time of day.
std::chrono::local_days day(const QString& text)
{
    return std::chrono::floor<std::chrono::days>(host::parseDateTime(text.toStdString()).value());
}

// A version-2 file with one condition on the close dates, given by `fields`.
QByteArray closeDatesFile(const char* fields)
{
    // `fields` is inserted as raw JSON after the name of the field, so it must be a list of
    // members without a comma at either end.
    return QByteArray(R"({"version": 2, "conditions": [{"field": "Forecasted Close Dates", )")
           + fields + "}]}";
}

// The messages are std::string, while the column holds a QStringList; this brings both to one type
// for QCOMPARE.
std::vector<std::string> toStd(const QStringList& texts)
{
    std::vector<std::string> result;
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

// Compares member by member, for both conditions of a set. A member that is not listed here would
// differ unnoticed.
bool sameConditions(const ConditionSet& a, const ConditionSet& b)
{
    return a.strCondField == b.strCondField && a.intApplySecond == b.intApplySecond
           && a.strCondItems == b.strCondItems && a.booCondMatchAny == b.booCondMatchAny
           && a.datCondFrom == b.datCondFrom && a.datCondTo == b.datCondTo
           && a.strCondMin == b.strCondMin && a.strCondMax == b.strCondMax;
}

// Members not named here keep their defaults, so sameConditions also notices when the reader sets
// something that does not belong to a list condition.
ConditionSet products(std::vector<std::string> items, bool matchAny)
{
    ConditionSet set;
    set.strCondField[0] = "Products";
    set.strCondItems[0] = std::move(items);
    set.booCondMatchAny[0] = matchAny;
    return set;
}

// Takes the bounds as texts, because they are expected exactly as written in the file and not as
// numbers.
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
        // "<<Empty>>" is expected back unchanged, and the accented item shows that texts beyond
        // ASCII come through.
        QTest::newRow("items in the file's order, any")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Products",
                             "items": ["Widget", "<<Empty>>", "Café"], "match": "any"}]})")
            << products({"Widget", "<<Empty>>", "Café"}, true);
        // The members also stand in another order here, "items" before "field" and "version" last,
        // which must make no difference.
        QTest::newRow("any when the match is not given")
            << QByteArray(R"({"conditions": [{"items": ["A", "B"], "field": "Products"}],
                             "version": 1})")
            << products({"A", "B"}, true);
        QTest::newRow("all") << QByteArray(R"({"version": 1, "conditions": [{"field": "Products",
                                              "items": ["A", "B"], "match": "all"}]})")
                             << products({"A", "B"}, false);

        // The start lies after the end and stays there: the reader neither swaps the two days nor
        // reports them.
        ConditionSet dates;
        dates.strCondField[0] = "Forecasted Close Dates";
        dates.datCondFrom[0] = makeDateTime(2024, 3, 31);
        dates.datCondTo[0] = makeDateTime(2024, 1, 1);
        QTest::newRow("dates in either order")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Forecasted Close Dates",
                             "from": "2024-03-31", "to": "2024-01-01"}]})")
            << dates;
        // Leading zeros and all 40 digits are kept, which a detour through a number type would
        // lose.
        QTest::newRow("bounds as typed")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Amounts", "min": "0010",
                             "max": "1234567890123456789012345678901234567890"}]})")
            << bounds("Amounts", "0010", "1234567890123456789012345678901234567890");
        // A "min" that is not given and a "max" that is empty both end up as an empty text.
        QTest::newRow("bounds left empty")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Units", "max": ""}]})")
            << bounds("Units", "", "");

        // The second condition lives at index 1 of the same arrays, and intApplySecond set to 1
        // says that it counts. Its "max" is not given and stays empty.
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
        const conditionsfile::ConditionsFile file = read(text);
        // The problems are compared first, so a text that is wrongly refused shows its messages in
        // the failure. The next check guards the access to `conditions`.
        QCOMPARE(file.problems, std::vector<std::string>{});
        QVERIFY(file.conditions);
        QVERIFY(sameConditions(*file.conditions, expected));
    }

    // In a version-2 file, days counted from today and periods become the days they name on the
    // day the file is read, as a date picker would hold them (at midnight, both days included).
    void resolvesDaysFromToday_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("today alone") << closeDatesFile(R"("from": "today", "to": "today")")
                                     << "2024-02-29" << "2024-02-29" << "2024-02-29";
        // Seven days back from 3 March reach 25 February because 2024 has a 29 February; in a
        // common year it would be the 24th.
        QTest::newRow("a week either side, over a leap day")
            << closeDatesFile(R"("from": "today-7", "to": "today+7")") << "2024-03-03"
            << "2024-02-25" << "2024-03-10";
        QTest::newRow("over the year's end")
            << closeDatesFile(R"("from": "today-1", "to": "today+1")") << "2024-12-31"
            << "2024-12-30" << "2025-01-01";
        QTest::newRow("a fixed day to today")
            << closeDatesFile(R"("from": "2024-01-01", "to": "today")") << "2024-02-29"
            << "2024-01-01" << "2024-02-29";
        // 36500 is the largest count accepted, and the zero in front does not make it too long. A
        // hundred years back is 36525 days, so the start falls 25 days after 29 February 1924. The
        // way forward has one leap day fewer, as 2100 is none, so the end falls 24 days before 29
        // February 2124.
        QTest::newRow("the most days, leading zeros")
            << closeDatesFile(R"("from": "today-036500", "to": "today+36500")") << "2024-02-29"
            << "1924-03-25" << "2124-02-05";
        // Moving 31 March on by three months would name 31 June, which does not exist; the period
        // must come from the quarter and not from the day.
        QTest::newRow("next quarter on a quarter's last day")
            << closeDatesFile(R"("period": "next quarter")") << "2024-03-31" << "2024-04-01"
            << "2024-06-30";
        // The end is the 29th, so the length of the month is taken from its own year.
        QTest::newRow("last month from a month's first day")
            << closeDatesFile(R"("period": "last month")") << "2024-03-01" << "2024-02-01"
            << "2024-02-29";
        // A period covers its whole span: on 31 December the year still starts on 1 January.
        QTest::newRow("this year on its last day")
            << closeDatesFile(R"("period": "this year")") << "2024-12-31" << "2024-01-01"
            << "2024-12-31";
        // Days written out do not depend on the day of reading, here set six years later.
        QTest::newRow("fixed days in version 2")
            << closeDatesFile(R"("from": "2024-01-01", "to": "2024-01-31")") << "2030-06-15"
            << "2024-01-01" << "2024-01-31";
    }

    void resolvesDaysFromToday()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, today);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const conditionsfile::ConditionsFile file = read(text, day(today));
        QCOMPARE(file.problems, std::vector<std::string>{});
        QVERIFY(file.conditions);
        QCOMPARE(file.conditions->strCondField[0], std::string("Forecasted Close Dates"));
        // Built from a day alone, the expected value stands at midnight, so a time of day left in
        // the result would fail.
        QCOMPARE(file.conditions->datCondFrom[0], host::LocalDateTime(day(from)));
        QCOMPARE(file.conditions->datCondTo[0], host::LocalDateTime(day(to)));
    }

    // Each condition is read on its own: the second may count from today while the first does not.
    void twoConditionsCountingFromToday()
    {
        // No day is passed, so the file is read on LeapDay, 29 February 2024, and "next month" is
        // March.
        const conditionsfile::ConditionsFile file = read(R"({"version": 2, "conditions": [
            {"field": "Forecasted Close Dates", "from": "2024-01-01", "to": "2024-12-31"},
            {"field": "Forecasted Close Dates", "period": "next month"}]})");
        QCOMPARE(file.problems, std::vector<std::string>{});
        QVERIFY(file.conditions);
        QCOMPARE(file.conditions->intApplySecond, std::int16_t(1));
        QCOMPARE(file.conditions->datCondFrom[0], makeDateTime(2024, 1, 1));
        QCOMPARE(file.conditions->datCondFrom[1], makeDateTime(2024, 3, 1));
        QCOMPARE(file.conditions->datCondTo[1], makeDateTime(2024, 3, 31));
    }

    // What a file can get wrong in the forms that count from today, each with its place.
    void problemsOfDaysFromToday_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("problems");
        // Each of the three places is reported, in both conditions, so reading goes on after the
        // first problem.
        QTest::newRow("version 1 names days only")
            << QByteArray(R"({"version": 1, "conditions": [
                   {"field": "Forecasted Close Dates", "from": "today", "to": "today+30"},
                   {"field": "Forecasted Close Dates", "period": "next quarter"}]})")
            << "2024-02-29"
            << QStringList{
                   R"(conditions[0].from: "today" counts from today, which needs "version": 2)",
                   R"(conditions[0].to: "today+30" counts from today, which needs "version": 2)",
                   R"(conditions[1].period: "next quarter" counts from today, which needs "version": 2)"};
        // The version is the one problem told; the conditions of such a file bring no messages of
        // their own.
        QTest::newRow("a version this program does not read")
            << QByteArray(R"({"version": 3, "conditions": [{"field": "Forecasted Close Dates",
                             "from": "today", "to": "today"}]})")
            << "2024-02-29"
            << QStringList{"version: unsupported version 3; this program reads versions 1 and 2"};
        // %1 is the member of the condition and %2 the text that was given there.
        const QString notADay = QStringLiteral(
            "conditions[0].%1: not a day counted from today (today, today+N or today-N, N up to "
            "36500): \"%2\"");
        // A sign needs digits after it, and the count must be a whole number.
        QTest::newRow("not days counted from today")
            << closeDatesFile(R"("from": "today+", "to": "today+1.5")") << "2024-02-29"
            << QStringList{notADay.arg("from", "today+"), notADay.arg("to", "today+1.5")};
        // Exactly one sign is taken, with no space before it.
        QTest::newRow("a sign too many, a space")
            << closeDatesFile(R"("from": "today+-1", "to": "today +1")") << "2024-02-29"
            << QStringList{notADay.arg("from", "today+-1"), notADay.arg("to", "today +1")};
        // 36501 is one above the limit. The other count is too large even for a 64-bit integer and
        // must get the same message instead of wrapping round to a small number.
        QTest::newRow("more days than a hundred years")
            << closeDatesFile(R"("from": "today-36501", "to": "today+99999999999999999999")")
            << "2024-02-29"
            << QStringList{notADay.arg("from", "today-36501"),
                           notADay.arg("to", "today+99999999999999999999")};
        // "today" is still inside the range on the last day of 9999, so just the end is reported.
        QTest::newRow("beyond the year 9999")
            << closeDatesFile(R"("from": "today", "to": "today+1")") << "9999-12-31"
            << QStringList{R"(conditions[0].to: "today+1" names a day outside the years 0000 to 9999)"};
        QTest::newRow("a period beyond the year 9999")
            << closeDatesFile(R"("period": "next year")") << "9999-06-30"
            << QStringList{
                   R"(conditions[0].period: "next year" names a day outside the years 0000 to 9999)"};
        // A single "to" beside the period is enough for the clash, and one message tells it.
        QTest::newRow("a period and days")
            << closeDatesFile(R"("period": "this month", "to": "today")") << "2024-02-29"
            << QStringList{R"(conditions[0].period: either a period or "from" and "to", not both)"};
        // Names of periods are compared with their letter case, and the message lists the nine
        // that exist.
        QTest::newRow("no such period")
            << closeDatesFile(R"("period": "This Month")") << "2024-02-29"
            << QStringList{R"(conditions[0].period: no period is named "This Month"; the periods are )"
                           R"("this month", "last month", "next month", "this quarter", )"
                           R"("last quarter", "next quarter", "this year", "last year", "next year")"};
        // The value is quoted as it stands in the JSON, so the number 3 appears without quotation
        // marks.
        QTest::newRow("a period that is not a text")
            << closeDatesFile(R"("period": 3)") << "2024-02-29"
            << QStringList{"conditions[0].period: not a text: 3"};
    }

    void problemsOfDaysFromToday()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, today);
        QFETCH(QStringList, problems);
        const conditionsfile::ConditionsFile file = read(text, day(today));
        // The whole list is compared, so an extra message or another order fails as well.
        QCOMPARE(file.problems, toStd(problems));
        QVERIFY(!file.conditions);
    }

    // A file that is a list: the places start with the element's index.
    void placesInAListAtTheTopLevel()
    {
        // The outermost list is the first level, so the eight brackets of its second element reach
        // level nine. The place names that innermost list: index 1, then seven times index 0.
        const auto file = read(R"([{"a": 1, "a": 2}, [[[[[[[[]]]]]]]]])");
        QCOMPARE(file.problems,
                 (std::vector<std::string>{"[0].a: the field is given twice",
                                           "[1][0][0][0][0][0][0][0]: nested deeper than 8 "
                                           "levels"}));
    }

    // Every problem is told, each with its place, and no conditions come with them.
    void tellsEveryProblem()
    {
        // The empty list in the first condition does not keep the second from being checked, and
        // there both bounds are reported, not just the first.
        const conditionsfile::ConditionsFile file = read(R"(
            {"version": 1, "conditions": [{"field": "Types", "items": []},
                                          {"field": "Units", "min": "1.5", "max": "x"}]})");
        QVERIFY(!file.conditions);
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
        // The items 0 to 199999 are all different, so the repeat added after the loop has index
        // 200000. Comparing each item with those before it one by one would take about 20 billion
        // comparisons.
        constexpr int Items = 200'000;
        std::string text = R"({"version": 1, "conditions": [{"field": "Products", "items": [)";
        for (int i = 0; i < Items; ++i)
            text += "\"Item " + std::to_string(i) + "\", ";
        text += R"("Item 0"]}]})";
        const auto file = conditionsfile::readConditionsFile(text, LeapDay);
        QCOMPARE(file.problems,
                 (std::vector<std::string>{"conditions[0].items[200000]: the item \"Item 0\" is "
                                           "given twice"}));
    }

    void quotesAreCutShort_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        // One mebibyte is 1,048,576 bytes, the length that the messages below count from.
        const qsizetype MiB = 1 << 20;
        // A key is quoted without its quotation marks, so the 80 characters shown and the length
        // told are those of the key alone.
        QTest::newRow("a key of a megabyte")
            << "{\"version\": 1, \"conditions\": [{\"field\": \"Products\", \"items\": [\"W\"], \""
                   + QByteArray(MiB, 'k') + "\": 1}]}"
            << "conditions[0]." + QString(80, 'k') + "... (1048576 characters): unknown field";
        // Cut between two characters of three bytes each, never inside one.
        QTest::newRow("a value of characters longer than a byte")
            << "{\"version\": 1, \"conditions\": [{\"field\": \""
                   + QString(100, QChar(0x20AC)).toUtf8() + "\"}]}"
            << "conditions[0].field: no field is named \"" + QString(79, QChar(0x20AC))
                   + "... (102 characters); the fields are \"Products\", \"Types\", "
                     "\"Competitors\", \"Sales Stages\", \"Forecasted Close Dates\", "
                     "\"Probabilities\", \"Units\", \"Amounts\"";
        // The opening quotation mark counts as one of the 80 characters, which leaves 79 of the
        // text, and makes the length 1048577. It is column 30 of the line, so the text ends at
        // column 1048606 and the missing quote is noticed one further.
        QTest::newRow("a string of a megabyte that does not end")
            << "{\"version\": 1, \"conditions\": \"" + QByteArray(MiB, 's')
            << "line 1, column 1048607: syntax error while parsing value - invalid string: missing "
               "closing quote; last read: \x27\""
                   + QString(79, 's') + "... (1048577 characters)\x27";
        // The parser shows the controls below U+0020 in its own way, but DEL and the C1 controls
        // (U+009B commands a terminal as ESC [ does) as they are.
        QTest::newRow("the parser's token with a delete character")
            << QByteArray("{\"version\": 1, \"conditions\": [{\"match\": \"all\"\x7f}]}")
            << QString("line 1, column 46: syntax error while parsing object - invalid literal; "
                       "last read: '\"all\"\\x7F'; expected '}'");
        QTest::newRow("the parser's token with a C1 control")
            << QByteArray("{\"version\": 1, \"conditions\": \"\xc2\x9b[31m")
            << QString("line 1, column 36: syntax error while parsing value - invalid string: "
                       "missing closing quote; last read: '\"\\u009B[31m'");
        // The doubled backslash leaves the escape to the JSON parser, so the key really holds a
        // NUL. The message must neither end there nor contain it raw.
        QTest::newRow("a key with a NUL character")
            << QByteArray("{\"version\": 1, \"conditions\": [{\"field\": \"Amounts\"}], "
                          "\"a\\u0000b\": 0}")
            << QString("a\\x00b: unknown field");
        // The zeros follow the 1 directly, which makes one number of 1048577 digits; the message
        // shows the 1 and 79 zeros.
        QTest::newRow("a number of a megabyte")
            << "{\"version\": 1" + QByteArray(MiB, '0') + "}"
            << "version: the number 1" + QString(79, '0') + "... (1048577 characters) is out "
                                                             "of range";
    }

    // A quote of the file (a key, a value, the parser's excerpt) stays one short line, however
    // long what it quotes: its first 80 characters and the length of the whole.
    void quotesAreCutShort()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const auto file = read(text);
        // One fault must give one message, so index 0 below is valid and nothing else goes
        // unnoticed.
        QCOMPARE(file.problems.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(file.problems[0]), problem);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsFile)
#include "tst_ConditionsFile.moc"
