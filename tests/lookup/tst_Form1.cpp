#include "lookup/Form1.h"

#include "conditions/ConditionSet.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/RecordingHost.h"
#include "host/cmhost/Session.h"
#include "startup/HostObjects.h"
#include "startup/MessageBoxes.h"
#include "startup/ProgramEnd.h"
#include "startup/SavedLookupFile.h"

#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

using Ids = std::vector<std::string>;

// Each id has twelve characters. The expected CreateLookup call relies on ids standing one after
// another without a separator, so P, Q and R make one text of 36 characters.
const std::string P = "PPPPPP000001";
const std::string Q = "QQQQQQ000002";
const std::string R = "RRRRRR000003";
const std::string S = "SSSSSS000004";

// Contacts P, Q, R and S in this table order; sales records of P, Q, P and R (S has none).
cmhost::DatabaseContent sampleContent(bool withSales = true)
{
    cmhost::DatabaseContent content;
    // The order of this list is the table's order, and the tests expect results in it whatever
    // order the lookup or the sales had.
    for (const auto& id : {P, Q, R, S})
        content.contacts.push_back({id, "Contact " + id, ""});
    if (!withSales)
        return content;
    int number = 0;
    // P comes twice so that a result which lists a contact once per sale shows up as wrong, and S
    // is left out so that it can only come from the current lookup.
    for (const auto& contact : {P, Q, P, R}) {
        char id[16];
        // Gives SALE00000001 to SALE00000004: twelve characters and the closing null, which fit
        // the sixteen of the buffer.
        std::snprintf(id, sizeof id, "SALE%08d", ++number);
        cmhost::SaleRecord sale;
        sale.id = id;
        sale.contact = contact;
        content.sales.push_back(sale);
    }
    return content;
}

QString settingsValue(const QString& key)
{
    // A key that is missing reads as an empty string, so a test that expects an empty value
    // accepts both a missing and an empty entry.
    return QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"))
        .value(QStringLiteral("Settings/") + key)
        .toString();
}

void storeSettings(const QString& cond0, const QString& cond1)
{
    QSettings settings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"));
    settings.setValue(QStringLiteral("Settings/Cond0"), cond0);
    settings.setValue(QStringLiteral("Settings/Cond1"), cond1);
    // Writes the values out before the dialog is loaded, since the program reads them through a
    // settings object of its own.
    settings.sync();
}

// Notes whether the busy cursor is up when the run asks the host for its sales table.
class CursorProbe : public host::HostConnector {
public:
    explicit CursorProbe(std::shared_ptr<host::HostConnector> host) : m_host(std::move(host)) {}

    std::shared_ptr<host::Application> createApplication() override
    {
        return m_host->createApplication();
    }
    std::shared_ptr<host::Database> createDatabase() override
    {
        // The database object gets a share of the list, not a copy, so its notes can be read here
        // even after the run has released the database.
        return std::make_shared<Database>(m_host->createDatabase(), m_busyAtSales);
    }

    const QList<bool>& busyAtSales() const { return *m_busyAtSales; }

private:
    // Passes each call on unchanged; sales() alone also leaves a note.
    class Database : public host::Database {
    public:
        Database(std::shared_ptr<host::Database> database, std::shared_ptr<QList<bool>> busy)
            : m_database(std::move(database)), m_busy(std::move(busy))
        {
        }
        void OpenEx(const std::string& path) override { m_database->OpenEx(path); }
        std::shared_ptr<host::DropDownListTable> ListTable() override
        {
            return m_database->ListTable();
        }
        std::shared_ptr<host::ContactTable> Contact() override { return m_database->Contact(); }
        std::shared_ptr<host::Table> sales() override
        {
            // The override cursor is null when none is set. The note is made before the call goes
            // on, so it is there even if the host then fails, and its position in the list tells
            // which request it belongs to.
            const QCursor* cursor = QApplication::overrideCursor();
            m_busy->append(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
            return m_database->sales();
        }
        void Close() override { m_database->Close(); }

    private:
        std::shared_ptr<host::Database> m_database;
        std::shared_ptr<QList<bool>> m_busy;
    };

