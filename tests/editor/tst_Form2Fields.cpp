#include "Form2Fixture.h"

#include "TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace sample;

// Choosing a field: the heading, the lists read from the host, the default dates, the bounds.
class TestForm2Fields : public QObject {
    Q_OBJECT

private slots:
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    // The host's items and "<<Empty>>", in the list's own order: alphabetical whatever the
    // letter case, whatever the host's order.
    void dropDownLists_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("products")
            << "Products" << QStringList{"<<Empty>>", "Gadget", "gizmo", "Widget"};
        QTest::newRow("types") << "Types" << QStringList{"<<Empty>>", "New", "Renewal"};
        QTest::newRow("competitors") << "Competitors" << QStringList{"<<Empty>>", "Rival Co"};
    }

    void dropDownLists()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        f.attach();
        f.open();
        f.chooseField(0, field);
        QCOMPARE(f.entries(0), expected);
        QCOMPARE(f.selectedEntries(0), QStringList());
        QCOMPARE(f.control<QLabel>("Label2_0")->text(),
                 QStringLiteral("Select one or more ") + field + QStringLiteral(" :"));
    }

    void emptyDropDownList()
    {
        host::DatabaseContent content = editorContent();
        content.competitors.clear();
        f.attach(content);
        f.open();
        f.chooseField(0, "Competitors");
        QCOMPARE(f.entries(0), QStringList{"<<Empty>>"});
    }

    // The stages of the records, each once, and the fixed three; the same in either panel and
    // however often the field is chosen.
    void salesStages()
    {
        host::DatabaseContent content = editorContent();
        content.sales.push_back(sale("SALE00000006", Q).stage("Lost"));
        content.sales.push_back(sale("SALE00000007", Q).stage("Prospecting"));
        content.sales.push_back(sale("SALE00000008", R).stage("Won"));
        f.attach(content);
        f.open();
        f.click("CheckCondition2");
        const QStringList expected{"<<Empty>>", "Closed/Won", "Lost",       "Proposal",
                                   "Prospect",  "Prospecting", "Won"};
        f.chooseField(0, "Sales Stages");
        QCOMPARE(f.entries(0), expected);
        f.chooseField(1, "Sales Stages");
        QCOMPARE(f.entries(1), expected);
        f.chooseField(0, "Sales Stages");
        QCOMPARE(f.entries(0), expected);
        QCOMPARE(f.control<QLabel>("Label2_1")->text(),
                 QStringLiteral("Select one or more Sales Stages :"));
    }

    void dateDefaults_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("lastDay");
        QTest::newRow("10 February 2024") << QDateTime(QDate(2024, 2, 10), QTime(14, 5, 9))
                                          << QDate(2024, 2, 29);
        QTest::newRow("5 December 2024") << QDateTime(QDate(2024, 12, 5), QTime(0, 0, 1))
                                         << QDate(2024, 12, 31);
    }

    // Every choice of the date field sets the range anew: from now to the month's last day.
    void dateDefaults()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, lastDay);
        f.attach();
        f.open();
        f.click("CheckCondition2");
        f.setNow(now);
        for (int slot : {0, 1}) {
            f.chooseField(slot, "Forecasted Close Dates");
            auto* from = f.control<QDateTimeEdit>(QStringLiteral("DTPicker1_%1").arg(slot));
            auto* to = f.control<QDateTimeEdit>(QStringLiteral("DTPicker2_%1").arg(slot));
            QCOMPARE(from->date(), now.date());
            QCOMPARE(to->date(), lastDay);
            from->setDate(QDate(2020, 1, 1));
            f.chooseField(slot, "Units");
            QCOMPARE(from->date(), QDate(2020, 1, 1));
            f.chooseField(slot, "Forecasted Close Dates");
            QCOMPARE(from->date(), now.date());
        }
    }

    // The bound boxes keep what they hold through other numeric fields, and through a list.
    void boundsKeepTheirDigits()
    {
        f.attach();
        f.open();
        f.chooseField(0, "Probabilities");
        auto* minimum = f.control<QLineEdit>("txtValueMin0");
        auto* maximum = f.control<QLineEdit>("txtValueMax0");
        QTest::keyClicks(minimum, QStringLiteral("5"));
        QTest::keyClicks(maximum, QStringLiteral("80"));
        f.chooseField(0, "Units");
        f.chooseField(0, "Types");
        f.chooseField(0, "Amounts");
        QCOMPARE(minimum->text(), QStringLiteral("05"));
        QCOMPARE(maximum->text(), QStringLiteral("80"));
        QVERIFY(!minimum->isHidden());
    }

    // Another list field empties the list and its selection and disables the mode controls.
    void anotherListStartsAfresh()
    {
        f.attach();
        auto& form = f.open();
        f.selectEntries(0, {"Widget", "Gadget"});
        QVERIFY(f.control("optAnd0")->isEnabledTo(&form));
        f.chooseField(0, "Types");
        QCOMPARE(f.entries(0), (QStringList{"<<Empty>>", "New", "Renewal"}));
        QCOMPARE(f.selectedEntries(0), QStringList());
        QVERIFY(!f.control("optAnd0")->isEnabledTo(&form));
    }

    // Picking the field that the box shows already starts afresh, from the list read before.
    void pickingTheSameFieldAgainStartsAfresh()
    {
        f.attach();
        f.open();
        f.selectEntries(0, {"Widget"});
        f.clearCalls();
        f.chooseField(0, "Products");
        QCOMPARE(f.selectedEntries(0), QStringList());
        QCOMPARE(f.entries(0), (QStringList{"<<Empty>>", "Gadget", "gizmo", "Widget"}));
        QCOMPARE(f.calls(), host::CallLog{});
    }

    // Each list is read from the host once while the editor is open, whichever panel and however
    // often its field is chosen; the next opening reads afresh.
    void listsAreReadOncePerOpening()
    {
        f.attach();
        const QStringList lists{"Products", "Types", "Competitors", "Sales Stages"};
        const std::vector<std::string> firstCalls{
            "DropDownListTable.SetScope(1)", "DropDownListTable.SetScope(2)",
            "DropDownListTable.SetScope(3)", "Database.sales()"};
        for (int opening = 1; opening <= 2; ++opening) {
            f.open();
            f.click("CheckCondition2");
            for (int round = 0; round < 2; ++round) {
                for (const QString& field : lists) {
                    for (int slot : {0, 1})
                        f.chooseField(slot, field);
                }
            }
            QCOMPARE(f.entries(1).size(), 5); // the stages of the records and the fixed three
            const host::CallLog calls = f.calls();
            for (const auto& call : firstCalls)
                QCOMPARE(std::count(calls.begin(), calls.end(), call), opening);
        }
    }

    // A reading of the sales stages that takes long shows its progress; Stop leaves the field
    // unchosen and the editor usable, and the next choice reads the stages again.
    void stoppingTheSalesStageRead()
    {
        f.attach();
        auto& form = f.open();
        form.setProgressDelay(std::chrono::milliseconds(0));
        QTimer stopper;
        QPointer<QProgressDialog> shown;
        QObject::connect(&stopper, &QTimer::timeout, &form, [&] {
            shown = form.findChild<QProgressDialog*>(QStringLiteral("runProgress"));
            if (!shown)
                return;
            stopper.stop();
            QCOMPARE(shown->windowModality(), Qt::WindowModal);
            shown->cancel();
        });
        stopper.start(0);
        f.chooseField(0, "Sales Stages");

        QVERIFY(!stopper.isActive()); // the dialog was shown and stopped
        QVERIFY(shown.isNull()); // and gone with the reading
        auto* box = f.control<QComboBox>("cmbMain0");
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(f.control("lstMainCriteria0")->isHidden());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        f.chooseField(0, "Sales Stages");
        QCOMPARE(box->currentText(), QStringLiteral("Sales Stages"));
        QCOMPARE(f.entries(0),
                 (QStringList{"<<Empty>>", "Closed/Won", "Lost", "Proposal", "Prospect"}));
        QVERIFY(!f.control("lstMainCriteria0")->isHidden());
        const host::CallLog calls = f.calls();
        QCOMPARE(std::count(calls.begin(), calls.end(), "Database.sales()"), 2);
    }

private:
    Form2Fixture f;
};

ORVALEN_TEST_GUI_MAIN(TestForm2Fields)
#include "tst_Form2Fields.moc"
