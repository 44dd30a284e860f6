#pragma once

#include "host/Database.h"
#include "host/memory/DatabaseAttachment.h"
#include "host/memory/MemoryHost.h"

namespace memoryhost {

// The host's open database (CMHOST.DATABASE). OpenEx("") attaches it to the database the host has
// open; the tables it then hands out read that database. Close detaches this object (and the
// tables it handed out) only: the host keeps its database open.
class MemoryDatabase : public host::Database {
public:
    explicit MemoryDatabase(std::shared_ptr<MemoryHost> host);
    ~MemoryDatabase() override;

    void OpenEx(const std::string& path) override;
    std::shared_ptr<host::DropDownListTable> ListTable() override;
    std::shared_ptr<host::ContactTable> Contact() override;
    std::shared_ptr<host::Table> sales() override;
    // The name of the database it attached to, as the host knows its databases.
    std::string Identity() override;
    void Close() override;

private:
    const std::shared_ptr<DatabaseAttachment>& attachment() const;

    std::shared_ptr<MemoryHost> m_host;
    std::shared_ptr<DatabaseAttachment> m_attachment;
};

} // namespace memoryhost
