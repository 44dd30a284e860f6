#include "Form1Fixture.h"
#include "SampleConditions.h"
#include "TestFiles.h"

#include "lookup/FindResultText.h"
#include "lookup/Form1.h"

#include "TestMain.h"

#include "conditions/ConditionSet.h"
#include "conditions/LookupOutcome.h"
#include "host/Fault.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace sample;
using conditions::ConditionSet;
using conditions::LookupMode;

Q_DECLARE_METATYPE(ConditionSet)
Q_DECLARE_METATYPE(LookupMode)
Q_DECLARE_METATYPE(conditions::LookupOutcome)

namespace {

// Contacts P, Q, R and S in this order; sales of Q (Widget), P (Gadget), R (Widget) and Q
// (Gadget). All contacts finds Q, P, R; Widget finds Q, R; Gadget finds Q, P.
host::DatabaseContent productSales()
{
    host::DatabaseContent content = contentWith({P, Q, R, S});
    content.sales = {
        sale("S00000000001", Q).product("Widget"),
        sale("S00000000002", P).product("Gadget"),
        sale("S00000000003", R).product("Widget"),
        sale("S00000000004", Q).product("Gadget"),
    };
    content.products = {"Widget", "Gadget"};
    return content;
}

// Reads of the sales table, the contact table or the saved lookup; their releases read nothing.
bool readsTheHostsTables(const host::CallLog& calls)
{
    return std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        const bool table = call.rfind("Table.", 0) == 0 || call.rfind("ContactTable.", 0) == 0
                           || call == "Database.sales()";
        return table && call.find(".Release()") == std::string::npos;
    });
}

bool changesTheHost(const host::CallLog& calls)
{
    return std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("Application.Command", 0) == 0
               || call.rfind("ViewCollection.Create", 0) == 0
               || call.rfind("ContactView.", 0) == 0
               || call.rfind("Application.SaveCurrentLookup", 0) == 0;
    });
}

std::string joined(const Ids& ids)
{
    std::string text;
    for (const auto& id : ids)
        text += id;
    return text;
}

conditions::LookupOutcome outcome(LookupMode mode, const Ids& shown, std::size_t found,
                                  std::optional<std::size_t> current)
{
    conditions::LookupOutcome result;
    result.mode = mode;
    for (const auto& id : shown)
        result.contactIds.add(id);
    result.found = found;
    result.current = current;
    return result;
}

} // namespace

// Find in the main dialog: the lookup collected as OK would, told instead of shown, and an OK
// after it that shows what Find collected without reading the host again.
class TestForm1Find : public QObject {
    Q_OBJECT

    Form1Fixture f;
    std::optional<QTemporaryDir> m_files;

    QString findText() const { return f.control<QLabel>(QStringLiteral("lblFindResult"))->text(); }

    void chooseMode(LookupMode mode) { f.click(QStringLiteral("Label4_%1").arg(int(mode))); }

    // The editor's Done storing `set`.
    void defineConditions(const ConditionSet& set)
    {
        f.perform(QStringLiteral("Label1_1"));
        f.form().setConditionsEditor([set](QWidget*) { conditions::conditionSet() = set; });
        f.click(QStringLiteral("cmdConditions"));
    }

