/*
 * Opens the editor dialog through a shared fixture, sends it clicks and keys, and compares the
 * state of its controls with what is expected. The tests keep one order: f.attach(), then whatever
 * the editor is to find at its start (stored field settings or a filled condition set), then
 * f.open(), then the input. That seeding has to come before f.open(), because the expectations
 * describe an editor that started with those values. Controls are found by object name, and the
 * slot number 0 or 1 stands for the first or second panel. Results that would be stored are looked
 * for in conditions::conditionSet().
 */
#include "Form2Fixture.h"

#include "TestMain.h"
#include "conditions/ConditionSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>

namespace {

using namespace explanation;

// The controls of the second panel that the check box switches.
const QStringList SecondPanel{"Frame1",       "cmbMain1",     "Frame3_1",    "lblExplanation1",
                              "Label2_1",     "lstMainCriteria1", "lblValue2", "lblValue3",
                              "txtValueMin1", "txtValueMax1", "Label3_1",    "DTPicker1_1",
                              "DTPicker2_1"};

} // namespace

// The editor's small handlers: the check box, the mode options, the list, the bound boxes, Cancel.
class TestForm2Handlers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row as well as around every plain test, so
    // no row should rely on what the row before it did.
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void secondConditionSwitch_data()
    {
        // The same switch is driven through the box and through its label, each in a fresh and in
        // a restored editor, because the two differ in where a click leaves the focus.
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("restored");
        QTest::newRow("box") << "CheckCondition2" << false;
        QTest::newRow("label") << "lbl2ndCondition" << false;
        QTest::newRow("box, after a restore") << "CheckCondition2" << true;
        QTest::newRow("label, after a restore") << "lbl2ndCondition" << true;
    }

    // The switch enables the second panel whatever it shows; the focus goes to the field box of
    // the panel just switched on or back to the first, except in an editor that restored.
    void secondConditionSwitch()
    {
        QFETCH(QString, by);
        QFETCH(bool, restored);
        f.attach();
        // The second panel is put on the date field, which hides its list and bound boxes.
        // SecondPanel names those too, so the test shows that enabling does not depend on what is
        // visible.
        storeFieldSettings(QString(), "Forecasted Close Dates");
        // A field already in the condition set when the editor opens is what makes this a restored
        // editor.
        if (restored) {
            conditions::conditionSet().strCondField[0] = "Amounts";
        }
        auto& form = f.open();
        f.activate();
        // Collects names in the order of SecondPanel, so the result can be compared with that list
        // directly and a failure names the control. isEnabledTo stops at the form, so the form's
        // own state plays no part. The second panel's mode controls are not in the list, since
        // they also depend on how many entries are selected.
        const auto enabledInSecond = [&] {
            QStringList enabled;
            for (const auto& name : SecondPanel) {
                if (f.control(name)->isEnabledTo(&form))
                    enabled << name;
            }
            return enabled;
        };
        QCOMPARE(enabledInSecond(), QStringList());
        // The focus is parked on a control that the switch has no interest in. A later change of
        // focus then comes from the click or its handler, and the label rows have a known place to
        // stay.
        f.control("cmdDone")->setFocus();

        f.click(by);
        QVERIFY(f.control<QCheckBox>("CheckCondition2")->isChecked());
        QCOMPARE(enabledInSecond(), SecondPanel);
        // Where the click itself leaves the focus: on the box, or where it was for the label.
        const QString clickedFocus = by == "CheckCondition2" ? by : QStringLiteral("cmdDone");
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 restored ? clickedFocus : QStringLiteral("cmbMain1"));

        // Parked again before switching off: the first click may have left the focus in cmbMain1,
        // and Qt moves the focus away from a widget that becomes disabled, which would blur what
        // the handler itself does.
        f.control("cmdDone")->setFocus();
        f.click(by);
        QVERIFY(!f.control<QCheckBox>("CheckCondition2")->isChecked());
        QCOMPARE(enabledInSecond(), QStringList());
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 restored ? clickedFocus : QStringLiteral("cmbMain0"));
    }

    // One selected entry leaves the mode controls disabled, two enable them, one again disables
    // them and keeps the mode.
    void modeControlsFollowTheSelection()
    {
        f.attach();
        auto& form = f.open();
        f.click("CheckCondition2");
        const QStringList firstMode{"optOr0", "optAnd0", "lblOr0", "lblAnd0", "lblExplanation0"};
        const auto enabled = [&](const QStringList& names) {
            QStringList result;
            for (const auto& name : names) {
                if (f.control(name)->isEnabledTo(&form))
                    result << name;
            }
            return result;
        };
        f.clickEntry(0, "Widget");
        QCOMPARE(enabled(firstMode), QStringList());
        // The second click adds to the selection, so the count goes from one to two, the least
        // that enables the mode controls.
        f.clickEntry(0, "gizmo");
        QCOMPARE(enabled(firstMode), firstMode);
        // "And" has to be chosen now, while two entries are selected, so that the next step can
        // show the choice outliving the disabled state.
        f.click("lblAnd0");
        // Clicking a selected entry again takes it out: of Widget and gizmo only gizmo remains,
        // and the count is back to one.
        f.clickEntry(0, "Widget");
        QCOMPARE(f.selectedEntries(0), QStringList{"gizmo"});
        QCOMPARE(enabled(firstMode), QStringList());
        QVERIFY(f.control<QRadioButton>("optAnd0")->isChecked());
        QCOMPARE(f.control<QLabel>("lblExplanation0")->text(), AllItems);
        // Shift+click selects a range: the second panel enables its "Or" alone.
        f.clickEntry(1, "<<Empty>>", Qt::NoModifier);
        // The plain click before sets the start of the range. From there to gizmo the list holds
        // "<<Empty>>", Gadget and gizmo, so three entries are selected.
        f.clickEntry(1, "gizmo", Qt::ShiftModifier);
        QCOMPARE(f.selectedEntries(1), (QStringList{"<<Empty>>", "Gadget", "gizmo"}));
        // The "And" pair is asked for as well, so the shorter result shows that it stays disabled
        // with several entries selected.
        QCOMPARE(enabled({"optOr1", "lblOr1", "optAnd1", "lblAnd1"}),
                 (QStringList{"optOr1", "lblOr1"}));
    }

    void modeTexts_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("orChosen");
        QTest::addColumn<QString>("text");
        QTest::newRow("first, as it opens") << 0 << QStringList{} << true << AnyItem;
        QTest::newRow("first, And by label") << 0 << QStringList{"lblAnd0"} << false << AllItems;
        QTest::newRow("first, And by option") << 0 << QStringList{"optAnd0"} << false << AllItems;
        QTest::newRow("first, Or by label")
            << 0 << QStringList{"lblAnd0", "lblOr0"} << true << AnyItem;
        QTest::newRow("first, Or by option")
            << 0 << QStringList{"optAnd0", "optOr0"} << true << AnyItem;
        // The second panel opens with "Or" already checked but with a text of its own. The two
        // rows below click that checked "Or" and expect AnyItem, so the text must follow the click
        // and not a change of the option's state.
        QTest::newRow("second, as it opens") << 1 << QStringList{} << true << SecondFilters;
        QTest::newRow("second, Or by label") << 1 << QStringList{"lblOr1"} << true << AnyItem;
        QTest::newRow("second, Or by option") << 1 << QStringList{"optOr1"} << true << AnyItem;
    }

    // Every click on a mode, by its option or its label, shows that mode's text, also when the
    // mode was chosen already.
    void modeTexts()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, clicks);
        QFETCH(bool, orChosen);
        QFETCH(QString, text);
        f.attach();
        f.open();
        f.click("CheckCondition2");
        // Two entries are needed first, because the mode controls are disabled below that and
        // would not react to the clicks.
        f.selectEntries(slot, {"Gadget", "Widget"});
        for (const auto& name : clicks)
            f.click(name);
        const QString digit = QString::number(slot);
        QCOMPARE(f.control<QRadioButton>("optOr" + digit)->isChecked(), orChosen);
        QCOMPARE(f.control<QRadioButton>("optAnd" + digit)->isChecked(), !orChosen);
        QCOMPARE(f.control<QLabel>("lblExplanation" + digit)->text(), text);
    }

    // In the second panel "And" never shows, whatever the field and the selection; its
    // explanation stays visible for every kind.
    void secondPanelNeverShowsAnd()
    {
        f.attach();
        auto& form = f.open();
        f.click("CheckCondition2");
        // Products comes last so that the panel also returns to a list after a date and a numeric
        // field, a switch that could bring "And" back.
        for (const auto* field : {"Types", "Forecasted Close Dates", "Units", "Products"}) {
            f.chooseField(1, field);
            // Only list fields show the list. Selecting all of it gives more than one entry, the
            // case in which the first panel would enable "And".
            if (!f.control("lstMainCriteria1")->isHidden())
                f.selectEntries(1, f.entries(1));
            QVERIFY2(f.control("optAnd1")->isHidden(), field);
            QVERIFY2(f.control("lblAnd1")->isHidden(), field);
            QVERIFY2(!f.control("optAnd1")->isEnabledTo(&form), field);
            QVERIFY2(!f.control("lblExplanation1")->isHidden(), field);
        }
    }

    // The bound boxes in the dialog: only digits reach them; Enter neither stores nor closes.
    void boundBoxes()
    {
        f.attach();
        storeFieldSettings("Units", QString());
        auto& form = f.open();
        f.activate();
        auto* minimum = f.control<QLineEdit>("txtValueMin0");
        QCOMPARE(minimum->text(), QStringLiteral("0"));
        QCOMPARE(f.control<QLineEdit>("txtValueMax0")->text(), QString());
        minimum->setFocus();
        minimum->selectAll();
        // The selected "0" is replaced by the first digit; "a" and the comma are dropped, so 12a,5
        // arrives as 125.
        QTest::keyClicks(minimum, QStringLiteral("12a,5"));
        QCOMPARE(minimum->text(), QStringLiteral("125"));
        QTest::keyClick(minimum, Qt::Key_Backspace);
        QCOMPARE(minimum->text(), QStringLiteral("12"));
        QTest::keyClick(minimum, Qt::Key_Return);
        QTest::keyClick(minimum, Qt::Key_Enter);
        QCOMPARE(minimum->text(), QStringLiteral("12"));
        QVERIFY(form.isVisible());
        // Rejected is also the result of a dialog that has not finished, so this line rules out
        // acceptance while the visibility check above it shows that the dialog is still open.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(conditions::conditionSet().strCondField[0], std::string());
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Esc in a bound box") << "Esc in a bound box";
        QTest::newRow("close box") << "close box";
    }

    // Any number of changes, then Cancel in any of its ways: the record stays as it was.
    void cancelStoresNothing()
    {
        QFETCH(QString, way);
        f.attach();
        auto& record = conditions::conditionSet();
        record.strCondField[0] = "Types";
        record.strCondItems[0] = {"New"};
        record.booCondMatchAny[0] = true;
        // A copy, since record refers to the live condition set; comparing that with itself would
        // pass whatever the editor wrote.
        const conditions::ConditionSet before = record;
        auto& form = f.open();
        f.activate();
        f.click("lblAnd0");
        f.chooseField(0, "Products");
        f.selectEntries(0, {"Widget", "Gadget"});
        f.click("CheckCondition2");
        f.chooseField(1, "Amounts");
        // The second condition is on and its field is numeric by now, so this box is enabled and
        // visible and can take the keys.
        auto* bound = f.control<QLineEdit>("txtValueMax1");
        QTest::keyClicks(bound, QStringLiteral("99"));
        bool finished = false;
        // The result alone cannot show that the dialog ended, because it reads Rejected beforehand
        // too; the signal can.
        connect(&form, &QDialog::finished, this, [&] { finished = true; });

        if (way == "Cancel") {
            f.click("cmdCancel");
        } else if (way == "Esc") {
            // Esc is sent to the list and, in the next branch, to a bound box, because the key
            // reaches the dialog only if the focused control lets it pass.
            f.control("lstMainCriteria0")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (way == "Esc in a bound box") {
            bound->setFocus();
            QTest::keyClick(bound, Qt::Key_Escape);
        } else {
            // Closes through the native window handle, the way a window's close box does, instead
            // of calling a method of the dialog.
            QVERIFY(form.windowHandle()->close());
        }
        QVERIFY(finished);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(record.strCondField, before.strCondField);
        QCOMPARE(record.strCondItems, before.strCondItems);
        QCOMPARE(record.booCondMatchAny, before.booCondMatchAny);
        QCOMPARE(record.strCondMax, before.strCondMax);
        QCOMPARE(record.intApplySecond, before.intApplySecond);
        QVERIFY(f.boxes().isEmpty());
    }

private:
    Form2Fixture f;
};

ORVALEN_TEST_GUI_MAIN(TestForm2Handlers)
#include "tst_Form2Handlers.moc"