    std::shared_ptr<host::HostConnector> m_host;
    std::shared_ptr<QList<bool>> m_busyAtSales = std::make_shared<QList<bool>>();
};

// The calls of a run without the lines of the sales-table scan.
host::CallLog withoutSalesScan(const host::CallLog& calls)
{
    host::CallLog result;
    for (const auto& line : calls) {
        // rfind with position 0 tests only the start of the line. "Table." at the start marks a
        // call on the sales table; "ContactTable.Release()" does not begin with it and is kept.
        if (line.rfind("Table.", 0) != 0)
            result.push_back(line);
    }
    return result;
}

// The order matters, because tests compare it line by line: the application's objects go first,
// then the contact table, and the database is closed before it is released. No ContactView line is
// here, as that object exists only after a view was made.
const host::CallLog ReleaseAndEnd{
    "ViewCollection.Release()", "Application.Release()", "ContactTable.Release()",
    "Database.Close()",         "Database.Release()",
};

} // namespace

// Lets the id lists travel through the columns of a data-driven test; addColumn and QFETCH need
// the type to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(Ids)

class TestForm1 : public QObject {
    Q_OBJECT

public:
    fs::path root() const { return fs::path(m_folder->path().toStdString()); }
    fs::path sessionFolder() const { return root() / "session"; }
    // Opens the session folder anew at each call, so a test sees what the host has stored and not
    // what an object of the program remembers.
    cmhost::SessionState hostState() const { return cmhost::Session(sessionFolder()).state(); }
    QString savedLookupPath() const { return startup::SavedLookupFile::path(); }

    // A running host with the database open and `currentLookup` as its lookup (all contacts when
    // nothing is given); the program attached to it as the start-up does; the dialog loaded.
    void start(const cmhost::DatabaseContent& content, const std::optional<Ids>& currentLookup,
               const std::function<void()>& beforeLoad = {})
    {
        const fs::path database = root() / "contacts.sqlite";
        cmhost::DatabaseFile::create(database, content);
        // This session only prepares the folder. The program reaches the same host through a
        // connector on that folder, so the database and the lookup set here are what it finds.
        cmhost::Session session(sessionFolder());
        session.open(database);
        if (currentLookup)
            session.setLookup(*currentLookup);

        m_recording = std::make_shared<host::RecordingHost>(
            std::make_shared<cmhost::CmHostConnector>(sessionFolder()));
        // The probe stands in front of the recorder. Its own reading of the cursor is no host
        // call, so it leaves no line in the log.
        m_probe = std::make_shared<CursorProbe>(m_recording);
        startup::setHostConnector(m_probe);
        auto& objects = startup::hostObjects();
        // Does by hand what the dialog expects to find done: an application with its file open and
        // its views at hand. The connector has to be set before, because the application is made
        // through it.
        objects.objApp = startup::hostConnector().createApplication();
        objects.objApp->OpenFile("");
        objects.objViews = objects.objApp->Views();
        if (beforeLoad)
            beforeLoad();
        // Drops the calls of the preparation above, so the log begins with what Form_Load asks of
        // the host, first of all createDatabase().
        m_recording->clear();
        m_form = std::make_unique<lookup::Form1>();
        // Conditions... opens an editor that stores a first condition, or one that is cancelled.
        m_form->setConditionsEditor([this](QWidget*) {
            if (m_editorStoresCondition)
                conditions::conditionSet().strCondField[0] = "Products";
        });
        // Called after the editor has been replaced, so that no step of a test can bring up the
        // real one.
        m_form->Form_Load();
    }

    template <typename Widget = QWidget>
    Widget* control(const QString& name) const
    {
        auto* widget = m_form->findChild<Widget*>(name);
        // Throws on an unknown name, so callers can use the result without a null check and the
        // message tells which control was missing.
        if (widget == nullptr)
            throw std::runtime_error("no control " + name.toStdString());
        return widget;
    }

    host::CallLog calls() const { return m_recording->calls(); }

