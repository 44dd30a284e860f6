#include "TestMain.h"

#include "app/Clock.h"

#include <QByteArray>

#include <cstdlib>
#include <ctime>

namespace {

// The process's time zone, as the system clock's local time follows it.
void setZone(const QByteArray& zone)
{
    if (zone.isNull())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", zone.constData(), 1);
    ::tzset();
}

} // namespace

// Today, the day that conditions count from, is the date on the local calendar at the clock's
// moment, also where the date in UTC is another: in zones 14 hours east and 12 hours west of UTC,
// the same moment falls on two different days.
class TestClock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }

    void cleanup()
    {
        app::Clock::set({});
        setZone(m_zone.isEmpty() ? QByteArray() : m_zone);
    }

    void todayOnTheLocalCalendar_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("toldInUtc");
        QTest::addColumn<QString>("today");
        const QByteArray east = "<+14>-14";
        const QByteArray west = "<-12>+12";
        QTest::newRow("far east, already the next quarter")
            << east << "2024-03-31T11:00:00Z" << false << "2024-04-01";
        QTest::newRow("far east, the year's last second")
            << east << "2024-12-31T09:59:59Z" << false << "2024-12-31";
        QTest::newRow("far east, the new year") << east << "2024-12-31T10:00:00Z" << false
                                                << "2025-01-01";
        QTest::newRow("far west, still the leap day")
            << west << "2024-03-01T11:59:59Z" << false << "2024-02-29";
        QTest::newRow("far west, the month's first day")
            << west << "2024-03-01T12:00:00Z" << false << "2024-03-01";
        QTest::newRow("far east, a clock that tells UTC")
            << east << "2024-03-31T11:00:00Z" << true << "2024-04-01";
        QTest::newRow("far west, a clock that tells UTC")
            << west << "2025-01-01T06:00:00Z" << true << "2024-12-31";
    }

    void todayOnTheLocalCalendar()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(bool, toldInUtc);
        QFETCH(QString, today);
        setZone(zone);
        const QDateTime instant = QDateTime::fromString(moment, Qt::ISODate);
        QVERIFY(instant.isValid());
        const QDateTime told = toldInUtc ? instant.toUTC() : instant.toLocalTime();
        app::Clock::set([told] { return told; });

        using namespace std::chrono;
        const year_month_day day{app::Clock::today()};
        const QDate date(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
        QCOMPARE(date.toString(Qt::ISODate), today);
    }

private:
    QByteArray m_zone;
};

ORVALEN_TEST_GUILESS_MAIN(TestClock)
#include "tst_Clock.moc"
