/*
 * Checks surveySales on a table of three records whose amounts and close dates arrive as different
 * kinds, and checks dateForm on single texts. Both survey tests use the same table: a limit of
 * 1000 reads it whole, while a limit of 2 stops before its end. A RecordingMonitor passed along
 * shows the name of the pass and can ask the run to stop, which surfaces as an exception.
 */
#include "ConditionFixtures.h"
#include "FakeSalesTable.h"
#include "RecordingMonitor.h"

#include "conditions/SalesSurvey.h"
#include "host/Fields.h"

#include "QtSampleContent.h"
#include "TestMain.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using conditions::FieldSurvey;
using host::Value;
namespace f = host::field;

namespace {

// Returns a reference into the survey, which must therefore outlive it. A field that is missing
// throws, so a test stops there instead of reading a wrong entry.
const FieldSurvey& fieldOf(const conditions::SalesSurvey& survey, std::int16_t field)
{
    for (const FieldSurvey& surveyed : survey.fields) {
        if (surveyed.field == field)
            return surveyed;
    }
    throw std::logic_error("field not surveyed");
}

// Three records whose amounts and close dates come as the kinds a host may hand them over as.
FakeSalesTable mixedKinds()
{
    // Other fields, such as the units, are left out of the records on purpose of the count of
    // empty fields below.
    const auto record = [](int sale, Value amount, Value close) {
        return FakeSalesTable::Record{{f::SaleId, Value::fromText(saleId(sale))},
                                      {f::SaleContactId, Value::fromText(sample::P)},
                                      {f::Amount, std::move(amount)},
                                      {f::CloseDate, std::move(close)}};
    };
    return FakeSalesTable(std::vector<FakeSalesTable::Record>{
        record(1, Value::fromText("1,234.50"), Value::fromText("31.12.2024")),
        record(2, Value::fromText("99.5"), Value::fromDate(host::makeDateTime(2024, 3, 1))),
        record(3, Value::fromNumber(7), Value::fromText("2024-03-02")),
    });
}

} // namespace

// The check of what a host hands over: per field, the types that came and what reads as the
// field's kind, as a lookup would read it.
class TestSalesSurvey : public QObject {
    Q_OBJECT

private slots:
    void countsTypesAndWhatReadsAsTheFieldsKind()
    {
        FakeSalesTable sales = mixedKinds();
        const auto survey = conditions::surveySales(sales, 1000);
        QCOMPARE(survey.records, std::int64_t(3));
        QVERIFY(survey.wholeTable);
        // MoveFirst, then per record isEOF, ten fields and MoveNext, and the last isEOF.
        QCOMPARE(survey.hostCalls, std::int64_t(1 + 3 * 12 + 1));

        const FieldSurvey& amount = fieldOf(survey, f::Amount);
        // Types are counted as they arrive, before any reading: the two texts count as "text"
        // although "99.5" also reads as a number.
        QCOMPARE(amount.types, (std::map<std::string, std::int64_t>{{"text", 2}, {"number", 1}}));
        QCOMPARE(amount.readAsKind, std::int64_t(2)); // "1,234.50" is no plain number
        QVERIFY(amount.first && amount.first->value == Value::fromText("1,234.50"));
        QVERIFY(!amount.firstNumber);

        const FieldSurvey& close = fieldOf(survey, f::CloseDate);
        QCOMPARE(close.readAsKind, std::int64_t(2)); // "31.12.2024" is no plain date
        // No record holds this field, so it is empty three times, reads as its kind not once and
        // has no first value.
        const FieldSurvey& units = fieldOf(survey, f::Units);
        QCOMPARE(units.empty, std::int64_t(3));
        QCOMPARE(units.readAsKind, std::int64_t(0));
        QVERIFY(!units.first);
    }

    void readsNoMoreThanAskedAndStopsWhenAsked()
    {
        FakeSalesTable sales = mixedKinds();
        RecordingMonitor monitor;
        const auto survey = conditions::surveySales(sales, 2, monitor);
        // Two of the three records are read, so the survey must not claim the whole table.
        QCOMPARE(survey.records, std::int64_t(2));
        QVERIFY(!survey.wholeTable);
        QCOMPARE(monitor.passes(),
                 (std::vector<std::string>{"Reading sales/opportunity records"}));

        // The limit of 1000 would not end this run early; the stop at record 2 does, by throwing
        // RunStopped.
        RecordingMonitor stopping;
        stopping.stopAtRecord(2);
        QVERIFY_THROWS_EXCEPTION(conditions::RunStopped,
                                 conditions::surveySales(sales, 1000, stopping));
    }

    void dateFormsNameTheParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("day"); // of December 2024, as the text was read
        QTest::addColumn<QString>("form");
        QTest::newRow("day first") << "31.12.2024" << 31 << "dd.mm.yyyy";
        QTest::newRow("month first") << "12/31/2024" << 31 << "mm/dd/yyyy";
        QTest::newRow("year first") << "2024/12/31" << 31 << "yyyy/mm/dd";
        // Digits that are not part of the date become 9, so "10:30" is shown as "99:99".
        QTest::newRow("short year, time") << "12/31/24 10:30" << 31 << "mm/dd/yy 99:99";
        QTest::newRow("month name") << "31-Dec-2024" << 31 << "dd-aaa-yyyy";
        QTest::newRow("day or month") << "12.12.2024" << 12 << "??.??.yyyy";
    }

    void dateFormsNameTheParts()
    {
        QFETCH(QString, text);
        QFETCH(int, day);
        QFETCH(QString, form);
        const auto date = host::makeDateTime(2024, 12, unsigned(day));
        QCOMPARE(QString::fromStdString(conditions::dateForm(text.toStdString(), date)), form);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSalesSurvey)
#include "tst_SalesSurvey.moc"
