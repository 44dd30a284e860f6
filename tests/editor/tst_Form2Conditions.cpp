/*
 * Tests how the condition editor's state travels between the stored settings, the global condition
 * set and the two panels. A typical test fills the settings or the condition set, attaches the
 * host, opens the editor, acts on it with the mouse and clicks Done, then compares the condition
 * set or opens a second editor to see what comes back. The condition set outlives the forms, so it
 * carries the state from one opening to the next within a test; the fixture resets it around each
 * test.
 */
#include "Form2Fixture.h"

#include "TestMain.h"
#include "conditions/ConditionSet.h"
#include "conditionsfile/ConditionsFile.h"
#include "host/LocalDateTime.h"

#include <chrono>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using conditions::conditionSet;

namespace {

using namespace explanation;
using Texts = std::vector<std::string>;

} // namespace

// Opening the editor, Done's checks and what Done stores, and reopening.
class TestForm2Conditions : public QObject {
    Q_OBJECT

private slots:
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void firstOpening_data()
    {
        QTest::addColumn<QString>("cond0");
        QTest::addColumn<QString>("cond1");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // A null text leaves the key out of the settings, while the next row's "" stores an empty
        // value; both are expected to fall back to Products.
        QTest::newRow("no settings") << QString() << QString() << "Products" << "Products";
        QTest::newRow("empty settings") << "" << "" << "Products" << "Products";
        QTest::newRow("Amounts and Sales Stages")
            << "Amounts" << "Sales Stages" << "Amounts" << "Sales Stages";
        QTest::newRow("other letter case") << "amounts" << "SALES STAGES" << "Products"
                                           << "Products";
        // "Units " ends in a space, so it is no exact field name and falls back like the unknown
        // "Prices".
        QTest::newRow("no field") << "Prices" << "Units " << "Products" << "Products";
    }

    // The field of the last run, when it names one exactly; the second panel disabled.
    void firstOpening()
    {
        QFETCH(QString, cond0);
        QFETCH(QString, cond1);
        QFETCH(QString, first);
        QFETCH(QString, second);
        storeFieldSettings(cond0, cond1);
        f.attach();
        auto& form = f.open();
        QCOMPARE(f.fieldShown(0), first);
        QCOMPARE(f.fieldShown(1), second);
        QVERIFY(!f.control<QCheckBox>("CheckCondition2")->isChecked());
        // The controls of the second panel are found by the 2 in their Tag property.
        // isEnabledTo(&form) also takes in disabled parents below the form, so a control inside a
        // disabled container counts as disabled.
        for (auto* control : form.findChildren<QWidget*>()) {
            if (control->property("Tag").toString().contains('2'))
                QVERIFY2(!control->isEnabledTo(&form), qPrintable(control->objectName()));
        }
        QVERIFY(f.control("cmdDone")->isEnabledTo(&form));
        if (first == "Products") {
            // The order ignores letter case: gizmo stands between Gadget and Widget, where a plain
            // character comparison would put it last.
            QCOMPARE(f.entries(0), (QStringList{"<<Empty>>", "Gadget", "gizmo", "Widget"}));
        } else {
            // In these rows a first field other than Products is Amounts, a numeric field: it
            // shows the bounds, with 0 already in the lower one, in place of the list.
            QVERIFY(!f.control("lblValue0")->isHidden());
            QCOMPARE(f.control<QLabel>("lblValue0")->text(), QStringLiteral("Between :"));
            QCOMPARE(f.control<QLineEdit>("txtValueMin0")->text(), QStringLiteral("0"));
            QCOMPARE(f.control<QLineEdit>("txtValueMax0")->text(), QString());
            QVERIFY(!f.control("Label3_0")->isHidden());
            QVERIFY(f.control("lstMainCriteria0")->isHidden());
        }
        // Lost is expected although no sales record of editorContent() has that stage, so the list
        // holds more than the stages in use.
        const QStringList secondEntries = second == "Products"
            ? QStringList{"<<Empty>>", "Gadget", "gizmo", "Widget"}
            : QStringList{"<<Empty>>", "Closed/Won", "Lost", "Proposal", "Prospect"};
        // The second panel's list is filled and visible even while the panel is disabled.
        QCOMPARE(f.entries(1), secondEntries);
        QVERIFY(!f.control("lstMainCriteria1")->isHidden());
        // The load reads the settings only: the record stays untouched.
        QCOMPARE(conditionSet().strCondField[0], std::string());
        QCOMPARE(conditionSet().strCondField[1], std::string());
    }

