/*
 * Attaches the program's database object to the database the host has open and hands out tables
 * over it. OpenEx must come first, since the table calls and Identity fault without an attachment.
 * The tables share that attachment, which is how Close reaches them.
 */
#include "host/memory/MemoryDatabase.h"

#include "host/Fault.h"
#include "host/memory/MemoryContactTable.h"
#include "host/memory/MemoryListTable.h"
#include "host/memory/MemorySalesTable.h"

namespace memoryhost {

MemoryDatabase::MemoryDatabase(std::shared_ptr<MemoryHost> host)
    : m_host(std::move(host))
{
}

MemoryDatabase::~MemoryDatabase()
{
    // Releasing the object detaches it, as Close would.
    Close();
}

void MemoryDatabase::OpenEx(const std::string& path)
{
    if (!path.empty()) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "OpenEx takes an empty path: the database object attaches to the "
                          "database that the host has open");
    }
    // Fetched before Close, so when the host has no open database the fault leaves the earlier
    // attachment in place.
    auto database = m_host->requireOpenDatabase();
    Close();
    m_attachment = std::make_shared<DatabaseAttachment>();
    m_attachment->database = std::move(database);
}

std::shared_ptr<host::DropDownListTable> MemoryDatabase::ListTable()
{
    return std::make_shared<MemoryListTable>(attachment());
}

std::shared_ptr<host::ContactTable> MemoryDatabase::Contact()
{
    return std::make_shared<MemoryContactTable>(attachment());
}

std::shared_ptr<host::Table> MemoryDatabase::sales()
{
    return std::make_shared<MemorySalesTable>(attachment());
}

std::string MemoryDatabase::Identity()
{
    return attachment()->database->name();
}

void MemoryDatabase::Close()
{
    // The flag is cleared before the pointer is dropped because tables may still hold the same
    // attachment. A repeated Close finds none and does nothing.
    if (m_attachment)
        m_attachment->attached = false;
    m_attachment.reset();
}

const std::shared_ptr<DatabaseAttachment>& MemoryDatabase::attachment() const
{
    if (!m_attachment) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "The database object is not open: call OpenEx first");
    }
    return m_attachment;
}

} // namespace memoryhost
