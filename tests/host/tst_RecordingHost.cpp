/*
 * Checks that a recording connector logs the calls made on a host, and on the objects obtained
 * from it, and passes them on. The fakes form a small host whose state the tests can look into
 * through their own pointer to it. A test wraps that host, drives it through the host interfaces
 * and compares the log with a full list of strings, so the order of calls counts. The release of a
 * wrapped object is an entry too, which makes the lifetime of each local and temporary part of the
 * expected result.
 */
#include "host/Fault.h"
#include "host/RecordingHost.h"

#include "TestMain.h"

using host::CallLog;
using host::RecordingHost;
using host::Value;

namespace {

// A host with one record per table that answers every call, and remembers the string that
// CreateLookup was handed.
class FakeTable : public host::ContactTable, public host::DropDownListTable {
public:
    void MoveFirst() override { m_eof = false; }
    void MoveNext() override { m_eof = true; }
    bool isEOF() override { return m_eof; }
    Value Data(std::int16_t field) override
    {
        // Field 99 is the one that fails. The others return their own number as text, so a test
        // can see that the number came through: field 25 gives "25".
        if (field == 99)
            throw host::Fault(host::Fault::HostCallFailed, "Invalid field number 99");
        return Value::fromText(std::to_string(field));
    }
    void LoadLookUpQuery(std::string) override {}
    void SetScope(std::int16_t&) override {}
    // More than a signed 16-bit integer can hold (32767), so a count narrowed on its way to the
    // caller would not compare equal.
    std::int32_t RecordCount() override { return 40000; }

private:
    // False from the start, so a new table stands on its record even without MoveFirst. MoveNext
    // leaves the record, and MoveFirst returns to it.
    bool m_eof = false;
};

struct FakeView : host::ContactView {
    // Keeps the address and not a copy, so that a test can tell the caller's own string from an
    // equal one. It may be followed only while that string lives.
    void CreateLookup(std::string& ids) override { received = &ids; }
    void SetActiveTab(const std::string&) override {}
    std::string* received = nullptr;
};

struct FakeViews : host::ViewCollection {
    std::shared_ptr<host::ContactView> Create(const std::string&, std::int16_t) override
    {
        return view;
    }
    // Held as a FakeView, since the interface has no "received". Create returns this same object
    // each time, so a test can still inspect it after the recorder's wrapper is gone.
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>();
};

struct FakeApplication : host::Application {
    void OpenFile(const std::string&) override {}
    std::shared_ptr<host::ViewCollection> Views() override { return views; }
    bool IsDBOpen() override { return true; }
    void SaveCurrentLookup(const std::string&) override {}
    void Command(std::int16_t) override {}
    void RequireDatabase(const std::string&) override {}
    std::shared_ptr<FakeViews> views = std::make_shared<FakeViews>();
};

struct FakeDatabase : host::Database {
    void OpenEx(const std::string&) override {}
    std::shared_ptr<host::DropDownListTable> ListTable() override
    {
        return std::make_shared<FakeTable>();
    }
    std::shared_ptr<host::ContactTable> Contact() override { return std::make_shared<FakeTable>(); }
    std::shared_ptr<host::Table> sales() override
    {
        // FakeTable has two table bases; the cast names the one through which it becomes a
        // host::Table.
        return std::static_pointer_cast<host::ContactTable>(std::make_shared<FakeTable>());
    }
    std::string Identity() override { return {}; }
    void Close() override {}
};

struct FakeHost : host::HostConnector {
    std::shared_ptr<host::Application> createApplication() override { return app; }
    std::shared_ptr<host::Database> createDatabase() override
    {
        return std::make_shared<FakeDatabase>();
    }
    std::string description() const override { return "a fake host"; }
    // Made once and shared by the createApplication calls, unlike the databases and tables, which
    // are new at each call.
    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
};

} // namespace

// Qt Test runs the private slots as tests, and one whose name ends in _data supplies the rows for
// its namesake. As the Q_OBJECT class is defined in a source file, the generated moc file has to
// be included at the end.
class TestRecordingHost : public QObject {
    Q_OBJECT

private slots:
    // Telling which host it reaches is no call to the host.
    void describesTheHostItWrapsWithoutACall()
    {
        host::RecordingHost recording(std::make_shared<FakeHost>());
        QCOMPARE(recording.description(), std::string("a fake host"));
        QVERIFY(recording.calls().empty());
    }

