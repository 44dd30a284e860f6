#pragma once

namespace cmhost {

class SqliteConnection;

// A transaction that rolls back unless commit() is called (RAII).
class SqliteTransaction {
public:
    enum class Kind { Deferred, Immediate };

    explicit SqliteTransaction(SqliteConnection& connection, Kind kind = Kind::Deferred);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteConnection& m_connection;
    bool m_open = true;
};

} // namespace cmhost
