#pragma once

#include "host/Database.h"
#include "host/cmhost/DatabaseAttachment.h"
#include "host/cmhost/Session.h"

namespace cmhost {

// The host's open database (CMHOST.DATABASE). OpenEx("") attaches it to the database the host has
// open; the tables it then hands out read that file. Close detaches this object (and the tables
// it handed out) only: the host keeps its database open.
class CmDatabase : public host::Database {
public:
    explicit CmDatabase(Session session);
    ~CmDatabase() override;

    void OpenEx(const std::string& path) override;
    std::shared_ptr<host::DropDownListTable> ListTable() override;
    std::shared_ptr<host::ContactTable> Contact() override;
    std::shared_ptr<host::Table> sales() override;
    // The database file's absolute path, every link resolved, as the host names its open one.
    std::string Identity() override;
    void Close() override;

private:
    const std::shared_ptr<DatabaseAttachment>& attachment() const;

    Session m_session;
    std::shared_ptr<DatabaseAttachment> m_attachment;
    std::string m_identity;
};

} // namespace cmhost