    void logsEachCallInOrderAndForwardsIt()
    {
        const auto fake = std::make_shared<FakeHost>();
        RecordingHost recorder(fake);
        std::string ids = "QQQQQQ000002PPPPPP000001";
        {
            // The block sets when the wrappers go: at its end the locals are destroyed in reverse
            // order, so the view's release is logged before the application's, and both before
            // createDatabase.
            auto app = recorder.createApplication();
            app->OpenFile("");
            QVERIFY(app->IsDBOpen());
            app->SaveCurrentLookup("/p/~currentLU.lku");
            app->Command(701);
            // The collection that Views() returns is a temporary and dies with this statement, so
            // its release is logged right after Create and before CreateLookup.
            auto view = app->Views()->Create("CV", 1);
            view->CreateLookup(ids);
            view->SetActiveTab("Sales/Opportunities");
        }
        auto db = recorder.createDatabase();
        db->OpenEx("");
        auto list = db->ListTable();
        std::int16_t scope = 2;
        list->SetScope(scope);
        QCOMPARE(list->RecordCount(), 40000);
        auto sales = db->sales();
        sales->MoveFirst();
        QVERIFY(!sales->isEOF());
        QCOMPARE(sales->Data(25).toText(), std::string("25"));
        sales->MoveNext();
        db->Contact()->LoadLookUpQuery("/p/~currentLU.lku");
        db->Close();
        // Dropped by hand so that the database's release is in the log when it is compared. The
        // list and sales tables are still held then, so the expected log has no release for them.
        db.reset();

        // CreateLookup reached the host with the caller's own string.
        QCOMPARE(fake->app->views->view->received, &ids);
        // Objects are logged under the interface they were handed out as: the table from sales()
        // appears as Table and the one from Contact() as ContactTable, although the fake behind
        // both is the same class.
        const CallLog expected{
            "HostConnector.createApplication()",
            "Application.OpenFile(\"\")",
            "Application.IsDBOpen()",
            "Application.SaveCurrentLookup(\"/p/~currentLU.lku\")",
            "Application.Command(701)",
            "Application.Views()",
            "ViewCollection.Create(\"CV\", 1)",
            "ViewCollection.Release()",
            "ContactView.CreateLookup(\"QQQQQQ000002PPPPPP000001\")",
            "ContactView.SetActiveTab(\"Sales/Opportunities\")",
            "ContactView.Release()",
            "Application.Release()",
            "HostConnector.createDatabase()",
            "Database.OpenEx(\"\")",
            "Database.ListTable()",
            "DropDownListTable.SetScope(2)",
            "DropDownListTable.RecordCount()",
            "Database.sales()",
            "Table.MoveFirst()",
            "Table.isEOF()",
            "Table.Data(25)",
            "Table.MoveNext()",
            "Database.Contact()",
            "ContactTable.LoadLookUpQuery(\"/p/~currentLU.lku\")",
            "ContactTable.Release()",
            "Database.Close()",
            "Database.Release()",
        };
        QCOMPARE(recorder.calls(), expected);
    }

    void aCallThatFaultsIsLoggedToo()
    {
        RecordingHost recorder(std::make_shared<FakeHost>());
        // The database is a temporary whose release is logged at the end of this statement.
        // Clearing after it leaves the log to the Data call alone; the table remains usable
        // without the database's wrapper.
        auto sales = recorder.createDatabase()->sales();
        recorder.clear();
        QVERIFY_THROWS_EXCEPTION(host::Fault, sales->Data(99));
        QCOMPARE(recorder.calls(), CallLog{"Table.Data(99)"});
    }

    // The check runs once the call is written down and before the host sees it, so a call made to
    // fail is in the log, reaches no host, and the caller gets the check's fault.
    void aCheckCanFailAChosenCall()
    {
        const auto fake = std::make_shared<FakeHost>();
        std::vector<std::string> checked;
        // The check captures "checked" by reference, so that list is declared before the recorder
        // and outlives it.
        RecordingHost recorder(fake, std::make_shared<CallLog>(),
                               [&](const std::string& object, const std::string& member) {
                                   checked.push_back(object + " " + member);
                                   if (member == "CreateLookup")
                                       throw host::Fault(host::Fault::HostCallFailed, "No");
                               });
        std::string ids = "PPPPPP000001";
        {
            // Both temporaries die at the end of this statement, the later one first. Hence the
            // log has the releases of the collection and the application before CreateLookup.
            auto view = recorder.createApplication()->Views()->Create("CV", 1);
            QVERIFY_THROWS_EXCEPTION(host::Fault, view->CreateLookup(ids));
        }
        // Still null, as the check threw before the call could be forwarded.
        QCOMPARE(fake->app->views->view->received, nullptr);
        // Releases are logged but not checked: the log below has seven entries, three of them
        // releases, and this list has the other four.
        QCOMPARE(checked, (std::vector<std::string>{"HostConnector createApplication",
                                                    "Application Views", "ViewCollection Create",
                                                    "ContactView CreateLookup"}));
        const CallLog expected{
            "HostConnector.createApplication()", "Application.Views()",
            "ViewCollection.Create(\"CV\", 1)",  "ViewCollection.Release()",
            "Application.Release()",             "ContactView.CreateLookup(\"PPPPPP000001\")",
            "ContactView.Release()",
        };
        QCOMPARE(recorder.calls(), expected);
    }

    // Each row gives a raw text and its form in the log. Backslashes and quotes gain a backslash;
    // line feed, tab and carriage return are written with their letters, and the byte 1, which has
    // none, as \x01.
    void textsAreQuotedAndEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("plain") << "C:\\x y" << "\"C:\\\\x y\"";
        QTest::newRow("quote") << "a\"b" << "\"a\\\"b\"";
        QTest::newRow("controls") << "1\n2\t3\r\x01" << "\"1\\n2\\t3\\r\\x01\"";
    }

    void textsAreQuotedAndEscaped()
    {
        // QFETCH looks a value up by the variable's name, so these names have to match the columns
        // added above.
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(QString::fromStdString(RecordingHost::quoted(text.toStdString())), quoted);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestRecordingHost)
#include "tst_RecordingHost.moc"