    // The dialog still open, nothing ended or shown, the host as the test started it.
    void verifyHostUntouched(const Ids& currentLookup) const
    {
        const auto state = f.hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        QCOMPARE(state.currentLookup, currentLookup);
        QVERIFY(f.ends().isEmpty());
        QVERIFY(f.form().isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

private slots:
    void init()
    {
        f.init();
        m_files.emplace();
    }
    void cleanup()
    {
        f.cleanup();
        m_files.reset();
    }

    void findTellsWhatOkWouldDo_data()
    {
        QTest::addColumn<LookupMode>("mode");
        QTest::addColumn<Ids>("currentLookup");
        QTest::addColumn<QString>("told");
        QTest::addColumn<Ids>("shown");
        // All contacts finds Q, P, R; the host's order is P, Q, R, S.
        QTest::newRow("replace")
            << LookupMode::Replace << Ids{S, Q}
            << "3 contacts found. Replace lookup: the new view will show 3 contacts."
            << Ids{Q, P, R};
        QTest::newRow("add")
            << LookupMode::Add << Ids{S, Q}
            << "3 contacts found. Add to lookup: the new view will show 4 contacts (2 already in "
               "the current lookup, 2 added)."
            << Ids{Q, P, R, S};
        QTest::newRow("narrow")
            << LookupMode::Narrow << Ids{S, Q}
            << "3 contacts found. Narrow lookup: the new view will show 1 contact (1 of the "
               "current lookup's 2 stay)."
            << Ids{Q};
        QTest::newRow("remove")
            << LookupMode::Remove << Ids{S, Q}
            << "3 contacts found. Remove from lookup: the new view will show 1 contact (1 of the "
               "current lookup's 2 go)."
            << Ids{S};
        QTest::newRow("narrow, nothing remains")
            << LookupMode::Narrow << Ids{S}
            << "3 contacts found. Narrow lookup: the current lookup's 1 contact was not found. "
               "No contacts would remain."
            << Ids{};
        QTest::newRow("remove, nothing remains")
            << LookupMode::Remove << Ids{P, Q}
            << "3 contacts found. Remove from lookup: all of the current lookup's 2 contacts "
               "were found. No contacts would remain."
            << Ids{};
    }

    // Find tells what OK would do and leaves the host as it was, OK usable; the OK that follows
    // makes the calls of the show alone and shows what an OK alone would have shown.
    void findTellsWhatOkWouldDo()
    {
        QFETCH(LookupMode, mode);
        QFETCH(Ids, currentLookup);
        QFETCH(QString, told);
        QFETCH(Ids, shown);
        f.start(productSales(), currentLookup);
        chooseMode(mode);
        QVERIFY(findText().isEmpty());
        f.clearCalls();

        f.click(QStringLiteral("cmdFind"));

        QCOMPARE(findText(), told);
        verifyHostUntouched(currentLookup);
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(f.control(QStringLiteral("cmdFind"))->isEnabled());
        QVERIFY(readsTheHostsTables(f.calls()));
        QVERIFY(!changesTheHost(f.calls()));
        f.clearCalls();

        f.click(QStringLiteral("cmdOK"));

        if (shown.empty()) {
            QCOMPARE(f.calls(), ReleaseAndEnd);
            QCOMPARE(f.boxes().size(), 1);
            QCOMPARE(f.boxes()[0].text,
                     QStringLiteral("No records were found that match the specified criteria."));
            QVERIFY(f.hostState().views.empty());
        } else {
            QCOMPARE(f.calls(), showAndEnd(joined(shown)));
            QCOMPARE(f.hostState().views.at(0).contacts, shown);
        }
        f.verifyReleasedAndEnded();
    }

    // The line for outcomes that the host content above does not reach.
    void findResultText_data()
    {
        QTest::addColumn<conditions::LookupOutcome>("outcome");
        QTest::addColumn<QString>("told");
        QTest::newRow("nothing found, replace")
            << outcome(LookupMode::Replace, {}, 0, std::nullopt)
            << "No contacts found: OK would change nothing.";
        QTest::newRow("nothing found, narrow")
            << outcome(LookupMode::Narrow, {}, 0, 2)
            << "No contacts found: OK would change nothing.";
        QTest::newRow("nothing found, add to an empty lookup")
            << outcome(LookupMode::Add, {}, 0, 0) << "No contacts found: OK would change nothing.";
        QTest::newRow("nothing found, add")
            << outcome(LookupMode::Add, {P, Q}, 0, 2)
            << "No contacts found. Add to lookup: the new view will show 2 contacts (the current "
               "lookup as it is).";
        QTest::newRow("nothing found, remove")
            << outcome(LookupMode::Remove, {P, Q}, 0, 2)
            << "No contacts found. Remove from lookup: the new view will show 2 contacts (the "
               "current lookup as it is).";
        QTest::newRow("one found, replace")
            << outcome(LookupMode::Replace, {P}, 1, std::nullopt)
            << "1 contact found. Replace lookup: the new view will show 1 contact.";
        QTest::newRow("narrow an empty lookup")
            << outcome(LookupMode::Narrow, {}, 2, 0)
            << "2 contacts found. Narrow lookup: the current lookup is empty. No contacts would "
               "remain.";
    }

    void findResultText()
    {
        QFETCH(conditions::LookupOutcome, outcome);
        QFETCH(QString, told);
        QCOMPARE(lookup::findResultText(outcome), told);
    }

    // The longest line of a large lookup fits the place the dialog gives it.
    void theLineFitsItsPlace()
    {
        f.start(productSales(), std::nullopt);
        auto* line = f.control<QLabel>(QStringLiteral("lblFindResult"));
        // Add's line with figures of seven digits, the longest the program words.
        line->setText(QStringLiteral(
            "1000000 contacts found. Add to lookup: the new view will show 2000000 contacts "
            "(1000000 already in the current lookup, 1000000 added)."));
        QVERIFY2(line->heightForWidth(line->width()) <= line->height(),
                 qPrintable(QString::number(line->heightForWidth(line->width()))));
    }

    void aChangeClearsWhatFindSaid_data()
    {
        QTest::addColumn<bool>("onConditions");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("the mode") << false << "mode" << true;
        QTest::newRow("the type") << false << "type" << true;
        QTest::newRow("the type, back and forth") << false << "type and back" << true;
        QTest::newRow("conditions by the editor's Done") << true << "editor done" << true;
        QTest::newRow("conditions by Open Conditions") << true << "open" << true;
        QTest::newRow("the editor cancelled") << true << "editor cancelled" << false;
        QTest::newRow("the same mode clicked again") << false << "same mode" << false;
    }

    // A change of what decides the result clears what Find said, and OK then reads the host as
    // without Find; what changes nothing keeps it.
    void aChangeClearsWhatFindSaid()
    {
        QFETCH(bool, onConditions);
        QFETCH(QString, change);
        QFETCH(bool, cleared);
        f.start(productSales(), Ids{S});
        if (onConditions)
            defineConditions(listCondition("Products", {"Widget"}));
        f.click(QStringLiteral("cmdFind"));
        const QString found = findText();
        QVERIFY(found.startsWith(onConditions ? "2 contacts found." : "3 contacts found."));

        if (change == "mode") {
            chooseMode(LookupMode::Add);
        } else if (change == "type") {
            defineConditions(listCondition("Products", {"Widget"}));
        } else if (change == "type and back") {
            f.click(QStringLiteral("Label1_1"));
            f.click(QStringLiteral("Label1_0"));
        } else if (change == "editor done") {
            defineConditions(listCondition("Products", {"Gadget"}));
        } else if (change == "open") {
            const QString file = m_files->filePath(QStringLiteral("c.json"));
            writeFile(file.toStdString(), R"({"version": 1, "conditions": [
                {"field": "Products", "items": ["Gadget"]}]})");
            f.answerFileDialogs(file);
            f.control<QAction>(QStringLiteral("mnuOpenConditions"))->trigger();
        } else if (change == "editor cancelled") {
            f.form().setConditionsEditor([](QWidget*) {});
            f.click(QStringLiteral("cmdConditions"));
        } else if (change == "same mode") {
            chooseMode(LookupMode::Replace);
        }
        QCOMPARE(findText(), cleared ? lookup::changedSinceFindText() : found);
        f.clearCalls();

        f.click(QStringLiteral("cmdOK"));

        QCOMPARE(readsTheHostsTables(f.calls()), cleared);
        QCOMPARE(f.hostState().views.size(), std::size_t(1));
        f.verifyReleasedAndEnded();
    }

