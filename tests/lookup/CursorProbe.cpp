#include "CursorProbe.h"

#include <QApplication>

namespace {

class ProbedDatabase : public host::Database {
public:
    ProbedDatabase(std::shared_ptr<host::Database> database, std::shared_ptr<QList<bool>> busy)
        : m_database(std::move(database))
        , m_busy(std::move(busy))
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
        const QCursor* cursor = QApplication::overrideCursor();
        m_busy->append(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
        return m_database->sales();
    }
    void Close() override { m_database->Close(); }

private:
    std::shared_ptr<host::Database> m_database;
    std::shared_ptr<QList<bool>> m_busy;
};

} // namespace

CursorProbe::CursorProbe(std::shared_ptr<host::HostConnector> host)
    : m_host(std::move(host))
{
}

std::shared_ptr<host::Application> CursorProbe::createApplication()
{
    return m_host->createApplication();
}

std::shared_ptr<host::Database> CursorProbe::createDatabase()
{
    return std::make_shared<ProbedDatabase>(m_host->createDatabase(), m_busyAtSales);
}
