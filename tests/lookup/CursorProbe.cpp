/*
 * Wraps a host connector so that chosen calls note which cursor the application shows as they are
 * made. The connector hands out a wrapped application and a wrapped database; the application
 * leads to wrapped view collections and these to wrapped views. One list of notes is shared down
 * the chain, so the entries of different objects stand in the order of the calls. A noted call
 * writes its entry before it forwards, so it is noted even if the host then throws.
 */
#include "CursorProbe.h"

#include <QApplication>

#include <utility>

QString cursorState()
{
    // Qt returns a null pointer when no override cursor is set. A cursor set on a single widget is
    // not seen here.
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr)
        return QStringLiteral("normal");
    // Only the shape Qt::WaitCursor counts as "busy"; Qt::BusyCursor is a different shape and
    // gives "other".
    return cursor->shape() == Qt::WaitCursor ? QStringLiteral("busy") : QStringLiteral("other");
}

namespace {

using Notes = std::shared_ptr<QStringList>;

// Reads the cursor at the moment it runs, giving entries such as "Command: busy". It has to come
// before the forwarded call, during which the cursor could change.
void note(const Notes& notes, const char* member)
{
    notes->append(QString::fromLatin1(member) + QStringLiteral(": ") + cursorState());
}

class ProbedView : public host::ContactView {
public:
    ProbedView(std::shared_ptr<host::ContactView> view, Notes notes)
        : m_view(std::move(view))
        , m_notes(std::move(notes))
    {
    }

    void CreateLookup(std::string& ids) override
    {
        note(m_notes, "CreateLookup");
        // Passes on the caller's own string, so a change made to it by the host reaches the
        // caller.
        m_view->CreateLookup(ids);
    }
    void SetActiveTab(const std::string& tabName) override
    {
        note(m_notes, "SetActiveTab");
        m_view->SetActiveTab(tabName);
    }

private:
    std::shared_ptr<host::ContactView> m_view;
    // A shared pointer, so a wrapper that outlives the probe can still write its notes.
    Notes m_notes;
};

class ProbedViews : public host::ViewCollection {
public:
    ProbedViews(std::shared_ptr<host::ViewCollection> views, Notes notes)
        : m_views(std::move(views))
        , m_notes(std::move(notes))
    {
    }

    std::shared_ptr<host::ContactView> Create(const std::string& viewType,
                                              std::int16_t option) override
    {
        note(m_notes, "Create");
        return std::make_shared<ProbedView>(m_views->Create(viewType, option), m_notes);
    }

private:
    std::shared_ptr<host::ViewCollection> m_views;
    Notes m_notes;
};

class ProbedApplication : public host::Application {
public:
    ProbedApplication(std::shared_ptr<host::Application> application, Notes notes)
        : m_application(std::move(application))
        , m_notes(std::move(notes))
    {
    }

    void OpenFile(const std::string& path) override { m_application->OpenFile(path); }
    std::shared_ptr<host::ViewCollection> Views() override
    {
        // Fetching the collection is not noted, but it has to be wrapped: otherwise Create and the
        // calls on the views would leave no notes.
        return std::make_shared<ProbedViews>(m_application->Views(), m_notes);
    }
    bool IsDBOpen() override { return m_application->IsDBOpen(); }
    void SaveCurrentLookup(const std::string& path) override
    {
        note(m_notes, "SaveCurrentLookup");
        m_application->SaveCurrentLookup(path);
    }
    void Command(std::int16_t commandNumber) override
    {
        note(m_notes, "Command");
        m_application->Command(commandNumber);
    }

private:
    std::shared_ptr<host::Application> m_application;
    Notes m_notes;
};

class ProbedDatabase : public host::Database {
public:
    ProbedDatabase(std::shared_ptr<host::Database> database, Notes notes)
        : m_database(std::move(database))
        , m_notes(std::move(notes))
    {
    }

    void OpenEx(const std::string& path) override { m_database->OpenEx(path); }
    std::shared_ptr<host::DropDownListTable> ListTable() override
    {
        // The tables are handed out unwrapped, so calls on them leave no notes. For sales() below,
        // only the fetching itself is noted.
        return m_database->ListTable();
    }
    std::shared_ptr<host::ContactTable> Contact() override { return m_database->Contact(); }
    std::shared_ptr<host::Table> sales() override
    {
        note(m_notes, "sales");
        return m_database->sales();
    }
    void Close() override
    {
        note(m_notes, "Close");
        m_database->Close();
    }

private:
    std::shared_ptr<host::Database> m_database;
    Notes m_notes;
};

} // namespace

CursorProbe::CursorProbe(std::shared_ptr<host::HostConnector> host)
    : m_host(std::move(host))
{
}

std::shared_ptr<host::Application> CursorProbe::createApplication()
{
    return std::make_shared<ProbedApplication>(m_host->createApplication(), m_notes);
}

std::shared_ptr<host::Database> CursorProbe::createDatabase()
{
    // Gets the same list as the application, so the notes of both can be compared as one sequence.
    return std::make_shared<ProbedDatabase>(m_host->createDatabase(), m_notes);
}