    void stopDuringFind_data()
    {
        QTest::addColumn<bool>("foundBefore");
        QTest::newRow("first Find") << false;
        QTest::newRow("Find again") << true;
    }

    // Cancel in the progress dialog stops Find: the dialog is as it was, what an earlier Find
    // said included, and the host as it was.
    void stopDuringFind()
    {
        QFETCH(bool, foundBefore);
        f.start(productSales(), Ids{S, Q});
        chooseMode(LookupMode::Add);
        if (foundBefore)
            f.click(QStringLiteral("cmdFind"));
        const QString before = findText();
        f.form().setProgressDelay(std::chrono::milliseconds(0));
        QPointer<QProgressDialog> shown;
        QTimer::singleShot(0, &f.form(), [&] {
            shown = f.form().findChild<QProgressDialog*>(QStringLiteral("runProgress"));
            QVERIFY(shown);
            shown->cancel();
        });

        f.click(QStringLiteral("cmdFind"));

        QVERIFY(shown.isNull());
        QCOMPARE(findText(), before);
        verifyHostUntouched(Ids{S, Q});
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(f.control(QStringLiteral("cmdFind"))->isEnabled());
        f.form().setProgressDelay(std::chrono::milliseconds(60000));
        f.clearCalls();

        f.click(QStringLiteral("cmdOK"));

        // The Find that went to its end still holds; after a stopped first Find OK reads afresh.
        QCOMPARE(readsTheHostsTables(f.calls()), !foundBefore);
        QCOMPARE(f.hostState().views.at(0).contacts, (Ids{Q, P, R, S}));
        f.verifyReleasedAndEnded();
    }

