#include "host/RecordingHost.h"

#include <cstdio>
#include <utility>

namespace host {

namespace {

// Writes the lines of one recorded object, and its release when the object goes.
class Recorder {
public:
    Recorder(std::shared_ptr<CallLog> log, std::string object)
        : m_log(std::move(log)), m_object(std::move(object))
    {
    }
    ~Recorder() { record("Release()"); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void record(const std::string& call) const { m_log->push_back(m_object + "." + call); }
    const std::shared_ptr<CallLog>& log() const { return m_log; }

private:
    std::shared_ptr<CallLog> m_log;
    std::string m_object;
};

std::string call(const std::string& member, const std::string& arguments = {})
{
    return member + "(" + arguments + ")";
}

template <class Interface>
class RecordingTableOf : public Interface {
public:
    RecordingTableOf(std::shared_ptr<Interface> table, std::shared_ptr<CallLog> log,
                     std::string object)
        : m_table(std::move(table)), m_recorder(std::move(log), std::move(object))
    {
    }

    void MoveFirst() override
    {
        m_recorder.record(call("MoveFirst"));
        m_table->MoveFirst();
    }
    void MoveNext() override
    {
        m_recorder.record(call("MoveNext"));
        m_table->MoveNext();
    }
    bool isEOF() override
    {
        m_recorder.record(call("isEOF"));
        return m_table->isEOF();
    }
    Value Data(std::int16_t field) override
    {
        m_recorder.record(call("Data", std::to_string(field)));
        return m_table->Data(field);
    }

protected:
    std::shared_ptr<Interface> m_table;
    Recorder m_recorder;
};

class RecordingListTable : public RecordingTableOf<DropDownListTable> {
public:
    using RecordingTableOf::RecordingTableOf;

    void SetScope(std::int16_t& scope) override
    {
        m_recorder.record(call("SetScope", std::to_string(scope)));
        m_table->SetScope(scope);
    }
    std::int32_t RecordCount() override
    {
        m_recorder.record(call("RecordCount"));
        return m_table->RecordCount();
    }
};

class RecordingContactTable : public RecordingTableOf<ContactTable> {
public:
    using RecordingTableOf::RecordingTableOf;

    void LoadLookUpQuery(std::string path) override
    {
        m_recorder.record(call("LoadLookUpQuery", RecordingHost::quoted(path)));
        m_table->LoadLookUpQuery(std::move(path));
    }
};

class RecordingContactView : public ContactView {
public:
    RecordingContactView(std::shared_ptr<ContactView> view, std::shared_ptr<CallLog> log)
        : m_view(std::move(view)), m_recorder(std::move(log), "ContactView")
    {
    }

    void CreateLookup(std::string& ids) override
    {
        m_recorder.record(call("CreateLookup", RecordingHost::quoted(ids)));
        m_view->CreateLookup(ids); // the caller's own string, as the host would receive it
    }
    void SetActiveTab(const std::string& tabName) override
    {
        m_recorder.record(call("SetActiveTab", RecordingHost::quoted(tabName)));
        m_view->SetActiveTab(tabName);
    }

private:
    std::shared_ptr<ContactView> m_view;
    Recorder m_recorder;
};

class RecordingViewCollection : public ViewCollection {
public:
    RecordingViewCollection(std::shared_ptr<ViewCollection> views, std::shared_ptr<CallLog> log)
        : m_views(std::move(views)), m_recorder(std::move(log), "ViewCollection")
    {
    }

    std::shared_ptr<ContactView> Create(const std::string& viewType, std::int16_t option) override
    {
        m_recorder.record(
            call("Create", RecordingHost::quoted(viewType) + ", " + std::to_string(option)));
        return std::make_shared<RecordingContactView>(m_views->Create(viewType, option),
                                                      m_recorder.log());
    }

private:
    std::shared_ptr<ViewCollection> m_views;
    Recorder m_recorder;
};

class RecordingApplication : public Application {
public:
    RecordingApplication(std::shared_ptr<Application> app, std::shared_ptr<CallLog> log)
        : m_app(std::move(app)), m_recorder(std::move(log), "Application")
    {
    }

    void OpenFile(const std::string& path) override
    {
        m_recorder.record(call("OpenFile", RecordingHost::quoted(path)));
        m_app->OpenFile(path);
    }
    std::shared_ptr<ViewCollection> Views() override
    {
        m_recorder.record(call("Views"));
        return std::make_shared<RecordingViewCollection>(m_app->Views(), m_recorder.log());
    }
    bool IsDBOpen() override
    {
        m_recorder.record(call("IsDBOpen"));
        return m_app->IsDBOpen();
    }
    void SaveCurrentLookup(const std::string& path) override
    {
        m_recorder.record(call("SaveCurrentLookup", RecordingHost::quoted(path)));
        m_app->SaveCurrentLookup(path);
    }
    void Command(std::int16_t commandNumber) override
    {
        m_recorder.record(call("Command", std::to_string(commandNumber)));
        m_app->Command(commandNumber);
    }

private:
    std::shared_ptr<Application> m_app;
    Recorder m_recorder;
};

class RecordingDatabase : public Database {
public:
    RecordingDatabase(std::shared_ptr<Database> db, std::shared_ptr<CallLog> log)
        : m_db(std::move(db)), m_recorder(std::move(log), "Database")
    {
    }

    void OpenEx(const std::string& path) override
    {
        m_recorder.record(call("OpenEx", RecordingHost::quoted(path)));
        m_db->OpenEx(path);
    }
    std::shared_ptr<DropDownListTable> ListTable() override
    {
        m_recorder.record(call("ListTable"));
        return std::make_shared<RecordingListTable>(m_db->ListTable(), m_recorder.log(),
                                                    "DropDownListTable");
    }
    std::shared_ptr<ContactTable> Contact() override
    {
        m_recorder.record(call("Contact"));
        return std::make_shared<RecordingContactTable>(m_db->Contact(), m_recorder.log(),
                                                       "ContactTable");
    }
    std::shared_ptr<Table> sales() override
    {
        m_recorder.record(call("sales"));
        return std::make_shared<RecordingTableOf<Table>>(m_db->sales(), m_recorder.log(),
                                                         "Table");
    }
    void Close() override
    {
        m_recorder.record(call("Close"));
        m_db->Close();
    }

private:
    std::shared_ptr<Database> m_db;
    Recorder m_recorder;
};

} // namespace

RecordingHost::RecordingHost(std::shared_ptr<HostConnector> host, std::shared_ptr<CallLog> log)
    : m_host(std::move(host)), m_log(std::move(log))
{
}

std::shared_ptr<Application> RecordingHost::createApplication()
{
    m_log->push_back("HostConnector." + call("createApplication"));
    return std::make_shared<RecordingApplication>(m_host->createApplication(), m_log);
}

std::shared_ptr<Database> RecordingHost::createDatabase()
{
    m_log->push_back("HostConnector." + call("createDatabase"));
    return std::make_shared<RecordingDatabase>(m_host->createDatabase(), m_log);
}

std::string RecordingHost::quoted(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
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
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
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
