#include "host/cmhost/SqliteTransaction.h"

#include "host/cmhost/SqliteConnection.h"

#include <sqlite3.h>

namespace cmhost {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, Kind kind)
    : m_connection(connection)
{
    // IMMEDIATE takes the write lock at once, so that two writers wait for each other (busy
    // timeout) instead of one failing when it upgrades a read.
    m_connection.exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_open)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    m_connection.exec("COMMIT");
    m_open = false;
}

} // namespace cmhost