    // With no position given the click lands in the middle of the widget, so the same call serves
    // buttons, option buttons and labels.
    void click(const QString& name) const { QTest::mouseClick(control(name), Qt::LeftButton); }

    void activate() const
    {
        // Key events and focus need an active window, and activation is only a request to the
        // window system; hence the wait. Tests that type call this first, while those that only
        // click do without it.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    // Steps of the option sequences: clicks on buttons and labels, and the editor closing.
    void perform(const QString& step)
    {
        if (step == "editorDone" || step == "editorCancel") {
            // Set before the click, because the replaced editor reads it while the click is being
            // handled. It keeps its value until the next editor step.
            m_editorStoresCondition = step == "editorDone";
            click(QStringLiteral("cmdConditions"));
        } else {
            click(step);
        }
    }

    void verifyReleasedAndEnded() const
    {
        const auto& objects = startup::hostObjects();
        QVERIFY(!objects.objApp && !objects.objViews && !objects.objView);
        QVERIFY(!objects.objDB && !objects.objContacts);
        // Comparing the whole list catches three things at once: no end at all, a second end, and
        // an end with another status, such as the 1 of a fault.
        QCOMPARE(m_ends, QList<int>{0});
        QVERIFY(!m_form->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

private slots:
    void initTestCase()
    {
        // Only the program's end closes it, never its last window.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        // The new folder takes the place of the last test's, which is deleted here and not in
        // cleanup().
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        conditions::resetConditionSet();
        startup::resetHostObjects();
        startup::ProgramEnd::reset();
        // The handler notes the status and returns, so the test process lives on and the test can
        // look at what the program left behind.
        startup::ProgramEnd::setHandler([this](int status) { m_ends.append(status); });
        startup::MessageBoxes::setResponder([this](const startup::MessageBoxRequest& request) {
            m_boxes.append(request);
            // Notes whether the dialog could still be seen when the box came up. A box without a
            // dialog counts as not visible.
            m_formVisibleAtBox.append(m_form && m_form->isVisible());
            // Answers at once, so no box waits for a user.
            return QMessageBox::Ok;
        });
        startup::SavedLookupFile::setFolder(m_folder->filePath(QStringLiteral("data")));
        // Values stored by one test would otherwise be read by the next, and tests that expect an
        // empty Cond0 could not tell.
        QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen")).clear();
        m_editorStoresCondition = false;
    }

    void cleanup()
    {
        // The dialog goes first, while the host objects and the connector it may still use are
        // there; the handlers that capture this test are taken away after it.
        m_form.reset();
        startup::resetHostObjects();
        startup::setHostConnector(nullptr);
        m_probe.reset();
        m_recording.reset();
        startup::ProgramEnd::setHandler(nullptr);
        startup::ProgramEnd::reset();
        startup::MessageBoxes::setResponder(nullptr);
        startup::SavedLookupFile::setFolder(QString());
        conditions::resetConditionSet();
        m_boxes.clear();
        m_formVisibleAtBox.clear();
        m_ends.clear();
        // Override cursors form a stack and each restore removes one, so a test that failed
        // halfway with several set leaves none to the next.
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
    }

    void allContactsLookup_data()
    {
        QTest::addColumn<QStringList>("steps");
        // What Cond0 must hold afterwards. It is the first condition of the condition set even
        // when all contacts are chosen in the end: the second row gives "Products" though the
        // search did not use it, the first an empty value.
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
        // S is current and has no sales, so its absence from the result shows that Replace dropped
        // the old lookup.
        start(sampleContent(), Ids{S});
        for (const auto& step : steps)
            perform(step);

        click(QStringLiteral("cmdOK"));

        const auto state = hostState();
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].type, std::string("CV"));
        // The sales name P, Q, P and R; P must appear once.
        QCOMPARE(state.views[0].contacts, (Ids{P, Q, R}));
        QCOMPARE(state.views[0].activeTab, std::optional<std::string>("Sales/Opportunities"));
        QCOMPARE(state.commands, std::vector<int>{701});
        QCOMPARE(state.currentLookup, (Ids{P, Q, R}));
        QVERIFY(m_boxes.isEmpty());
        verifyReleasedAndEnded();
        // One entry means the table was asked for once, and true means the busy cursor was already
        // up by then.
        QCOMPARE(m_probe->busyAtSales(), QList<bool>{true});

        // Replace asks nothing of the contact table; the release follows the view.
        host::CallLog expected{
            "HostConnector.createDatabase()",
            "Database.OpenEx(\"\")",
            "Database.ListTable()",
            "Database.Contact()",
            "Application.SaveCurrentLookup(" +
                host::RecordingHost::quoted(QFile::encodeName(savedLookupPath()).toStdString()) + ")",
            "Database.sales()",
            "Application.Command(701)",
            "ViewCollection.Create(\"CV\", 1)",
            "ContactView.CreateLookup(\"" + P + Q + R + "\")",
            "ContactView.SetActiveTab(\"Sales/Opportunities\")",
            "ContactView.Release()",
        };
        expected.insert(expected.end(), ReleaseAndEnd.begin(), ReleaseAndEnd.end());
        // Compares everything but the reading of the table, whose number of calls depends on the
        // records. The first five lines come from the load, the rest from the click on OK.
        QCOMPARE(withoutSalesScan(calls()), expected);
        // Both start as "Types" and "Units". Cond0 is written anew at the end, while Cond1 keeps
        // what was stored.
        QCOMPARE(settingsValue(QStringLiteral("Cond0")), storedCond0);
        QCOMPARE(settingsValue(QStringLiteral("Cond1")), QStringLiteral("Units"));
        // The saved lookup stays for the next start to write again.
        QVERIFY(QFile::exists(savedLookupPath()));
    }

    void combinesWithTheLookupCurrentAtStart_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Ids>("expected");
        // Found P, Q, R; current lookup S, Q; the host's order P, Q, R, S.
        QTest::newRow("replace") << 0 << Ids{P, Q, R};
        QTest::newRow("add") << 1 << Ids{P, Q, R, S};
        // Q is the only contact both found and current. Add takes the union instead, and S comes
        // last because the host's order counts, not that of the lookup, which was given as S, Q.
        QTest::newRow("narrow") << 2 << Ids{Q};
    }

