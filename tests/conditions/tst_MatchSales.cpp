/*
 * Runs MatchSales over in-memory sales tables and compares the ids it collects with the expected
 * ones, for the operators Equals, Includes, Between and BetweenDate. A slot whose name ends in
 * _data fills the rows, and Qt Test then calls the slot without that ending once per row. A table
 * is wrapped in a TableReader before MatchSales gets it, yet the tests go on asking the table
 * itself where the scan left it. Other tests look at unknown operators, values of an unexpected
 * kind, texts in a host's own format and malformed value texts. The last test leaves the scan out
 * and checks the comparison of NumericBound directly.
 */
#include "ConditionFixtures.h"
#include "FakeSalesTable.h"

#include "conditions/MatchSales.h"
#include "conditions/NumericBound.h"
#include "host/Fields.h"

#include "QtSampleContent.h"
#include "TestMain.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <stdexcept>

using conditions::IdString;
using conditions::MatchSales;
using conditions::TableReader;
using host::Value;
using namespace sample;
namespace f = host::field;

namespace {

using Sales = std::vector<host::SaleRecord>;

// List values chosen so that a search in the joined items would find more than whole items do.
Sales listSales()
{
    // Sale 3 holds an empty product and sale 4 has none set; the expected lists treat both as
    // empty. "Widget" and "Pro" are whole items of their own as well as parts of "Widget Pro", so
    // a search for parts would show up as extra ids.
    return {sale(saleId(1), P).product("Widget"),     sale(saleId(2), Q).product("Widget Pro"),
            sale(saleId(3), P).product(""),           sale(saleId(4), R),
            sale(saleId(5), Q).product("Closed/Won"), sale(saleId(6), R).product("a~b"),
            sale(saleId(7), P).product("Pro"),        sale(saleId(8), Q).product("Widget")};
}

// Amounts on and just beside the bounds 10 and 20, then values that strain a number type.
// 9007199254740992 is 2^53, above which a double can no longer hold each whole number, and 1e20 is
// too large for a 64-bit integer. Sale 6 has no amount, so it must stay out of the ranges that
// admit 0.
Sales amountSales()
{
    return {sale(saleId(1), P).amount(9.99),
            sale(saleId(2), P).amount(10),
            sale(saleId(3), Q).amount(15.5),
            sale(saleId(4), Q).amount(20),
            sale(saleId(5), R).amount(20.01),
            sale(saleId(6), R),
            sale(saleId(7), S).amount(1'500'000'000),
            sale(saleId(8), S).amount(0),
            sale(saleId(9), P).amount(-5),
            sale(saleId(10), Q).amount(9007199254740992.0),
            sale(saleId(11), R).amount(1e20)};
}

// Times chosen at the edges of days: sale 1 lies one second before 29 February, sales 3 and 4 lie
// early and late on the same 1 March, and sale 5 is the first moment of 2 March. Sale 6 has no
// close date.
Sales closeSales()
{
    return {sale(saleId(1), P).close(2024, 2, 28, 23, 59, 59),
            sale(saleId(2), P).close(2024, 2, 29),
            sale(saleId(3), Q).close(2024, 3, 1, 0, 30),
            sale(saleId(4), Q).close(2024, 3, 1, 23, 30),
            sale(saleId(5), R).close(2024, 3, 2),
            sale(saleId(6), R)};
}

// A host's own reading of texts, unlike the plain one: numbers with "." grouping and "," as the
// decimal separator, spaces around them taken; dates written dd.mm.yyyy.
class DayFirstTexts final : public host::TextValueReader {
public:
    // Drops dots and spaces, turns the comma into a dot and leaves the rest to the plain reader:
    // "1.234,50" becomes "1234.50". A plain "1234.50" loses its dot and becomes "123450", a
    // different number rather than a failure.
    std::optional<double> number(std::string_view text) const override
    {
        std::string plain;
        for (const char c : text) {
            if (c == ',')
                plain += '.';
            else if (c != '.' && c != ' ')
                plain += c;
        }
        return host::TextValueReader::plain().number(plain);
    }
    std::optional<host::LocalDateTime> date(std::string_view text) const override
    {
        // The length is tested first, so a short text such as "soon" is turned away before the
        // characters at 2 and 5 are looked at.
        if (text.size() != 10 || text[2] != '.' || text[5] != '.')
            return std::nullopt;
        // Year, month and day are cut from their fixed places and put in the plain order:
        // "31.12.2024" gives "2024-12-31".
        const std::string iso = std::string(text.substr(6, 4)) + "-"
                                + std::string(text.substr(3, 2)) + "-"
                                + std::string(text.substr(0, 2));
        // Digits are not checked here; parseDateTime decides whether the rebuilt text is a date.
        return host::parseDateTime(iso);
    }
};

// Gives the result the type of the "expected" column, so both sides of a QCOMPARE are Ids.
Ids idsOf(const IdString& ids)
{
    return ids.ids();
}

} // namespace

// Lets Qt's meta-type system carry the record list, which is how addColumn and QFETCH store and
// fetch a column by its type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Sales)

class TestMatchSales : public QObject {
    Q_OBJECT

private slots:
    // `field` is the field the condition tests, while `collected` is the field whose values are
    // returned for the matching records. The expected ids stand in table order.
    void collectsTheMatchingRecords_data()
    {
        QTest::addColumn<Sales>("sales");
        QTest::addColumn<qint16>("field");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<Ids>("values");
        QTest::addColumn<qint16>("collected");
        QTest::addColumn<Ids>("expected");

        // Copied into qint16 variables because a value streamed into a row must have exactly the
        // type of its column.
        const qint16 product = f::Product, amount = f::Amount, close = f::CloseDate;
        const qint16 saleField = f::SaleId, contactField = f::SaleContactId;
        const Sales list = listSales(), amounts = amountSales(), closes = closeSales();

        QTest::newRow("equals, whole text")
            << list << product << "Equals" << Ids{"Widget"} << saleField << saleIds({1, 8});
        QTest::newRow("equals, letter case counts")
            << list << product << "Equals" << Ids{"widget"} << saleField << Ids{};
        // Sale 3 with its empty text and sale 4 without a product both match.
        QTest::newRow("equals the empty text: empty fields only")
            << list << product << "Equals" << Ids{""} << saleField << saleIds({3, 4});
        // The "~" that separates the two ends of a range has no such meaning for Equals.
        QTest::newRow("equals, an item with / and ~ in it")
            << list << product << "Equals" << Ids{"a~b"} << saleField << saleIds({6});
        QTest::newRow("equals, contacts collected once at their first place")
            << list << product << "Equals" << Ids{"Widget"} << contactField << Ids{P, Q};

        // Sales 1 and 8 ("Widget") and sale 7 ("Pro") stay out although their products are parts
        // of the wanted item, and "Gadget" finds nothing.
        QTest::newRow("includes whole items only, not parts of one")
            << list << product << "Includes" << Ids{"Widget Pro", "Gadget"} << saleField
            << saleIds({2});
        QTest::newRow("includes, the empty item last")
            << list << product << "Includes" << Ids{"Widget", ""} << saleField
            << saleIds({1, 3, 4, 8});
        // The result keeps the order of the table and not that of the items: sale 1 comes before 3
        // and 4 although the empty item is listed first.
        QTest::newRow("includes, the empty item first")
            << list << product << "Includes" << Ids{"", "Widget"} << saleField
            << saleIds({1, 3, 4, 8});
        QTest::newRow("includes, no empty item: no empty field")
            << list << product << "Includes" << Ids{"Widget", "Pro"} << saleField
            << saleIds({1, 7, 8});
        QTest::newRow("includes, an item with / matches itself")
            << list << product << "Includes" << Ids{"Closed/Won", "a~b"} << saleField
            << saleIds({5, 6});
        // Sales 5 and 6 would be found here if an item were split at "/" or "~".
        QTest::newRow("includes, the parts of such items match nothing")
            << list << product << "Includes" << Ids{"Closed", "Won", "a", "b"} << saleField
            << Ids{};
        // An empty list differs from a list holding the empty text: here even the sales without a
        // product do not match.
        QTest::newRow("includes, no items")
            << list << product << "Includes" << Ids{} << saleField << Ids{};
        // Sales 1, 7 and 8 match with the contacts P, P and Q; the second P is not added again.
        QTest::newRow("includes, contacts once")
            << list << product << "Includes" << Ids{"Pro", "Widget"} << contactField << Ids{P, Q};

        // 10 and 20 themselves match, while 9.99 and 20.01 miss by a hundredth. 15.5 shows that
        // amounts are not cut to whole numbers.
        QTest::newRow("between, both ends included, fractions compared")
            << amounts << amount << "Between" << Ids{"10~20"} << saleField << saleIds({2, 3, 4});
        QTest::newRow("between, leading zeros")
            << amounts << amount << "Between" << Ids{"0010~0020"} << saleField
            << saleIds({2, 3, 4});
        // Sale 8 with the amount 0 matches and sale 9 with -5 does not. Sale 6 has no amount,
        // which does not count as 0.
        QTest::newRow("between, an empty minimum is 0")
            << amounts << amount << "Between" << Ids{"~10"} << saleField << saleIds({1, 2, 8});
        QTest::newRow("between, an empty maximum is no upper bound")
            << amounts << amount << "Between" << Ids{"20~"} << saleField
            << saleIds({4, 5, 7, 10, 11});
        // Nine nines are an ordinary limit and do not stand for "no limit", so sale 7 is left out.
        QTest::newRow("between, nine nines leave out 1,500,000,000")
            << amounts << amount << "Between" << Ids{"0~999999999"} << saleField
            << saleIds({1, 2, 3, 4, 5, 8});
        // The maximum lies far above 1e20, so the amounts from 0 up match; only the negative one
        // and the missing one stay out.
        QTest::newRow("between, 40-digit maximum")
            << amounts << amount << "Between" << Ids{"0~" + std::string(40, '9')} << saleField
            << saleIds({1, 2, 3, 4, 5, 7, 8, 10, 11});
        // The minimum is 10^39, above the largest amount in the table.
        QTest::newRow("between, 40-digit minimum")
            << amounts << amount << "Between" << Ids{"1" + std::string(39, '0') + "~"} << saleField
            << Ids{};
        // 2^53 + 1 is no double: rounded, it would admit 2^53.
        QTest::newRow("between, a long minimum just above a value")
            << amounts << amount << "Between" << Ids{"9007199254740993~"} << saleField
            << saleIds({11});
        // The maximum is 2^53 - 1, one less than the amount of sale 10. Between it and 1000 only
        // the 1,500,000,000 of sale 7 remains.
        QTest::newRow("between, a long maximum just below a value")
            << amounts << amount << "Between" << Ids{"1000~9007199254740991"} << saleField
            << saleIds({7});
        // Both ends are included for long bounds too: they equal the amounts of sales 10 and 11.
        QTest::newRow("between, long bounds equal to values")
            << amounts << amount << "Between" << Ids{"9007199254740992~100000000000000000000"}
            << saleField << saleIds({10, 11});
        // As a double this bound would round to 1e20 and admit sale 11; compared exactly, it lies
        // one above it.
        QTest::newRow("between, a long bound one above 10^20")
            << amounts << amount << "Between" << Ids{"100000000000000000001~"} << saleField
            << Ids{};

        // The last day counts up to its end, so 1 March at 23:30 matches, while midnight of 2
        // March and the last second of 28 February do not.
        QTest::newRow("between dates, whole days at both ends")
            << closes << close << "BetweenDate" << Ids{"2024-02-29~2024-03-01"} << saleField
            << saleIds({2, 3, 4});
        QTest::newRow("between dates, one day at any time of day")
            << closes << close << "BetweenDate" << Ids{"2024-03-01~2024-03-01"} << saleField
            << saleIds({3, 4});
        // MatchSales does not swap the ends; a range that runs backwards is simply empty.
        QTest::newRow("between dates, from after to")
            << closes << close << "BetweenDate" << Ids{"2024-03-01~2024-02-29"} << saleField
            << Ids{};
        // Sales 1 to 5 match with the contacts P, P, Q, Q and R, and each contact is kept once,
        // where it first came.
        QTest::newRow("between dates, contacts")
            << closes << close << "BetweenDate" << Ids{"2024-02-28~2024-03-31"} << contactField
            << Ids{P, Q, R};
    }

