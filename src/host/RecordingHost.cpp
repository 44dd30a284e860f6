/*
 * Wraps the objects of another host so that a call is logged, then checked, then forwarded.
 * Objects that a wrapped call returns are wrapped in turn and handed the same journal, so the
 * lines of one host land in a single log in the order of the calls. A fault from the check stops
 * the call before it reaches the wrapped host. Each wrapper owns a recorder, whose destruction
 * writes the release line, so the log also shows when callers let go of their objects.
 */
#include "host/RecordingHost.h"

#include <cstdio>
#include <utility>

namespace host {

// What every recorded object of one host shares: the log, and the check that runs before a call is
// forwarded.
struct RecordingJournal {
    // Must not be null: recording and releasing both write through it unchecked.
    std::shared_ptr<CallLog> log;
    // May be empty, in which case calls are only logged.
    RecordingHost::CallCheck check;

    void record(const std::string& object, const std::string& member,
                const std::string& arguments) const
    {
        // The line goes in before the check runs, so a call that the check fails still appears in
        // the log.
        log->push_back(object + "." + member + "(" + arguments + ")");
        if (check)
            check(object, member);
    }
};

namespace {

// Writes the lines of one recorded object, and its release when the object goes.
class Recorder {
public:
    Recorder(std::shared_ptr<const RecordingJournal> journal, std::string object)
        : m_journal(std::move(journal)), m_object(std::move(object))
    {
    }
    // A release is recorded but never checked: it cannot fail.
    ~Recorder() { m_journal->log->push_back(m_object + ".Release()"); }
    // A copy would write a second release line for the same object.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void record(const std::string& member, const std::string& arguments = {}) const
    {
        m_journal->record(m_object, member, arguments);
    }
    // Lets a wrapper pass its journal on to the objects it creates.
    const std::shared_ptr<const RecordingJournal>& journal() const { return m_journal; }

private:
    // Shared ownership keeps the log alive for the release line even when the object outlives the
    // RecordingHost that made it.
    std::shared_ptr<const RecordingJournal> m_journal;
    std::string m_object;
};

// Implements the members common to the tables for whichever table interface it is given. It serves
// the sales table as it stands, while the list and contact tables derive from it to add their own
// calls.
template <class Interface>
class RecordingTableOf : public Interface {
public:
    // The object name is a parameter because this one class writes lines for DropDownListTable,
    // ContactTable and Table.
    RecordingTableOf(std::shared_ptr<Interface> table,
                     std::shared_ptr<const RecordingJournal> journal, std::string object)
        : m_table(std::move(table)), m_recorder(std::move(journal), std::move(object))
    {
    }

    void MoveFirst() override
    {
        m_recorder.record("MoveFirst");
        m_table->MoveFirst();
    }
    void MoveNext() override
    {
        // A fault thrown from here leaves the wrapped table's cursor where it was, as the move has
        // not been forwarded yet.
        m_recorder.record("MoveNext");
        m_table->MoveNext();
    }
    bool isEOF() override
    {
        m_recorder.record("isEOF");
        return m_table->isEOF();
    }
    Value Data(std::int16_t field) override
    {
        m_recorder.record("Data", std::to_string(field));
        return m_table->Data(field);
    }
    // Recorded as the one Data call that it is.
    TypedValue typedData(std::int16_t field) override
    {
        m_recorder.record("Data", std::to_string(field));
        return m_table->typedData(field);
    }
    // Passes on the wrapped table's own rules, without a log line or a check. Without this
    // override the base class would answer with the plain rules, and a table with regional formats
    // would have its texts misread.
    const TextValueReader& textValueReader() const override { return m_table->textValueReader(); }

protected:
    // Declared before the recorder and so destroyed after it: the release line is written before
    // this reference to the wrapped table is dropped.
    std::shared_ptr<Interface> m_table;
    Recorder m_recorder;
};

class RecordingListTable : public RecordingTableOf<DropDownListTable> {
public:
    using RecordingTableOf::RecordingTableOf;

    void SetScope(std::int16_t& scope) override
    {
        // The line shows the scope as the caller passed it. The same variable is then forwarded by
        // reference, so a change made by the wrapped table reaches the caller but not the log.
        m_recorder.record("SetScope", std::to_string(scope));
        m_table->SetScope(scope);
    }
    std::int32_t RecordCount() override
    {
        m_recorder.record("RecordCount");
        return m_table->RecordCount();
    }
};

class RecordingContactTable : public RecordingTableOf<ContactTable> {
public:
    using RecordingTableOf::RecordingTableOf;

    void LoadLookUpQuery(std::string path) override
    {
        // The path must be logged before the next line moves it away.
        m_recorder.record("LoadLookUpQuery", RecordingHost::quoted(path));
        m_table->LoadLookUpQuery(std::move(path));
    }
};

class RecordingContactView : public ContactView {
public:
    RecordingContactView(std::shared_ptr<ContactView> view,
                         std::shared_ptr<const RecordingJournal> journal)
        : m_view(std::move(view)), m_recorder(std::move(journal), "ContactView")
    {
    }

    void CreateLookup(std::string& ids) override
    {
        m_recorder.record("CreateLookup", RecordingHost::quoted(ids));
        m_view->CreateLookup(ids); // the caller's own string, as the host would receive it
    }
    void SetActiveTab(const std::string& tabName) override
    {
        m_recorder.record("SetActiveTab", RecordingHost::quoted(tabName));
        m_view->SetActiveTab(tabName);
    }

private:
    std::shared_ptr<ContactView> m_view;
    // Last member here as in the other wrappers, so that the release line precedes the release of
    // the wrapped object.
    Recorder m_recorder;
};

class RecordingViewCollection : public ViewCollection {
public:
    RecordingViewCollection(std::shared_ptr<ViewCollection> views,
                            std::shared_ptr<const RecordingJournal> journal)
        : m_views(std::move(views)), m_recorder(std::move(journal), "ViewCollection")
    {
    }