    void combinesWithTheLookupCurrentAtStart()
    {
        QFETCH(int, mode);
        QFETCH(Ids, expected);
        start(sampleContent(), Ids{S, Q});
        // The mode is chosen by its label; the options of the other frame stay as they are.
        click(QStringLiteral("Label4_%1").arg((mode + 1) % 3));
        // The click before this one chose another mode, so each row needs a real change. For mode
        // 0, selected from the start, Label4_1 is clicked and then Label4_0; for mode 2 it is
        // Label4_0 and then Label4_2.
        click(QStringLiteral("Label4_%1").arg(mode));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(control<QRadioButton>(QStringLiteral("optLookup%1").arg(i))->isChecked(),
                     i == mode);
        QVERIFY(control<QRadioButton>(QStringLiteral("optHave0"))->isChecked());
        // Checks the value the dialog will work with as well as the button the user sees.
        QCOMPARE(int(m_form->GetLookupMode()), mode);

        click(QStringLiteral("cmdOK"));

        const auto state = hostState();
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].contacts, expected);
        verifyReleasedAndEnded();
    }

    // A file left by an earlier run is written anew at start: Add combines with the lookup that
    // is current now.
    void staleSavedLookupIsReplacedAtStart()
    {
        // The callback runs after the host is ready but before Form_Load, which is the moment when
        // a file from an earlier run would be lying there.
        start(sampleContent(), Ids{S}, [this] {
            QFile stale(savedLookupPath());
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("left over from an earlier run\n");
        });
        click(QStringLiteral("Label4_1"));
        click(QStringLiteral("cmdOK"));

        const auto state = hostState();
        QCOMPARE(state.views.size(), std::size_t(1));
        // S can come only from a file written at this start, since the left-over text names no
        // contact.
        QCOMPARE(state.views[0].contacts, (Ids{P, Q, R, S}));
        verifyReleasedAndEnded();
    }

    void replaceNeedsNoSavedLookup()
    {
        start(sampleContent(), Ids{S});
        // The removal must succeed, which also shows that the load has already written the file.
        // Replace then has to give its usual result without reading it.
        QVERIFY(QFile::remove(savedLookupPath()));
        click(QStringLiteral("cmdOK"));

        QCOMPARE(hostState().views.at(0).contacts, (Ids{P, Q, R}));
        verifyReleasedAndEnded();
    }

    // A host call that fails ends the program through the fault report; the busy cursor goes.
    void addWithoutTheSavedLookupIsAFault()
    {
        start(sampleContent(), Ids{S});
        QVERIFY(QFile::remove(savedLookupPath()));
        click(QStringLiteral("Label4_1"));
        click(QStringLiteral("cmdOK"));

        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("Run-time error '75':\n\n")),
                 qPrintable(m_boxes[0].text));
        // Only the fault's end is noted: status 1, once. Compare the 0 that
        // verifyReleasedAndEnded() asks for, which is why that helper is not used here.
        QCOMPARE(m_ends, QList<int>{1});
        QVERIFY(hostState().views.empty());
        // The sales table was still asked for, so the missing file stops the run only at the
        // combining, after the search has begun and the cursor has changed.
        QCOMPARE(m_probe->busyAtSales(), QList<bool>{true});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void emptySalesTableReportsNoRecords()
    {
        start(sampleContent(false), Ids{S});
        click(QStringLiteral("cmdOK"));

        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text,
                 QStringLiteral("No records were found that match the specified criteria."));
        QCOMPARE(m_boxes[0].title, QStringLiteral("Orvalen"));
        QCOMPARE(m_boxes[0].icon, QMessageBox::Information);
        QCOMPARE(m_boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // One box, and the dialog was already hidden when it came up.
        QCOMPARE(m_formVisibleAtBox, QList<bool>{false});
        const auto state = hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        // The lookup the user had stays as it was, because no command and no view reached the
        // host.
        QCOMPARE(state.currentLookup, Ids{S});
        verifyReleasedAndEnded();
        const host::CallLog runCalls = withoutSalesScan(calls());
        // Looks at the last six lines only: the request for the table and then at once the five of
        // the release, so nothing that would show a view can stand between them. The lines before
        // them belong to the load.
        QCOMPARE(host::CallLog(runCalls.end() - 6, runCalls.end()),
                 (host::CallLog{"Database.sales()", ReleaseAndEnd[0], ReleaseAndEnd[1],
                                ReleaseAndEnd[2], ReleaseAndEnd[3], ReleaseAndEnd[4]}));
        QCOMPARE(settingsValue(QStringLiteral("Cond0")), QString());
    }

    void optionStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("conditionsEnabled");
        QTest::addColumn<bool>("okEnabled");

        // With all contacts chosen OK is ready at once and Conditions... is off. With conditions
        // chosen it is the other way round until the editor closes with a first condition in the
        // set.
        QTest::newRow("at start") << QStringList{} << false << true;
        QTest::newRow("selected all contacts clicked") << QStringList{"optHave0"} << false << true;
        QTest::newRow("selected all contacts' label") << QStringList{"Label1_0"} << false << true;
        QTest::newRow("conditions by button") << QStringList{"optHave1"} << true << false;
        QTest::newRow("conditions by label") << QStringList{"Label1_1"} << true << false;
        QTest::newRow("conditions clicked again")
            << QStringList{"optHave1", "optHave1", "Label1_1"} << true << false;
        QTest::newRow("editor cancelled before any condition")
            << QStringList{"optHave1", "editorCancel"} << true << false;
        QTest::newRow("editor done") << QStringList{"Label1_1", "editorDone"} << true << true;
        // Clicking the option that is already selected is no change, so OK must not fall back to
        // disabled.
        QTest::newRow("ready, selected option clicked again")
            << QStringList{"optHave1", "editorDone", "optHave1", "Label1_1"} << true << true;
        QTest::newRow("ready, then all contacts by button")
            << QStringList{"optHave1", "editorDone", "optHave0"} << false << true;
        QTest::newRow("ready, then all contacts by label")
            << QStringList{"optHave1", "editorDone", "Label1_0"} << false << true;
        // The condition from the first visit is still stored here, yet OK is off again: coming
        // back to the option resets it, and only closing the editor turns it on.
        QTest::newRow("back to conditions: OK waits for the editor")
            << QStringList{"optHave1", "editorDone", "optHave0", "optHave1"} << true << false;
        // Cancelling enables OK in this row but not in the earlier cancelled one. What counts is
        // whether a condition is in the set when the editor closes, and "Products" still is.
        QTest::newRow("back to conditions, editor cancelled: conditions still stand")
            << QStringList{"optHave1", "editorDone", "Label1_0", "Label1_1", "editorCancel"}
            << true << true;
    }

    void optionStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, conditionsEnabled);
        QFETCH(bool, okEnabled);
        start(sampleContent(), std::nullopt);
        for (const auto& step : steps)
            perform(step);
        QCOMPARE(control(QStringLiteral("cmdConditions"))->isEnabled(), conditionsEnabled);
        QCOMPARE(control(QStringLiteral("cmdOK"))->isEnabled(), okEnabled);
        // Changing options must neither end the program nor reach the host's views, whatever the
        // order of the steps.
        QVERIFY(m_ends.isEmpty());
        QVERIFY(hostState().views.empty());
    }

    void waysOutWithoutALookup_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Esc") << QStringLiteral("escape");
        QTest::newRow("close box") << QStringLiteral("close");
    }

    void waysOutWithoutALookup()
    {
        QFETCH(QString, way);
        storeSettings(QStringLiteral("Products"), QStringLiteral("Units"));
        start(sampleContent(), Ids{S});
        // Forgets the load's calls, so the log can be compared as a whole with the release alone.
        m_recording->clear();
        if (way == "cancel") {
            click(QStringLiteral("cmdCancel"));
        } else if (way == "escape") {
            activate();
            QTest::keyClick(m_form.get(), Qt::Key_Escape);
        } else {
            // Closing the window directly stands for the close box; it has to take the same way
            // out as the button and the key.
            m_form->close();
        }

        const auto state = hostState();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        QCOMPARE(state.currentLookup, Ids{S});
        QVERIFY(m_boxes.isEmpty());
        verifyReleasedAndEnded();
        QCOMPARE(calls(), ReleaseAndEnd);
        // Leaving also writes Cond0: the stored "Products" gives way to the empty condition of a
        // set that nobody filled, while Cond1 stays.
        QCOMPARE(settingsValue(QStringLiteral("Cond0")), QString());
        QCOMPARE(settingsValue(QStringLiteral("Cond1")), QStringLiteral("Units"));
    }

    void enterStartsNothing()
    {
        start(sampleContent(), std::nullopt);
        activate();
        // A default or auto-default button would answer Enter on behalf of another control, so
        // both properties are checked on all push buttons before any key is sent.
        for (auto* button : m_form->findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        for (const auto& name : {"cmdOK", "cmdCancel", "optHave0", "optLookup1"}) {
            control(name)->setFocus();
            // Return and the keypad's Enter are different keys to Qt. Had either pressed OK or
            // Cancel, an end would be noted below.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }
        QVERIFY(m_ends.isEmpty());
        QVERIFY(hostState().views.empty());
        QVERIFY(m_form->isVisible());
    }

    void aboutBox_data()
    {
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << QStringLiteral("OKButton") << true;
        QTest::newRow("Enter") << QStringLiteral("enter") << true;
        QTest::newRow("Cancel") << QStringLiteral("CancelButton") << false;
        QTest::newRow("Esc") << QStringLiteral("escape") << false;
    }

    void aboutBox()
    {
        QFETCH(QString, closeBy);
        QFETCH(bool, accepted);
        start(sampleContent(), std::nullopt);
        // Leaves the dialog in a state unlike the one at start, so the checks at the end would
        // notice if the box had reset it.
        perform(QStringLiteral("Label1_1"));
        activate();

        QString version;
        QString notice;
        std::optional<bool> closedAccepted;
        QTimer inspect;
        inspect.setSingleShot(true);
        // Triggering the action does not return until the box is closed, so the look at the box
        // and its closing are arranged beforehand and run from the box's own event loop.
        connect(&inspect, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            version = box->findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
            notice = box->findChild<QLabel*>(QStringLiteral("lblCopyright"))->text();
            // Connected before the key or click below, which may close the box at once. The result
            // stays empty if the box never finishes, and that equals neither true nor false.
            connect(box, &QDialog::finished, this,
                    [&](int result) { closedAccepted = result == QDialog::Accepted; });
            if (closeBy == "enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (closeBy == "escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->findChild<QPushButton*>(closeBy), Qt::LeftButton);
        });
        // Should the box not come up or not close, the test fails instead of waiting for ever.
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->done(-1);
        });
        // A zero delay fires as soon as events are handled again, which is when the box is up.
        inspect.start(0);
        rescue.start(10000);
        control<QAction>(QStringLiteral("mnuAbout"))->trigger();

        QCOMPARE(version, QStringLiteral("Version 1.0.1"));
        QVERIFY(!notice.isEmpty());
        QCOMPARE(closedAccepted, std::optional<bool>(accepted));
        // The dialog goes on as it was.
        QVERIFY(m_form->isVisible());
        QVERIFY(m_ends.isEmpty());
        QVERIFY(control<QRadioButton>(QStringLiteral("optHave1"))->isChecked());
        QVERIFY(control(QStringLiteral("cmdConditions"))->isEnabled());
        QVERIFY(!control(QStringLiteral("cmdOK"))->isEnabled());
    }

    // The declared order is the dialog's; Tab stops once per option group, on its selected button,
    // and the arrow keys move within the group.
    void keyboardOrder()
    {
        const QStringList declared{"optHave0",   "optHave1",   "cmdConditions", "optLookup0",
                                   "optLookup1", "optLookup2", "cmdOK",         "cmdCancel"};
        start(sampleContent(), std::nullopt);
        QStringList chain;
        // The focus chain is a ring that also holds labels, frames and other widgets. Only the
        // declared names are collected, and their number ends the loop, as the chain itself has no
        // end.
        for (QWidget* widget = control(declared[0]); chain.size() < declared.size();
             widget = widget->nextInFocusChain()) {
            if (declared.contains(widget->objectName()) && !chain.contains(widget->objectName()))
                chain << widget->objectName();
        }
        QCOMPARE(chain, declared);

        // Tab passes over disabled controls. These steps enable Conditions... and OK, and Label4_2
        // makes the third mode the stop of its group.
        perform(QStringLiteral("Label1_1"));
        perform(QStringLiteral("editorDone"));
        perform(QStringLiteral("Label4_2"));
        activate();
        control(QStringLiteral("optHave1"))->setFocus();
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Four presses after the starting control give the five names expected below.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"optHave1", "cmdConditions", "optLookup2", "cmdOK", "cmdCancel"}));

        // Within a group the arrow keys select, and the rule of the selected option runs.
        control(QStringLiteral("optHave1"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("optHave0"));
        QVERIFY(control<QRadioButton>(QStringLiteral("optHave0"))->isChecked());
        // Moving to the first option by key has the same effect as a click: Conditions... is off,
        // and so the next Tab goes straight to the mode group.
        QVERIFY(!control(QStringLiteral("cmdConditions"))->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("optLookup2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(control<QRadioButton>(QStringLiteral("optLookup1"))->isChecked());
    }

    void windowFrame()
    {
        start(sampleContent(), std::nullopt);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Sales/Opportunities Lookup"));
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(m_form->centralWidget()->size(), QSize(259, 311));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        const QPoint offCentre =
            m_form->frameGeometry().center() - m_form->screen()->availableGeometry().center();
        // The distance is the sum of both offsets, which leaves room for rounding: 1 across and 1
        // down gives 2 and passes, 2 and 1 gives 3 and fails.
        QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2")
                                                                  .arg(offCentre.x())
                                                                  .arg(offCentre.y())));
        // Option buttons group by frame.
        QCOMPARE(control(QStringLiteral("optHave1"))->parentWidget(), control(QStringLiteral("Frame1")));
        // Option buttons exclude each other among those with the same parent. With one parent for
        // all five, choosing a mode would clear the choice of contacts.
        QCOMPARE(control(QStringLiteral("optLookup2"))->parentWidget(), control(QStringLiteral("Frame4")));
    }

    void accessibleNames()
    {
        start(sampleContent(), std::nullopt);
        for (auto* widget : m_form->findChildren<QWidget*>()) {
            // Tests the one bit for Tab, so policies that add clicking or the wheel count as well.
            // A control added later fails here until it has a name.
            if (widget->focusPolicy() & Qt::TabFocus)
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
        const struct {
            const char* control;
            const char* name;
        } expected[] = {
            {"optHave0", "Contacts with Sales/Opportunities"},
            {"optHave1", "Contacts with Sales/Opportunities that meet certain conditions"},
            {"optLookup0", "Replace lookup"},
            {"optLookup1", "Add to lookup"},
            {"optLookup2", "Narrow lookup"},
            {"cmdConditions", "Conditions..."},
            {"cmdOK", "OK"},
            {"cmdCancel", "Cancel"},
        };
        // The binding follows the order of the fields: here name is the field control, and
        // accessible is the field name.
        for (const auto& [name, accessible] : expected)
            QCOMPARE(control(name)->accessibleName(), QString::fromUtf8(accessible));
    }

    void captionsFitTheirPlaces()
    {
        start(sampleContent(), std::nullopt);
        for (const auto* name : {"Label1_0", "Label4_0", "Label4_1", "Label4_2", "lblMoreAt"}) {
            auto* label = control<QLabel>(name);
            // Asks for the font really in use, which can differ from the one requested. Widths
            // measured in another family would say nothing about the layout, so this comes before
            // the measuring.
            QVERIFY2(QFontInfo(label->font()).family().startsWith(QStringLiteral("DejaVu")),
                     qPrintable(QFontInfo(label->font()).family()));
            QVERIFY2(label->sizeHint().width() <= label->width(), name);
            QVERIFY2(label->sizeHint().height() <= label->height(), name);
        }
        auto* wrapped = control<QLabel>(QStringLiteral("Label1_1"));
        // This caption breaks into lines, so its width always fits and the height it needs at that
        // width is what can go wrong.
        QVERIFY(wrapped->heightForWidth(wrapped->width()) <= wrapped->height());
        for (const auto* name : {"cmdConditions", "cmdOK", "cmdCancel"}) {
            auto* button = control<QPushButton>(name);
            const QFontMetrics metrics(button->font());
            // The & only marks the shortcut letter and takes no room, so it is removed from a copy
            // of the text before measuring. The 8 pixels leave space for the button's edges.
            QVERIFY2(metrics.horizontalAdvance(button->text().remove('&')) + 8 <= button->width(),
                     name);
            QVERIFY2(metrics.height() <= button->height(), name);
        }
        for (const auto* name : {"Frame1", "Frame4"}) {
            auto* frame = control<QGroupBox>(name);
            // A frame's title needs more room beside it than a button's text, hence 16 pixels.
            QVERIFY2(QFontMetrics(frame->font()).horizontalAdvance(frame->title()) + 16 <=
                         frame->width(),
                     name);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<lookup::Form1> m_form;
    QList<startup::MessageBoxRequest> m_boxes;
    QList<bool> m_formVisibleAtBox;
    QList<int> m_ends;
    bool m_editorStoresCondition = false;
    // Kept here as well as in the probe, so calls() can be read after the program has let go of
    // its host objects.
    std::shared_ptr<host::RecordingHost> m_recording;
    std::shared_ptr<CursorProbe> m_probe;
};

ORVALEN_TEST_GUI_MAIN(TestForm1)
#include "tst_Form1.moc"
