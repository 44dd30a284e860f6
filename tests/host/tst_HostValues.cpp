#include "host/LocalDateTime.h"
#include "host/QuotedText.h"
#include "host/Value.h"

#include "ExpectFault.h"
#include "TestMain.h"

#include <chrono>
#include <cstdint>
#include <limits>

using host::LocalDateTime;
using host::Value;

namespace {

LocalDateTime secondsSinceEpoch(std::int64_t seconds)
{
    return LocalDateTime{std::chrono::seconds{seconds}};
}

} // namespace

// What the host's values look like in text, and the values that have no text form.
class TestHostValues : public QObject {
    Q_OBJECT

private slots:
    void quotesAtMostAShortPiece_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray eighty(80, 'A');
        QTest::newRow("short") << QByteArray("Ann Lee") << QByteArray("\"Ann Lee\"");
        QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
        QTest::newRow("exactly the limit") << eighty << "\"" + eighty + "\"";
        QTest::newRow("one over") << eighty + "B" << "\"" + eighty + "...\" (81 characters)";
        QTest::newRow("a megabyte") << QByteArray(1 << 20, 'A')
                                    << "\"" + eighty + "...\" (1048576 characters)";
        // 100 two-byte characters: counted and cut as characters, never inside one.
        QByteArray umlauts;
        for (int i = 0; i < 100; ++i)
            umlauts += "\xc3\xa4";
        QTest::newRow("multi-byte characters")
            << umlauts << "\"" + umlauts.left(160) + "...\" (100 characters)";
        QTest::newRow("80 multi-byte characters")
            << umlauts.left(160) << "\"" + umlauts.left(160) + "\"";
    }

    void quotesAtMostAShortPiece()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(host::quoted(text.toStdString())), expected);
        const QByteArray unquoted = expected.mid(1).replace("\"", "");
        QCOMPARE(QByteArray::fromStdString(host::shortened(text.toStdString())), unquoted);
    }

    void formatsDatesOfTheCalendarsYears_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text"); // empty: out of range
        QTest::newRow("first day") << qint64(-62167219200) << "0000-01-01";
        QTest::newRow("last second") << qint64(253402300799) << "9999-12-31 23:59:59";
        QTest::newRow("a second before") << qint64(-62167219201) << QString();
        QTest::newRow("a second after") << qint64(253402300800) << QString();
        QTest::newRow("smallest count") << std::numeric_limits<qint64>::min() << QString();
        QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << QString();
    }

    void formatsDatesOfTheCalendarsYears()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const LocalDateTime date = secondsSinceEpoch(seconds);
        QCOMPARE(host::isInTextRange(date), !text.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(QString::fromStdString(host::formatDateTime(date)), text);
            QCOMPARE(QString::fromStdString(Value::fromDate(date).toText()), text);
            QCOMPARE(host::parseDateTime(text.toStdString()), std::optional(date));
            return;
        }
        EXPECT_FAULT(host::Fault::Overflow, host::formatDateTime(date));
        EXPECT_FAULT(host::Fault::Overflow, Value::fromDate(date).toText());
    }

    void numbersWithoutTextAreAnOverflow_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text"); // empty: overflow
        QTest::newRow("largest") << std::numeric_limits<double>::max()
                                 << "1.7976931348623157e+308";
        QTest::newRow("fraction") << 15.5 << "15.5";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QString();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QString();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QString();
    }

    void numbersWithoutTextAreAnOverflow()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        if (text.isEmpty())
            EXPECT_FAULT(host::Fault::Overflow, Value::fromNumber(number).toText());
        else
            QCOMPARE(QString::fromStdString(Value::fromNumber(number).toText()), text);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestHostValues)
#include "tst_HostValues.moc"