    void doneRefused_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // An empty `second` means that the test leaves both panels as they opened. The two texts
        // and titles differ in where they end with a full stop, and the comparison is exact.
        QTest::newRow("first list without an entry")
            << QString()
            << "You need to choose an item from the list for the 1st condition.\r\n"
               "Or if you don't want to apply a condition, click Cancel to exit the Define a "
               "condition window."
            << "The first condition is not properly defined";
        QTest::newRow("second list without an entry")
            << "Types"
            << "You need to choose an item from the list for the 2nd condition\r\n"
               "Or if you don't want to apply a second condition, uncheck Apply a second "
               "condition."
            << "The second condition is not properly defined.";
    }

    // The message, with its exact text and title and no icon; the editor stays open as it was.
    void doneRefused()
    {
        QFETCH(QString, second);
        QFETCH(QString, text);
        QFETCH(QString, title);
        f.attach();
        auto& form = f.open();
        if (!second.isEmpty()) {
            // The first condition gets a valid entry, so that the refusal comes from the second
            // one.
            f.selectEntries(0, {"Widget"});
            f.click("CheckCondition2");
            f.chooseField(1, second);
        }
        f.click("cmdDone");
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text, text);
        QCOMPARE(f.boxes()[0].title, title);
        QCOMPARE(f.boxes()[0].icon, QMessageBox::NoIcon);
        QCOMPARE(f.boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(form.isVisible());
        // With the second condition refused, the valid first one isn't stored either: the field is
        // still empty from the reset.
        QCOMPARE(conditionSet().strCondField[0], std::string());

        // Switching the second condition off lets Done store the first alone.
        if (!second.isEmpty()) {
            // A click on the label switches the check box off, just as a click on the box would.
            f.click("lbl2ndCondition");
            f.click("cmdDone");
            // Still the one box of the refusal: the second Done raised no other.
            QCOMPARE(f.boxes().size(), 1);
            QVERIFY(!form.isVisible());
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(conditionSet().strCondField[0], std::string("Products"));
            QCOMPARE(conditionSet().strCondItems[0], Texts{"Widget"});
            // Types was chosen in the second panel, but with the condition switched off its field
            // isn't stored. The value stays empty because no earlier Done had set it;
            // reopeningRestores() shows the case where one had.
            QCOMPARE(conditionSet().strCondField[1], std::string());
            QCOMPARE(conditionSet().intApplySecond, std::int16_t(0));
        }
    }

    void doneStoresLists()
    {
        f.attach();
        auto& form = f.open();
        // Two entries are selected before the click on lblAnd0, because the choice between any and
        // all is disabled while a single entry is selected, as itemsGoneFromTheHost() shows.
        f.selectEntries(0, {"Widget", "<<Empty>>"});
        f.click("lblAnd0");
        // The check box comes before the field choice: until it is checked, the second panel is
        // disabled and would not take the clicks.
        f.click("CheckCondition2");
        f.chooseField(1, "Sales Stages");
        f.selectEntries(1, {"Prospect", "Closed/Won"});
        f.click("cmdDone");
        QVERIFY(f.boxes().isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const auto& record = conditionSet();
        QCOMPARE(record.strCondField[0], std::string("Products"));
        // In the list's order, not the order of the clicks.
        QCOMPARE(record.strCondItems[0], (Texts{"<<Empty>>", "Widget"}));
        QCOMPARE(record.booCondMatchAny[0], false);
        QCOMPARE(record.strCondField[1], std::string("Sales Stages"));
        QCOMPARE(record.strCondItems[1], (Texts{"Closed/Won", "Prospect"}));
        // The second panel's mode was not touched, so this is the default: match any.
        QCOMPARE(record.booCondMatchAny[1], true);
        QCOMPARE(record.intApplySecond, std::int16_t(1));
    }

    // Numeric fields pass with empty bounds; dates pass in either order.
    void doneStoresBoundsAndDates()
    {
        f.attach();
        f.open();
        f.chooseField(0, "Amounts");
        // The lower bound opens as 0, so it has to be cleared to have both bounds empty. Done then
        // stores empty texts and doesn't put the 0 back.
        f.control<QLineEdit>("txtValueMin0")->clear();
        f.click("CheckCondition2");
        f.chooseField(1, "Forecasted Close Dates");
        // The first day is later than the second, and Done neither complains nor swaps them.
        f.control<QDateTimeEdit>("DTPicker1_1")->setDate(QDate(2024, 3, 31));
        f.control<QDateTimeEdit>("DTPicker2_1")->setDate(QDate(2024, 3, 1));
        f.click("cmdDone");
        QVERIFY(f.boxes().isEmpty());
        const auto& record = conditionSet();
        QCOMPARE(record.strCondField[0], std::string("Amounts"));
        QCOMPARE(record.strCondMin[0], std::string());
        QCOMPARE(record.strCondMax[0], std::string());
        QCOMPARE(record.strCondField[1], std::string("Forecasted Close Dates"));
        // setDate() changes the day and leaves the time of day, so the first picker still carries
        // the fixture's clock time of 14:05:09. The second value is expected as a bare day.
        QCOMPARE(host::formatDateTime(record.datCondFrom[1]), std::string("2024-03-31 14:05:09"));
        QCOMPARE(host::formatDateTime(record.datCondTo[1]), std::string("2024-03-01"));
        // What the kinds not chosen hold is left alone.
        QVERIFY(record.strCondItems[0].empty());
        QCOMPARE(record.datCondFrom[0], conditions::ZeroDate);
    }

    // Reopening after Done shows everything as it was left.
    void reopeningRestores()
    {
        f.attach();
        auto& first = f.open();
        f.selectEntries(0, {"gizmo", "Gadget"});
        f.click("lblAnd0");
        f.click("CheckCondition2");
        f.chooseField(1, "Units");
        QTest::keyClicks(f.control<QLineEdit>("txtValueMax1"), QStringLiteral("40"));
        f.click("cmdDone");
        // Has to be read before the next open(), which destroys the form that `first` refers to.
        QCOMPARE(first.result(), int(QDialog::Accepted));

        auto& form = f.open();
        QCOMPARE(f.fieldShown(0), QStringLiteral("Products"));
        // Clicked as gizmo, Gadget, but read back in the list's order.
        QCOMPARE(f.selectedEntries(0), (QStringList{"Gadget", "gizmo"}));
        QVERIFY(f.control<QRadioButton>("optAnd0")->isChecked());
        QVERIFY(!f.control<QRadioButton>("optOr0")->isChecked());
        QCOMPARE(f.control<QLabel>("lblExplanation0")->text(), AllItems);
        QVERIFY(f.control("optAnd0")->isEnabledTo(&form));
        QVERIFY(f.control<QCheckBox>("CheckCondition2")->isChecked());
        QCOMPARE(f.fieldShown(1), QStringLiteral("Units"));
        // The 0 was never typed: it is the opening value, stored by Done and restored with the 40.
        QCOMPARE(f.control<QLineEdit>("txtValueMin1")->text(), QStringLiteral("0"));
        QCOMPARE(f.control<QLineEdit>("txtValueMax1")->text(), QStringLiteral("40"));
        QVERIFY(f.control("txtValueMax1")->isEnabledTo(&form));

        // The second condition switched off: it shows again, disabled.
        f.click("CheckCondition2");
        f.click("cmdDone");
        f.open();
        QVERIFY(!f.control<QCheckBox>("CheckCondition2")->isChecked());
        QCOMPARE(f.fieldShown(1), QStringLiteral("Units"));
        QCOMPARE(f.control<QLineEdit>("txtValueMax1")->text(), QStringLiteral("40"));
        QVERIFY(!f.control("txtValueMax1")->isEnabledTo(&f.form()));
        QVERIFY(!f.control("cmbMain1")->isEnabledTo(&f.form()));
        QCOMPARE(conditionSet().intApplySecond, std::int16_t(0));
        // Done with the second condition off keeps the field stored by the earlier Done;
        // intApplySecond alone tells that it is not in use. That is what lets the panel show Units
        // and 40 again.
        QCOMPARE(conditionSet().strCondField[1], std::string("Units"));
    }

    void reopeningRestoresDates()
    {
        // The record is filled by hand, as if by an earlier Done, so that the load is tested apart
        // from the storing. The second date lies before the first and has to be shown that way.
        auto& record = conditionSet();
        record.strCondField[0] = "Forecasted Close Dates";
        record.datCondFrom[0] = host::makeDateTime(2023, 11, 2, 8, 15);
        record.datCondTo[0] = host::makeDateTime(2022, 1, 31);
        record.strCondField[1] = "Competitors";
        record.strCondItems[1] = {"Rival Co"};
        record.booCondMatchAny[1] = true;
        record.intApplySecond = 1;
        f.attach();
        f.open();
        QCOMPARE(f.control<QDateTimeEdit>("DTPicker1_0")->dateTime(),
                 QDateTime(QDate(2023, 11, 2), QTime(8, 15)));
        QCOMPARE(f.control<QDateTimeEdit>("DTPicker2_0")->date(), QDate(2022, 1, 31));
        QCOMPARE(f.selectedEntries(1), QStringList{"Rival Co"});
        // The restore of the second panel's mode shows the "Or" text.
        QCOMPARE(f.control<QLabel>("lblExplanation1")->text(), AnyItem);
    }

    // Days that a conditions file counted from today keep that form through Done while the user
    // leaves them; a day changed in the editor is a fixed day from then on.
    void changingADayMakesItFixed()
    {
        using namespace std::chrono;
        // The file is read as of 10 February 2024, the same day as the fixture's clock, so both
        // agree on today. On that day today-7 is 3 February and today+30 is 11 March, as February
        // 2024 has 29 days.
        conditionSet() = conditionsfile::readConditionsFile(R"({"version": 2, "conditions": [
                {"field": "Forecasted Close Dates", "from": "today-7", "to": "today+30"},
                {"field": "Forecasted Close Dates", "period": "next quarter"}]})",
                                                        local_days{year{2024} / 2 / 10})
                             .conditions.value();
        const conditions::RelativeDates days{"today-7", "today+30", ""};
        const conditions::RelativeDates quarter{"", "", "next quarter"};
        f.attach();
        f.open();
        f.click("cmdDone");
        // Done without a change must not turn the counted days into the fixed dates that the
        // pickers show.
        QVERIFY(conditionSet().relativeDates[0] == days);
        QVERIFY(conditionSet().relativeDates[1] == quarter);

        f.open();
        f.control<QDateTimeEdit>("DTPicker1_0")->setDate(QDate(2024, 2, 1));
        f.click("cmdDone");
        // The two ends are fixed separately: a new first day empties `from` and leaves `to` as
        // today+30.
        QVERIFY(conditionSet().relativeDates[0] == (conditions::RelativeDates{"", "today+30", ""}));
        QVERIFY(conditionSet().relativeDates[1] == quarter);

        f.open();
        f.control<QDateTimeEdit>("DTPicker2_1")->setDate(QDate(2024, 6, 1));
        f.click("cmdDone");
        // A period covers both ends with one text, so changing one of them drops it whole. The
        // untouched first day stays at the value the period had given, 1 April 2024.
        QVERIFY(conditionSet().relativeDates[1].empty());
        QCOMPARE(host::formatDateTime(conditionSet().datCondFrom[1]), std::string("2024-04-01"));

        // A change cancelled changes nothing.
        f.open();
        f.control<QDateTimeEdit>("DTPicker2_0")->setDate(QDate(2024, 6, 1));
        f.click("cmdCancel");
        // The picker's change lives in the form until Done, so Cancel leaves the record with the
        // counted day.
        QCOMPARE(conditionSet().relativeDates[0].to, std::string("today+30"));
    }

    // Conditions put back (from a file, or from Done) are seen at once: each list starts at its
    // first selected entry, and the keyboard goes on from there.
    void restoredListsShowTheirFirstSelection()
    {
        host::DatabaseContent content = editorContent();
        content.products.clear();
        content.competitors.clear();
        // Forty entries make the lists longer than their viewports, so that the restore has to
        // scroll. The two-digit numbers keep the order of the texts equal to that of the numbers:
        // without the padding, Product 4 would sort after Product 35.
        for (int i = 1; i <= 40; ++i) {
            content.products.push_back(QString("Product %1").arg(i, 2, 10, QChar('0')).toStdString());
            content.competitors.push_back(QString("Rival %1").arg(i, 2, 10, QChar('0')).toStdString());
        }
        auto& record = conditionSet();
        record.strCondField[0] = "Products";
        // Stored in reverse on purpose: the first selection means the first in the list, Product
        // 31, not the first in the record.
        record.strCondItems[0] = {"Product 35", "Product 31"};
        record.booCondMatchAny[0] = true;
        record.strCondField[1] = "Competitors";
        record.strCondItems[1] = {"Rival 22"};
        record.booCondMatchAny[1] = true;
        record.intApplySecond = 1;
        f.attach(content);
        f.open();
        const QStringList firsts{"Product 31", "Rival 22"};
        for (int slot = 0; slot < 2; ++slot) {
            auto* list = f.control<QListWidget>(QString("lstMainCriteria%1").arg(slot));
            const QList<QListWidgetItem*> found = list->findItems(firsts[slot], Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            QListWidgetItem* first = found.first();
            QCOMPARE(list->currentItem(), first);
            QVERIFY(first->isSelected());
            const QRect row = list->visualItemRect(first);
            // The row has to lie wholly inside the viewport, not just touch it.
            QVERIFY2(row.top() >= 0 && row.bottom() < list->viewport()->height(),
                     qPrintable(QString("row %1 of a viewport %2 high").arg(row.top())
                                    .arg(list->viewport()->height())));
            // Stricter than the check above: the entry is the one at the top edge. A list can't
            // scroll past its end, so this needs the ten rows from Product 31 to Product 40 to
            // fill the viewport.
            QCOMPARE(list->itemAt(QPoint(4, 1)), first);
        }
        QCOMPARE(f.selectedEntries(0), (QStringList{"Product 31", "Product 35"}));
    }

    // Stored items the host no longer lists are passed over; the next Done forgets them.
    void itemsGoneFromTheHost()
    {
        // `record` refers to the global set itself, so after Done it shows what was stored,
        // without being fetched again.
        auto& record = conditionSet();
        record.strCondField[0] = "Products";
        record.strCondItems[0] = {"Retired", "Widget"};
        record.booCondMatchAny[0] = false;
        f.attach();
        auto& form = f.open();
        QCOMPARE(f.selectedEntries(0), QStringList{"Widget"});
        // Of the two stored items just Widget is left, and with one entry selected the mode can't
        // be changed. The stored choice of all still shows, so that it isn't lost at the next
        // Done.
        QVERIFY(!f.control("optAnd0")->isEnabledTo(&form));
        QVERIFY(f.control<QRadioButton>("optAnd0")->isChecked());
        f.click("cmdDone");
        QCOMPARE(record.strCondItems[0], Texts{"Widget"});
    }

    // Items with the separators of a list kept as one text come back exactly.
    void itemsWithSeparators()
    {
        host::DatabaseContent content = editorContent();
        // If the items were joined with ~ and split again, A~B would come back as A and B, which
        // are both in the list and would be selected wrongly. C/D and c/d differ in letter case
        // alone, so the restore has to match case as well.
        content.products = {"A~B", "A", "B", "C/D", "c/d"};
        f.attach(content);
        f.open();
        f.selectEntries(0, {"A~B", "C/D"});
        f.click("cmdDone");
        QCOMPARE(conditionSet().strCondItems[0], (Texts{"A~B", "C/D"}));
        f.open();
        QCOMPARE(f.selectedEntries(0), (QStringList{"A~B", "C/D"}));
    }

    // The handlers that the load runs inside itself: the field choice of each panel in turn,
    // the check box's without a focus move, the list's for every restored entry.
    void loadNestsTheHandlers()
    {
        // The second condition is switched on but has no stored field, so its panel takes Sales
        // Stages from the settings while the first takes Types from the record.
        auto& record = conditionSet();
        record.strCondField[0] = "Types";
        record.strCondItems[0] = {"New", "Renewal"};
        record.booCondMatchAny[0] = true;
        record.intApplySecond = 1;
        storeFieldSettings(QString(), "Sales Stages");
        f.attach();
        // Not shown, so that what is seen comes from the load alone and not from the window's
        // activation.
        auto& form = f.open(false);
        const host::CallLog calls = f.calls();
        const auto position = [&](const std::string& line) {
            // A line that was not logged gives calls.size(), the position past the end.
            return std::find(calls.begin(), calls.end(), line) - calls.begin();
        };
        QVERIFY(position("DropDownListTable.SetScope(2)") < position("Database.sales()"));
        // Shows that the sales() call was logged at all; with the comparison above, this proves
        // the same for SetScope(2), which would otherwise stand at the end and not before it.
        QVERIFY(position("Database.sales()") < std::ptrdiff_t(calls.size()));
        // The list's handler ran for the restored entries: two of them enable the mode.
        QCOMPARE(f.selectedEntries(0), (QStringList{"New", "Renewal"}));
        QVERIFY(f.control("optAnd0")->isEnabledTo(&form));
        // The check box changed during the restore and switched the second panel on; nothing
        // took the focus that the window will give when it shows.
        QVERIFY(f.control<QCheckBox>("CheckCondition2")->isChecked());
        QVERIFY(f.control("lstMainCriteria1")->isEnabledTo(&form));
        // Setting the check box by a user's click may move the focus; during the load no child may
        // have taken it.
        QCOMPARE(form.focusWidget(), nullptr);
        QCOMPARE(f.fieldShown(1), QStringLiteral("Sales Stages"));
    }

private:
    // One fixture serves all the tests of the class; init() and cleanup() give each of them a
    // fresh state.
    Form2Fixture f;
};

ORVALEN_TEST_GUI_MAIN(TestForm2Conditions)
#include "tst_Form2Conditions.moc"