    std::shared_ptr<ContactView> Create(const std::string& viewType, std::int16_t option) override
    {
        m_recorder.record("Create",
                          RecordingHost::quoted(viewType) + ", " + std::to_string(option));
        // The wrapped call runs before the wrapper is built: if it faults, the log holds the
        // Create line but no ContactView release.
        return std::make_shared<RecordingContactView>(m_views->Create(viewType, option),
                                                      m_recorder.journal());
    }

private:
    std::shared_ptr<ViewCollection> m_views;
    Recorder m_recorder;
};

class RecordingApplication : public Application {
public:
    RecordingApplication(std::shared_ptr<Application> app,
                         std::shared_ptr<const RecordingJournal> journal)
        : m_app(std::move(app)), m_recorder(std::move(journal), "Application")
    {
    }

    void OpenFile(const std::string& path) override
    {
        m_recorder.record("OpenFile", RecordingHost::quoted(path));
        m_app->OpenFile(path);
    }
    std::shared_ptr<ViewCollection> Views() override
    {
        m_recorder.record("Views");
        // A new wrapper is made on each call, so two calls of Views give two release lines even if
        // the wrapped host returns the same collection twice.
        return std::make_shared<RecordingViewCollection>(m_app->Views(), m_recorder.journal());
    }
    bool IsDBOpen() override
    {
        m_recorder.record("IsDBOpen");
        return m_app->IsDBOpen();
    }
    void SaveCurrentLookup(const std::string& path) override
    {
        m_recorder.record("SaveCurrentLookup", RecordingHost::quoted(path));
        m_app->SaveCurrentLookup(path);
    }
    void Command(std::int16_t commandNumber) override
    {
        m_recorder.record("Command", std::to_string(commandNumber));
        m_app->Command(commandNumber);
    }
    // Not logged: the stand-in hosts' own means to check which database they have open, which
    // the host's automation interface does not have.
    void RequireDatabase(const std::string& identity) override { m_app->RequireDatabase(identity); }

private:
    std::shared_ptr<Application> m_app;
    Recorder m_recorder;
};

class RecordingDatabase : public Database {
public:
    RecordingDatabase(std::shared_ptr<Database> db, std::shared_ptr<const RecordingJournal> journal)
        : m_db(std::move(db)), m_recorder(std::move(journal), "Database")
    {
    }

    void OpenEx(const std::string& path) override
    {
        m_recorder.record("OpenEx", RecordingHost::quoted(path));
        m_db->OpenEx(path);
    }
    std::shared_ptr<DropDownListTable> ListTable() override
    {
        m_recorder.record("ListTable");
        // The journal is shared but the recorder is new, so this table's release is logged
        // separately from that of the database.
        return std::make_shared<RecordingListTable>(m_db->ListTable(), m_recorder.journal(),
                                                    "DropDownListTable");
    }
    std::shared_ptr<ContactTable> Contact() override
    {
        m_recorder.record("Contact");
        return std::make_shared<RecordingContactTable>(m_db->Contact(), m_recorder.journal(),
                                                       "ContactTable");
    }
    std::shared_ptr<Table> sales() override
    {
        m_recorder.record("sales");
        // The sales table adds no members of its own, so the common wrapper is used directly and
        // its lines begin with "Table.".
        return std::make_shared<RecordingTableOf<Table>>(m_db->sales(), m_recorder.journal(),
                                                         "Table");
    }
    // Not logged, as RequireDatabase.
    std::string Identity() override { return m_db->Identity(); }
    void Close() override
    {
        m_recorder.record("Close");
        m_db->Close();
    }

private:
    std::shared_ptr<Database> m_db;
    Recorder m_recorder;
};

} // namespace

// The log is stored before the journal is built from it, which relies on m_log being declared
// ahead of m_journal. Both then refer to one list, so calls() sees what the wrappers write, and
// clear() also empties it for objects still in use.
RecordingHost::RecordingHost(std::shared_ptr<HostConnector> host, std::shared_ptr<CallLog> log,
                             CallCheck check)
    : m_host(std::move(host)), m_log(std::move(log)),
      m_journal(std::make_shared<const RecordingJournal>(RecordingJournal{m_log, std::move(check)}))
{
}

RecordingHost::~RecordingHost() = default;

std::shared_ptr<Application> RecordingHost::createApplication()
{
    // Creation is checked like other calls: a check that throws for "createApplication" stops the
    // wrapped host from being asked, much as if the host were not running.
    m_journal->record("HostConnector", "createApplication", {});
    return std::make_shared<RecordingApplication>(m_host->createApplication(), m_journal);
}

// Not a call to the host: not recorded.
std::string RecordingHost::description() const
{
    return m_host->description();
}

std::shared_ptr<Database> RecordingHost::createDatabase()
{
    m_journal->record("HostConnector", "createDatabase", {});
    return std::make_shared<RecordingDatabase>(m_host->createDatabase(), m_journal);
}

// Escapes the text but keeps its full length, so that a log line can be compared with the exact
// argument.
std::string RecordingHost::quoted(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        // Escaping the backslash itself keeps a real line break distinct from a backslash followed
        // by the letter n.
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as C3 would be negative,
            // compare below 0x20 and be escaped. As it is, such bytes pass unchanged.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                // Room for the backslash, the x, two hex digits and the terminating null, as in
                // \x1B.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                result += hex;
            } else {
                result += c;
            }
        }
    }
    return result + "\"";
}

} // namespace host
