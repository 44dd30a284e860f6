/*
 * Checks which first and last day a named period such as "last quarter" gives for a certain today.
 * Each row passes through DatePeriod::parse and then resolve, and the two resulting days are
 * formatted and compared as texts. A second test fixes which names parse accepts.
 */
#include "TestMain.h"

#include "conditionsfile/DatePeriod.h"
#include "host/LocalDateTime.h"

#include <QStringList>

namespace {

// Cuts the parsed time down to whole days, as resolve takes a day. A text that does not parse
// makes value() throw, so a mistyped row fails instead of testing another day.
std::chrono::local_days day(const char* text)
{
    return std::chrono::floor<std::chrono::days>(host::parseDateTime(text).value());
}

} // namespace

// The calendar periods that a conditions file can name, around the day it is read: the days on
// and around the ends of months, quarters and years, leap days and the years that skip one.
class TestDatePeriod : public QObject {
    Q_OBJECT

private slots:
    void daysOfThePeriod_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The row's name is built from today and the period, as in "2024-01-01, this month", so a
        // failure tells which case it was.
        const auto row = [](const char* today, const char* period, const char* first,
                            const char* last) {
            QTest::addRow("%s, %s", today, period) << today << period << first << last;
        };
        row("2024-01-01", "this month", "2024-01-01", "2024-01-31");
        row("2024-01-01", "last month", "2023-12-01", "2023-12-31");
        row("2024-01-01", "next month", "2024-02-01", "2024-02-29");
        // Adding one month to January 31 would name a February 31. The period must come from the
        // month alone, here February 1 to 29.
        row("2024-01-31", "next month", "2024-02-01", "2024-02-29");
        row("2023-01-31", "next month", "2023-02-01", "2023-02-28");
        row("2024-02-29", "this month", "2024-02-01", "2024-02-29");
        row("2024-02-29", "this quarter", "2024-01-01", "2024-03-31");
        // 2023 has no February 29, so the day of the month must not be carried into the other
        // year.
        row("2024-02-29", "last year", "2023-01-01", "2023-12-31");
        row("2024-02-29", "next year", "2025-01-01", "2025-12-31");
        row("2024-03-31", "this quarter", "2024-01-01", "2024-03-31");
        // Counting back from the first quarter crosses into the year before: October to December
        // 2023.
        row("2024-03-31", "last quarter", "2023-10-01", "2023-12-31");
        row("2024-03-31", "next quarter", "2024-04-01", "2024-06-30");
        row("2024-03-31", "next month", "2024-04-01", "2024-04-30");
        // One day after the row for 2024-03-31, all quarters shift by one: "this quarter" now
        // starts on 2024-04-01.
        row("2024-04-01", "this quarter", "2024-04-01", "2024-06-30");
        row("2024-04-01", "last quarter", "2024-01-01", "2024-03-31");
        row("2024-04-01", "last month", "2024-03-01", "2024-03-31");
        row("2024-06-30", "next quarter", "2024-07-01", "2024-09-30");
        row("2024-09-30", "this quarter", "2024-07-01", "2024-09-30");
        row("2024-10-01", "last quarter", "2024-07-01", "2024-09-30");
        row("2024-10-01", "this quarter", "2024-10-01", "2024-12-31");
        row("2024-12-31", "this month", "2024-12-01", "2024-12-31");
        // December is followed by month 1 of the next year, not by a month 13.
        row("2024-12-31", "next month", "2025-01-01", "2025-01-31");
        row("2024-12-31", "this quarter", "2024-10-01", "2024-12-31");
        row("2024-12-31", "next quarter", "2025-01-01", "2025-03-31");
        row("2024-12-31", "this year", "2024-01-01", "2024-12-31");
        row("2024-12-31", "next year", "2025-01-01", "2025-12-31");
        row("2025-01-01", "last month", "2024-12-01", "2024-12-31");
        row("2025-01-01", "last quarter", "2024-10-01", "2024-12-31");
        row("2025-01-01", "last year", "2024-01-01", "2024-12-31");
        row("2025-01-01", "this year", "2025-01-01", "2025-12-31");
        row("2025-03-15", "last month", "2025-02-01", "2025-02-28");
        // 2100 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and
        // has 29.
        row("2100-02-15", "this month", "2100-02-01", "2100-02-28");
        row("2000-02-15", "this month", "2000-02-01", "2000-02-29");
    }

    void daysOfThePeriod()
    {
        QFETCH(QString, today);
        QFETCH(QString, period);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const auto parsed = conditionsfile::DatePeriod::parse(period.toStdString());
        QVERIFY(parsed);
        // The last day belongs to the period: January ends on the 31st, not on February 1.
        const conditionsfile::DayRange days = parsed->resolve(day(today.toUtf8().constData()));
        QCOMPARE(host::formatDateTime(days.first), first.toStdString());
        QCOMPARE(host::formatDateTime(days.last), last.toStdString());
    }

    // Every name of the list, exactly as written; nothing else.
    void names()
    {
        // A name added to the list is covered here at once, but the days it stands for still need
        // rows above.
        for (const std::string_view name : conditionsfile::DatePeriod::Names)
            QVERIFY(conditionsfile::DatePeriod::parse(name));
        // The parser has to match whole names: it folds no case, trims no spaces and takes no
        // beginning, as "last months" starts with the valid "last month".
        for (const char* other : {"This month", "this  month", "this week", "next", "month",
                                  "this month ", "last months", ""})
            QVERIFY2(!conditionsfile::DatePeriod::parse(other), other);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestDatePeriod)
#include "tst_DatePeriod.moc"
