/*
 * Attaches to the database that the session reports as open and hands out tables that read through
 * the same connection. The object and its tables share one DatabaseAttachment; clearing its
 * `attached` flag tells the tables that they are cut off, though they still hold the attachment.
 * OpenEx has to come before the table getters and Identity.
 */
#include "host/cmhost/CmDatabase.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmContactTable.h"
#include "host/cmhost/CmListTable.h"
#include "host/cmhost/CmSalesTable.h"
#include "host/cmhost/DatabaseSchema.h"

namespace cmhost {

CmDatabase::CmDatabase(Session session)
    : m_session(std::move(session))
{
}

CmDatabase::~CmDatabase()
{
    // Releasing the object detaches it, as Close would.
    if (m_attachment)
        m_attachment->attached = false;
}

void CmDatabase::OpenEx(const std::string& path)
{
    if (!path.empty()) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "OpenEx takes an empty path: the database object attaches to the "
                          "database that the host has open");
    }
    if (!m_session.running())
        throw host::Fault(host::Fault::HostCallFailed, "The host is not running");
    const auto database = m_session.openDatabase();
    if (!database)
        throw host::Fault(host::Fault::HostCallFailed, "No database is open in the host");
    // Opened before Close, so that a failure here or in the checks above leaves an earlier
    // attachment working.
    auto connection = DatabaseSchema::openForReading(*database);
    Close();
    m_attachment = std::make_shared<DatabaseAttachment>();
    m_attachment->connection = std::move(connection);
    m_identity = host::utf8FromPath(*database);
}

std::shared_ptr<host::DropDownListTable> CmDatabase::ListTable()
{
    return std::make_shared<CmListTable>(attachment());
}

std::shared_ptr<host::ContactTable> CmDatabase::Contact()
{
    return std::make_shared<CmContactTable>(attachment());
}

std::shared_ptr<host::Table> CmDatabase::sales()
{
    return std::make_shared<CmSalesTable>(attachment());
}

std::string CmDatabase::Identity()
{
    // Called only for its fault: without it a closed object would still return the identity of its
    // last database.
    attachment();
    return m_identity;
}

void CmDatabase::Close()
{
    // The flag comes first: reset drops only this object's share, and tables handed out earlier
    // keep the attachment alive.
    if (m_attachment)
        m_attachment->attached = false;
    m_attachment.reset();
}

// The one gate to the attachment for the getters; it faults before the first OpenEx and again
// after Close.
const std::shared_ptr<DatabaseAttachment>& CmDatabase::attachment() const
{
    if (!m_attachment) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "The database object is not open: call OpenEx first");
    }
    return m_attachment;
}

} // namespace cmhost
