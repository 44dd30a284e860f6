#include "Form1Fixture.h"

#include "lookup/Form1.h"

#include "TestMain.h"

#include "app/HostObjects.h"
#include "conditions/ConditionSet.h"
#include "host/Fault.h"
#include "ui/FaultReport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

using namespace sample;

namespace {

// `calls` followed by a walk of a contact table over `contacts` records: the calls from
// MoveFirst to the last isEOF.
host::CallLog withContactWalk(host::CallLog calls, std::size_t contacts)
{
    calls.push_back("ContactTable.MoveFirst()");
    for (std::size_t i = 0; i < contacts; ++i) {
        calls.insert(calls.end(),
                     {"ContactTable.isEOF()", "ContactTable.Data(1)", "ContactTable.MoveNext()"});
    }
    calls.push_back("ContactTable.isEOF()");
    return calls;
}

// `calls` followed by the show of `lookupText` and the end: the stand-in host checks that it still
// has the run's database open as part of the command, so the show asks nothing before it; the view
// follows, then the release.
host::CallLog withShowAndEnd(host::CallLog calls, const std::string& lookupText)
{
    const host::CallLog shown = showAndEnd(lookupText);
    calls.insert(calls.end(), shown.begin(), shown.end());
    return calls;
}

} // namespace

// The run of OK and the ways out of the main dialog, against a real stand-in host.
class TestForm1Run : public QObject {
    Q_OBJECT

private slots:
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void allContactsLookup_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("storedCond0");
        QTest::newRow("untouched dialog") << QStringList{} << QString();
        QTest::newRow("conditions defined, then all contacts chosen")
            << QStringList{"Label1_1", "editorDone", "optHave0"} << QStringLiteral("Products");
    }

    // Records of P, Q, P and R: the host shows P, Q and R on the Sales/Opportunities tab.
    void allContactsLookup()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, storedCond0);
        storeSettings(QStringLiteral("Types"), QStringLiteral("Units"));
        f.start(fourContacts(), Ids{S});
        for (const auto& step : steps)
            f.perform(step);

        f.click(QStringLiteral("cmdOK"));

        const auto state = f.hostState();
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].type, std::string("CV"));
        QCOMPARE(state.views[0].contacts, (Ids{P, Q, R}));
        QCOMPARE(state.views[0].activeTab, std::optional<std::string>("Sales/Opportunities"));
        QCOMPARE(state.commands, std::vector<int>{701});
        QCOMPARE(state.currentLookup, (Ids{P, Q, R}));
        QVERIFY(f.boxes().isEmpty());
        f.verifyReleasedAndEnded();
        // Busy from the first host call of the run to the last, the view's included.
        QCOMPARE(f.cursorAtCalls(),
                 (QStringList{"SaveCurrentLookup: normal", "sales: busy", "Command: busy",
                              "Create: busy", "CreateLookup: busy", "SetActiveTab: busy",
                              "Close: busy"}));

        // Replace reads no contact table; the release follows the view.
        const std::string savedLookupPath = app::hostPath(f.savedLookupPath());
        const host::CallLog expected = withShowAndEnd(
            {
                "HostConnector.createDatabase()",
                "Database.OpenEx(\"\")",
                "Database.ListTable()",
                "Database.Contact()",
                "Application.SaveCurrentLookup(" + host::RecordingHost::quoted(savedLookupPath)
                    + ")",
                "Database.sales()",
            },
            P + Q + R);
        QCOMPARE(withoutSalesScan(f.calls()), expected);
        QCOMPARE(settingsValue(QStringLiteral("Cond0")), storedCond0);
        QCOMPARE(settingsValue(QStringLiteral("Cond1")), QStringLiteral("Units"));
        // The saved lookup stays for the next start to write again.
        QVERIFY(QFile::exists(f.savedLookupPath()));
    }

    void combinesWithTheLookupCurrentAtStart_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Ids>("expected");
        // Found P, Q, R; current lookup S, Q; the host's order P, Q, R, S.
        QTest::newRow("replace") << 0 << Ids{P, Q, R};
        QTest::newRow("add") << 1 << Ids{P, Q, R, S};
        QTest::newRow("narrow") << 2 << Ids{Q};
        QTest::newRow("remove") << 3 << Ids{S};
    }

    void combinesWithTheLookupCurrentAtStart()
    {
        QFETCH(int, mode);
        QFETCH(Ids, expected);
        f.start(fourContacts(), Ids{S, Q});
        // The mode is chosen by its label; the options of the other frame stay as they are.
        f.click(QStringLiteral("Label4_%1").arg((mode + 1) % 4));
        f.click(QStringLiteral("Label4_%1").arg(mode));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.control<QRadioButton>(QStringLiteral("optLookup%1").arg(i))->isChecked(),
                     i == mode);
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optHave0"))->isChecked());
        QCOMPARE(int(f.form().GetLookupMode()), mode);

        f.click(QStringLiteral("cmdOK"));

        const auto state = f.hostState();
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].contacts, expected);
        f.verifyReleasedAndEnded();
    }

    // Remove walks the saved lookup as Narrow does, in the host's contact order, and keeps the
    // contacts that were not found; the host then shows them as after any other mode.
    void removeWalksTheSavedLookup()
    {
        f.start(fourContacts(), Ids{S, Q});
        f.click(QStringLiteral("Label4_3"));
        f.click(QStringLiteral("cmdOK"));

        const std::string savedLookup =
            host::RecordingHost::quoted(app::hostPath(f.savedLookupPath()));
        // The saved lookup in the host's order: Q (found, left out), then S (kept).
        const host::CallLog combining = withContactWalk(
            {
                "HostConnector.createDatabase()",
                "Database.OpenEx(\"\")",
                "Database.ListTable()",
                "Database.Contact()",
                "Application.SaveCurrentLookup(" + savedLookup + ")",
                "Database.sales()",
                "ContactTable.LoadLookUpQuery(" + savedLookup + ")",
            },
            2);
        QCOMPARE(withoutSalesScan(f.calls()), withShowAndEnd(combining, S));
        QCOMPARE(f.hostState().views.at(0).contacts, Ids{S});
        QCOMPARE(f.hostState().currentLookup, Ids{S});
        QVERIFY(f.boxes().isEmpty());
        f.verifyReleasedAndEnded();
    }

    // A file left by an earlier run is written anew at start: Add combines with the lookup that
    // is current now.
    void staleSavedLookupIsReplacedAtStart()
    {
        f.start(fourContacts(), Ids{S}, [this] {
            QVERIFY(QDir().mkpath(f.savedLookupFolder()));
            QFile stale(f.savedLookupPath());
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("left over from an earlier run\n");
        });
        f.click(QStringLiteral("Label4_1"));
        f.click(QStringLiteral("cmdOK"));

        const auto state = f.hostState();
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].contacts, (Ids{P, Q, R, S}));
        f.verifyReleasedAndEnded();
    }

    // Replace touches no file or folder: not even a file where the saved lookup's folder was
    // stops it.
    void replaceNeedsNoSavedLookup()
    {
        f.start(fourContacts(), Ids{S});
        QVERIFY(QDir(f.savedLookupFolder()).removeRecursively());
        QFile inTheWay(f.savedLookupFolder());
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        f.click(QStringLiteral("cmdOK"));

        QVERIFY(f.boxes().isEmpty());
        QCOMPARE(f.hostState().views.at(0).contacts, (Ids{P, Q, R}));
        f.verifyReleasedAndEnded();
        QVERIFY(QFileInfo(f.savedLookupFolder()).isFile());
    }

    // A host call that fails ends the program through the fault report; the busy cursor goes.
    void addWithoutTheSavedLookupIsAFault()
    {
        f.start(fourContacts(), Ids{S});
        QVERIFY(QFile::remove(f.savedLookupPath()));
        f.click(QStringLiteral("Label4_1"));
        f.click(QStringLiteral("cmdOK"));

        QCOMPARE(f.boxes().size(), 1);
        QVERIFY2(f.boxes()[0].text.startsWith(QStringLiteral("Run-time error '75':\n\n")),
                 qPrintable(f.boxes()[0].text));
        QCOMPARE(f.ends(), QList<int>{1});
        QVERIFY(f.hostState().views.empty());
        QCOMPARE(f.cursorAtCalls(), (QStringList{"SaveCurrentLookup: normal", "sales: busy"}));
        QCOMPARE(f.cursorAtBox(), QStringList{"normal"});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void emptySalesTableReportsNoRecords()
    {
        storeSettings(QStringLiteral("Products"), QStringLiteral("Units"));
        f.start(fourContacts(false), Ids{S});
        f.click(QStringLiteral("cmdOK"));

        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text,
                 QStringLiteral("No records were found that match the specified criteria."));
        QCOMPARE(f.boxes()[0].title, QStringLiteral("Orvalen"));
        QCOMPARE(f.boxes()[0].icon, QMessageBox::Information);
        QCOMPARE(f.boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(f.formVisibleAtBox(), QList<bool>{false});
        QCOMPARE(f.cursorAtBox(), QStringList{"normal"});
        QCOMPARE(f.cursorAtCalls(),
                 (QStringList{"SaveCurrentLookup: normal", "sales: busy", "Close: normal"}));
        const auto state = f.hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        QCOMPARE(state.currentLookup, Ids{S});
        f.verifyReleasedAndEnded();
        const host::CallLog runCalls = withoutSalesScan(f.calls());
        QCOMPARE(host::CallLog(runCalls.end() - 6, runCalls.end()),
                 (host::CallLog{"Database.sales()", ReleaseAndEnd[0], ReleaseAndEnd[1],
                                ReleaseAndEnd[2], ReleaseAndEnd[3], ReleaseAndEnd[4]}));
        // The unload ran although the dialog was hidden: the settings are stored.
        QCOMPARE(settingsValue(QStringLiteral("Cond0")), QString());
        QCOMPARE(settingsValue(QStringLiteral("Cond1")), QStringLiteral("Units"));
    }

    // A fault while the editor is open ends the program there: the dialog does not go on as if
    // the editor had closed.
    void faultInConditionsEditorEndsTheRun()
    {
        f.start(fourContacts(), Ids{S});
        f.perform(QStringLiteral("Label1_1"));
        f.form().setConditionsEditor([](QWidget*) {
            conditions::conditionSet().strCondField[0] = "Products";
            ui::reportFault(host::Fault(440, "The host stopped answering"));
        });
        f.click(QStringLiteral("cmdConditions"));

        QCOMPARE(f.ends(), QList<int>{1});
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text,
                 QStringLiteral("Run-time error '440':\n\nThe host stopped answering"));
        QVERIFY(!f.control(QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(f.hostState().views.empty());
    }

    // The close box's unload releases the host objects and ends the program; a close event that
    // reaches the hidden window afterwards runs nothing more.
    void closeAfterTheEndRunsNothing()
    {
        f.start(fourContacts(), Ids{S});
        f.clearCalls();
        f.form().close();
        QCloseEvent late;
        QApplication::sendEvent(&f.form(), &late);

        QCOMPARE(f.calls(), ReleaseAndEnd);
        QVERIFY(f.boxes().isEmpty());
        f.verifyReleasedAndEnded();
    }

    void waysOutWithoutALookup_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Esc") << QStringLiteral("escape");
        QTest::newRow("Cancel's access key") << QStringLiteral("alt+c");
        QTest::newRow("close box") << QStringLiteral("close");
    }

    void waysOutWithoutALookup()
    {
        QFETCH(QString, way);
        storeSettings(QStringLiteral("Products"), QStringLiteral("Units"));
        f.start(fourContacts(), Ids{S});
        f.clearCalls();
        if (way == "cancel") {
            f.click(QStringLiteral("cmdCancel"));
        } else if (way == "escape") {
            f.activate();
            QTest::keyClick(&f.form(), Qt::Key_Escape);
        } else if (way == "alt+c") {
            f.activate();
            QTest::keyClick(&f.form(), Qt::Key_C, Qt::AltModifier);
            // An access key presses its button visibly: the click comes a moment later.
            QTRY_VERIFY(!f.ends().isEmpty());
        } else {
            f.form().close();
        }

        const auto state = f.hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        QCOMPARE(state.currentLookup, Ids{S});
        QVERIFY(f.boxes().isEmpty());
        f.verifyReleasedAndEnded();
        QCOMPARE(f.calls(), ReleaseAndEnd);
        QCOMPARE(settingsValue(QStringLiteral("Cond0")), QString());
        QCOMPARE(settingsValue(QStringLiteral("Cond1")), QStringLiteral("Units"));
    }

private:
    Form1Fixture f;
};

ORVALEN_TEST_GUI_MAIN(TestForm1Run)
#include "tst_Form1Run.moc"