    void collectsTheMatchingRecords()
    {
        QFETCH(Sales, sales);
        QFETCH(qint16, field);
        QFETCH(QString, operatorName);
        QFETCH(Ids, values);
        QFETCH(qint16, collected);
        QFETCH(Ids, expected);

        FakeSalesTable table(sales);
        table.moveToEnd(); // the scan rewinds first
        TableReader reader(table, conditions::unmonitored());
        const IdString result =
            MatchSales(reader, field, operatorName.toStdString(), values, collected);
        QCOMPARE(idsOf(result), expected);
        // The rows that match nothing must read to the end as well, so an operator that stopped
        // early, say on an empty item list, would fail here.
        QVERIFY(table.isEOF());
    }

    // The value texts are ones that admit empty fields or very wide ranges, so a record wrongly
    // read from the empty table would be likely to match.
    void anEmptyTableMatchesNothing_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<Ids>("values");
        QTest::newRow("Equals") << "Equals" << Ids{""};
        QTest::newRow("Includes") << "Includes" << Ids{"", "Widget"};
        QTest::newRow("Between") << "Between" << Ids{"0~"};
        QTest::newRow("BetweenDate") << "BetweenDate" << Ids{"1900-01-01~9999-12-31"};
    }

    void anEmptyTableMatchesNothing()
    {
        QFETCH(QString, operatorName);
        QFETCH(Ids, values);
        FakeSalesTable table;
        TableReader reader(table, conditions::unmonitored());
        // The product field serves the range operators as well: with no record to read, its kind
        // does not matter.
        QVERIFY(
            MatchSales(reader, f::Product, operatorName.toStdString(), values, f::SaleId).empty());
    }