    void faultDuringFind_data()
    {
        QTest::addColumn<bool>("databaseClosed");
        QTest::newRow("the host still has its database open") << false;
        QTest::newRow("the database closed") << true;
    }

    // A fault while Find reads the host is reported as the run reports it. Where the host still
    // has its database open the dialog stays as it was, for another try; else the program ends
    // as after a fault of OK's run.
    void faultDuringFind()
    {
        QFETCH(bool, databaseClosed);
        f.start(productSales(), Ids{S, Q});
        chooseMode(LookupMode::Narrow);
        f.setCallCheck([&](const std::string& object, const std::string& member) {
            if (object != "ContactTable" || member != "Data")
                return;
            if (databaseClosed)
                f.host().closeDatabase();
            throw host::Fault(440, "The host stopped answering");
        });

        f.click(QStringLiteral("cmdFind"));

        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text,
                 QStringLiteral("Run-time error '440':\n\nThe host stopped answering"));
        QCOMPARE(f.boxes()[0].icon, QMessageBox::Critical);
        QVERIFY(f.hostState().views.empty());
        if (databaseClosed) {
            QCOMPARE(f.ends(), QList<int>{1});
            return;
        }
        f.setCallCheck(nullptr);
        verifyHostUntouched(Ids{S, Q});
        QVERIFY(findText().isEmpty());
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());

        f.click(QStringLiteral("cmdFind"));
        QVERIFY(findText().startsWith("3 contacts found. Narrow lookup:"));
        f.click(QStringLiteral("cmdOK"));
        QCOMPARE(f.hostState().views.at(0).contacts, Ids{Q});
        f.verifyReleasedAndEnded();
    }

    void hostChangedBetweenFindAndOk_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::newRow("database closed")
            << "close"
            << "The database was closed in the host during the run: the host is left as it was.";
        QTest::newRow("another database opened")
            << "open another"
            << "Another database was opened in the host during the run: the host is left as it "
               "was.";
        // A contact deleted meets the host's refusal in the same show step; the run's own test
        // deletes one (tests/app), which needs the run's database objects released.
    }

    // What Find collected is shown with the show's checks, as a fresh result is: a database
    // closed or switched since is caught before the host changes anything, and told as a start
    // without a database is.
    void hostChangedBetweenFindAndOk()
    {
        QFETCH(QString, change);
        QFETCH(QString, told);
        const TestHost other(contentWith({S}, {S}));
        f.start(productSales(), std::nullopt);
        f.click(QStringLiteral("cmdFind"));
        QVERIFY(findText().startsWith("3 contacts found."));

        if (change == "close")
            f.host().closeDatabase();
        else
            f.host().session().open(other.databaseFile());
        f.clearCalls();

        f.click(QStringLiteral("cmdOK"));

        QVERIFY(!readsTheHostsTables(f.calls()));
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text, told);
        const auto state = f.hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        f.verifyReleasedAndEnded();
    }
};

ORVALEN_TEST_GUI_MAIN(TestForm1Find)
#include "tst_Form1Find.moc"
