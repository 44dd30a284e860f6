#include "Form1Fixture.h"
#include "SampleConditions.h"

#include "TestMain.h"

#include "conditions/ConditionSet.h"
#include "host/LocalDateTime.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

using namespace sample;
using conditions::ConditionSet;

Q_DECLARE_METATYPE(ConditionSet)

namespace {

// Four contacts in the host's order P, Q, R, S, and sales whose fields tell the conditions apart:
//   sale  contact product     type     stage       probability amount      close
//   S1    Q       Widget      New      Prospect    50          1200.5      2024-02-29 23:30
//   S2    P       Gadget      Renewal  Closed/Won  90          99          2024-03-01
//   S3    R       Widget Pro  (none)   (none)      10          1500000000  2023-12-31
//   S4    Q       Gadget      New      Lost        20          (none)      2024-03-15
//   S5    S       Widget      Renewal  Prospect    (none)      5           (none)
host::DatabaseContent salesOfFourContacts()
{
    host::DatabaseContent content = contentWith({P, Q, R, S});
    content.sales = {
        sale("S00000000001", Q).product("Widget").type("New").stage("Prospect").probability(50)
            .amount(1200.5).close(2024, 2, 29, 23, 30),
        sale("S00000000002", P).product("Gadget").type("Renewal").stage("Closed/Won")
            .probability(90).amount(99).close(2024, 3, 1),
        sale("S00000000003", R).product("Widget Pro").probability(10).amount(1500000000)
            .close(2023, 12, 31),
        sale("S00000000004", Q).product("Gadget").type("New").stage("Lost").probability(20)
            .close(2024, 3, 15),
        sale("S00000000005", S).product("Widget").type("Renewal").stage("Prospect").amount(5),
    };
    return content;
}

} // namespace

// The OK run on conditions, end to end: conditions as the editor stores them, evaluated against
// the stand-in host's sales, combined with the lookup current at start, and shown by the host.
class TestForm1Conditions : public QObject {
    Q_OBJECT

    Form1Fixture f;

    // Opens the "meet certain conditions" path with `set` stored by the editor.
    void defineConditions(const ConditionSet& set)
    {
        f.perform(QStringLiteral("Label1_1"));
        f.form().setConditionsEditor([set](QWidget*) { conditions::conditionSet() = set; });
        f.click(QStringLiteral("cmdConditions"));
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());
    }

    // The view the host shows after the run, or nothing when the run found no records.
    std::optional<Ids> shownContacts() const
    {
        const auto state = f.hostState();
        if (state.views.empty()) {
            if (f.boxes().size() != 1 ||
                f.boxes()[0].text !=
                    QStringLiteral("No records were found that match the specified criteria."))
                throw std::runtime_error("neither a view nor the no-records box");
            return std::nullopt;
        }
        if (state.views.size() != 1 ||
            state.views[0].activeTab != std::optional<std::string>("Sales/Opportunities"))
            throw std::runtime_error("not one view on its sales tab");
        return state.views[0].contacts;
    }

private slots:
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void eachKindOfCondition_data()
    {
        using host::makeDateTime;
        QTest::addColumn<ConditionSet>("set");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Ids>("expected");

        QTest::newRow("one product")
            << listCondition("Products", {"Widget"}) << 0 << Ids{Q, S};
        QTest::newRow("any of two products, one a longer name")
            << listCondition("Products", {"Gadget", "Widget Pro"}) << 0 << Ids{P, R, Q};
        QTest::newRow("all of two products")
            << listCondition("Products", {"Gadget", "Widget"}, false) << 0 << Ids{Q};
        QTest::newRow("an empty type")
            << listCondition("Types", {"<<Empty>>"}) << 0 << Ids{R};
        QTest::newRow("a stage with a slash")
            << listCondition("Sales Stages", {"Closed/Won"}) << 0 << Ids{P};
        QTest::newRow("close dates, the last day at 23:30")
            << dateCondition(makeDateTime(2024, 2, 29), makeDateTime(2024, 3, 1)) << 0
            << Ids{Q, P};
        QTest::newRow("from-date after to-date")
            << dateCondition(makeDateTime(2024, 3, 1), makeDateTime(2024, 2, 29)) << 0 << Ids{};
        QTest::newRow("probabilities, both ends inclusive")
            << numericCondition("Probabilities", "10", "50") << 0 << Ids{Q, R};
        QTest::newRow("amounts with no maximum")
            << numericCondition("Amounts", "1000", "") << 0 << Ids{Q, R};
        QTest::newRow("two conditions on one record")
            << withSecondList(listCondition("Products", {"Widget"}), "Sales Stages", {"Prospect"})
            << 0 << Ids{Q, S};
        QTest::newRow("two conditions met only by different records")
            << withSecondList(listCondition("Products", {"Gadget"}), "Types", {"<<Empty>>"}) << 0
            << Ids{};
        // The lookup current at start is S, Q.
        QTest::newRow("add") << listCondition("Products", {"Gadget"}) << 1 << Ids{P, Q, S};
        QTest::newRow("narrow") << listCondition("Products", {"Gadget"}) << 2 << Ids{Q};
    }

    void eachKindOfCondition()
    {
        QFETCH(ConditionSet, set);
        QFETCH(int, mode);
        QFETCH(Ids, expected);
        f.start(salesOfFourContacts(), Ids{S, Q});
        defineConditions(set);
        f.click(QStringLiteral("Label4_%1").arg(mode));

        f.click(QStringLiteral("cmdOK"));

        const std::optional<Ids> shown = shownContacts();
        QCOMPARE(shown.value_or(Ids{}), expected);
        f.verifyReleasedAndEnded();
    }

    void stoppedRunLeavesTheDialogReady_data()
    {
        QTest::addColumn<bool>("onConditions");
        QTest::newRow("all contacts") << false;
        QTest::newRow("conditions") << true;
    }

    // Cancel in the progress dialog stops the run: the host is left as it was, and the dialog
    // is ready for another OK, which runs to its end.
    void stoppedRunLeavesTheDialogReady()
    {
        QFETCH(bool, onConditions);
        f.start(salesOfFourContacts(), Ids{S, Q});
        if (onConditions)
            defineConditions(listCondition("Products", {"Widget"}));
        f.click(QStringLiteral("Label4_1"));
        f.form().setProgressDelay(std::chrono::milliseconds(0));
        QPointer<QProgressDialog> shown;
        QTimer::singleShot(0, &f.form(), [&] {
            shown = f.form().findChild<QProgressDialog*>(QStringLiteral("runProgress"));
            QVERIFY(shown);
            QCOMPARE(shown->windowModality(), Qt::WindowModal);
            shown->cancel();
        });

        f.click(QStringLiteral("cmdOK"));

        QVERIFY(shown.isNull()); // gone with the run
        const auto state = f.hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        QCOMPARE(state.currentLookup, (Ids{S, Q}));
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(f.ends().isEmpty());
        QVERIFY(f.form().isVisible());
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        f.click(QStringLiteral("cmdOK"));

        const Ids found = onConditions ? Ids{Q, S} : Ids{Q, P, R, S};
        QCOMPARE(shownContacts().value_or(Ids{}), found);
        f.verifyReleasedAndEnded();
    }
};

ORVALEN_TEST_GUI_MAIN(TestForm1Conditions)
#include "tst_Form1Conditions.moc"