    // Operator names are compared with their letter case, so "equals" is as unknown as "Contains".
    void anUnknownOperatorRewindsAndMatchesNothing_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::newRow("letter case") << "equals";
        QTest::newRow("another name") << "Contains";
        QTest::newRow("empty") << "";
    }

    void anUnknownOperatorRewindsAndMatchesNothing()
    {
        QFETCH(QString, operatorName);
        FakeSalesTable table(listSales());
        table.moveToEnd();
        TableReader reader(table, conditions::unmonitored());
        // "Widget" would match sales 1 and 8 under the name "Equals", so an empty result comes
        // from the operator's name.
        QVERIFY(MatchSales(reader, f::Product, operatorName.toStdString(), "Widget", f::SaleId)
                    .empty());
        // The table started at its end and must now stand at its first record: it was rewound, but
        // no record was passed. A known operator leaves it at the end instead.
        QCOMPARE(table.position(), std::size_t(0));
    }

    // A host may hand over a field in another kind than its own; the scan decides without
    // a fault: a number as text counts as the number, anything else unreadable matches nothing.
    void valuesOfAnotherKind_data()
    {
        QTest::addColumn<qint16>("field");
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<bool>("matches");

        const qint16 amount = f::Amount, close = f::CloseDate, product = f::Product;
        const auto date = host::makeDateTime(2024, 3, 1, 10, 0);
        QTest::newRow("number as text") << amount << Value::fromText("15.5") << "Between"
                                        << "10~20" << true;
        QTest::newRow("number as text, outside") << amount << Value::fromText("20.01") << "Between"
                                                 << "10~20" << false;
        // The range "0~" would admit 0, so this also shows that unreadable text is not taken as 0.
        QTest::newRow("other text in a numeric field")
            << amount << Value::fromText("n/a") << "Between"
            << "0~" << false;
        // The whole text must be a number; reading just the leading 15 would match.
        QTest::newRow("text with a number in it")
            << amount << Value::fromText("15 units") << "Between"
            << "0~" << false;
        QTest::newRow("date in a numeric field") << amount << Value::fromDate(date) << "Between"
                                                 << "0~" << false;
        // Comparisons with NaN are false in both directions, so a check written as "not below and
        // not above" would let it in.
        QTest::newRow("not a number") << amount << Value::fromNumber(std::nan("")) << "Between"
                                      << "0~" << false;
        QTest::newRow("infinity, no upper bound")
            << amount << Value::fromNumber(std::numeric_limits<double>::infinity()) << "Between"
            << "0~" << true;
        // Thirty nines are a finite bound, and infinity lies above it.
        QTest::newRow("infinity, a long upper bound")
            << amount << Value::fromNumber(std::numeric_limits<double>::infinity()) << "Between"
            << ("0~" + QString(30, '9')) << false;
        QTest::newRow("date as text")
            << close << Value::fromText("2024-03-01 10:00") << "BetweenDate"
            << "2024-03-01~2024-03-01" << true;
        QTest::newRow("date as text of another form")
            << close << Value::fromText("01/03/2024") << "BetweenDate"
            << "2024-03-01~2024-03-01" << false;
        // A plain number is not turned into a date, not even for a range as wide as this one.
        QTest::newRow("number in a date field")
            << close << Value::fromNumber(45352) << "BetweenDate"
            << "1900-01-01~9999-12-31" << false;
        // The number is compared as the text "5", without decimals.
        QTest::newRow("number in a list field") << product << Value::fromNumber(5) << "Equals"
                                                << "5" << true;
        // A date becomes a text with seconds, so 10:00 must be given as "10:00:00" to match.
        QTest::newRow("date in a list field") << product << Value::fromDate(date) << "Equals"
                                              << "2024-03-01 10:00:00" << true;
    }

    void valuesOfAnotherKind()
    {
        QFETCH(qint16, field);
        QFETCH(Value, value);
        QFETCH(QString, operatorName);
        QFETCH(QString, valueText);
        QFETCH(bool, matches);

        // The record is put together by hand so that the tested field can hold a Value of any
        // kind. Its sale id is what a match collects.
        FakeSalesTable table({{{f::SaleId, Value::fromText(saleId(1))},
                                 {f::SaleContactId, Value::fromText(P)},
                                 {field, value}}});
        TableReader reader(table, conditions::unmonitored());
        const IdString result = MatchSales(reader, field, operatorName.toStdString(),
                                           valueText.toStdString(), f::SaleId);
        QCOMPARE(idsOf(result), matches ? saleIds({1}) : Ids{});
    }

    // A host that hands numbers and dates over as text in the user's formats: the scan reads them
    // as that host reads them, through the table, and not by the plain rules.
    void textsReadAsTheirHostReadsThem_data()
    {
        QTest::addColumn<qint16>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<bool>("matches");

        const qint16 amount = f::Amount, probability = f::Probability, close = f::CloseDate;
        // The text is read as 1234.5, which lies between 1234 and 1235; the next row leaves it out
        // because of the half above 1234.
        QTest::newRow("grouped amount") << amount << "1.234,50" << "Between" << "1234~1235" << true;
        QTest::newRow("grouped amount, outside")
            << amount << "1.234,50" << "Between" << "0~1234" << false;
        QTest::newRow("probability with spaces")
            << probability << " 50 " << "Between" << "50~50" << true;
        // The dot is taken as grouping, which makes this 123450, far above the maximum.
        QTest::newRow("plain decimal, not this host's")
            << amount << "1234.50" << "Between" << "1234~1235" << false;
        QTest::newRow("day first") << close << "31.12.2024" << "BetweenDate"
                                   << "2024-12-31~2024-12-31" << true;
        QTest::newRow("day first, outside") << close << "31.12.2024" << "BetweenDate"
                                            << "2025-01-01~2025-12-31" << false;
        // The third character is not a dot, so DayFirstTexts finds no date, although the plain
        // rules would read one.
        QTest::newRow("plain date, not this host's") << close << "2024-12-31" << "BetweenDate"
                                                     << "2024-01-01~2024-12-31" << false;
        QTest::newRow("no date at all") << close << "soon" << "BetweenDate"
                                        << "1900-01-01~9999-12-31" << false;
    }

    void textsReadAsTheirHostReadsThem()
    {
        QFETCH(qint16, field);
        QFETCH(QString, text);
        QFETCH(QString, operatorName);
        QFETCH(QString, valueText);
        QFETCH(bool, matches);

        FakeSalesTable table({{{f::SaleId, Value::fromText(saleId(1))},
                                 {f::SaleContactId, Value::fromText(P)},
                                 {field, Value::fromText(text.toStdString())}}});
        // The reader of texts is a named object that lives through the scan, and the table gets it
        // before the TableReader is made.
        const DayFirstTexts texts;
        table.readTextsWith(texts);
        TableReader reader(table, conditions::unmonitored());
        const IdString result = MatchSales(reader, field, operatorName.toStdString(),
                                           valueText.toStdString(), f::SaleId);
        QCOMPARE(idsOf(result), matches ? saleIds({1}) : Ids{});
    }

    // Bounds and dates come from boxes that take digits only and from date pickers; anything
    // else is a fault of the program itself, not a condition that matches nothing.
    void malformedValueTextsAreRefused_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("valueText");
        QTest::newRow("a fraction") << "Between"
                                    << "1.5~2";
        QTest::newRow("a sign") << "Between"
                                << "-1~2";
        // Without a "~" there are no two ends to read.
        QTest::newRow("no range") << "Between"
                                  << "10";
        QTest::newRow("a date in another form") << "BetweenDate"
                                                << "01/03/2024~2024-03-02";
        // 2024 is a leap year, so February has a 29th but no 30th.
        QTest::newRow("no such day") << "BetweenDate"
                                     << "2024-02-30~2024-03-02";
    }

    void malformedValueTextsAreRefused()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, valueText);
        FakeSalesTable table(amountSales());
        TableReader reader(table, conditions::unmonitored());
        // The date rows run on the amount field as well, since the refusal concerns the value
        // text. An exception of another type fails the test.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 MatchSales(reader, f::Amount, operatorName.toStdString(),
                                            valueText.toStdString(), f::SaleId));
    }

    // `order` is the sign of compare: 1 when the value lies above the bound, -1 when below and 0
    // when equal. So the bound "10" with the value 10.5 gives 1.
    void boundsCompareExactly_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("order");
        // This is the reading that an empty minimum needs. An empty maximum means no limit to the
        // scan, which this comparison alone cannot express.
        QTest::newRow("empty is zero") << "" << 0.0 << 0;
        QTest::newRow("negative zero") << "0" << -0.0 << 0;
        QTest::newRow("leading zeros") << "0010" << 10.0 << 0;
        QTest::newRow("fraction above") << "10" << 10.5 << 1;
        QTest::newRow("fraction below") << "11" << 10.5 << -1;
        QTest::newRow("15 digits") << "999999999999999" << 999999999999999.0 << 0;
        QTest::newRow("2^53 + 1 above 2^53") << "9007199254740993" << 9007199254740992.0 << -1;
        QTest::newRow("2^53 - 1 below 2^53") << "9007199254740991" << 9007199254740992.0 << 1;
        // The half is still exact in a double of this size, so a comparison of whole parts alone
        // would wrongly call the two equal.
        QTest::newRow("long bound, fraction above")
            << "1000000000000000" << 1000000000000000.5 << 1;
        // The sign decides before the size: 1e30 is larger than the bound, but the value is
        // negative. c_str() is needed because a QString column does not take a std::string.
        QTest::newRow("long bound, negative value") << std::string(20, '9').c_str() << -1e30 << -1;
        // The bound is 10^308, and the largest double is about 1.8 times that.
        QTest::newRow("largest double")
            << ("1" + QString(308, '0')) << std::numeric_limits<double>::max() << 1;
        // 10^309 is finite but too large for a double, so the bound has to be compared without
        // converting it to one.
        QTest::newRow("beyond every double")
            << ("1" + QString(309, '0')) << std::numeric_limits<double>::max() << -1;
    }

    void boundsCompareExactly()
    {
        QFETCH(QString, digits);
        QFETCH(double, value);
        QFETCH(int, order);
        const auto bound = conditions::NumericBound::fromDigits(digits.toStdString());
        const int compared = bound.compare(value);
        // Reduces the result to -1, 0 or 1, so the test relies on the sign of compare and not on
        // its size.
        QCOMPARE((compared > 0) - (compared < 0), order);
    }
};

// The class stands in a source file, so the moc output for its Q_OBJECT has to be included after
// it.
ORVALEN_TEST_GUILESS_MAIN(TestMatchSales)
#include "tst_MatchSales.moc"
