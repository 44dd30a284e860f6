/*
 * Drives one prepared SQLite statement: values go in through the bind overloads, step() moves from
 * row to row, and the column readers take values from the current row. Once stepping has begun,
 * reset() must come before values are bound again. Error codes from binding and stepping go to the
 * connection's fail(), which throws.
 */
#include "host/cmhost/SqliteStatement.h"

#include "host/cmhost/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

namespace cmhost {

// Takes over the statement, which the destructor finalizes, but only borrows the connection: that
// must outlive this object, since failures are reported through it.
SqliteStatement::SqliteStatement(const SqliteConnection& connection, sqlite3_stmt* statement)
    : m_connection(&connection), m_statement(statement)
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

// The source is left with a null statement, which sqlite3_finalize ignores, so the statement is
// finalized once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_connection(other.m_connection), m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Without this check, self-assignment would finalize the statement and then keep the dangling
    // pointer.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_connection = other.m_connection;
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

void SqliteStatement::bindNull(int index)
{
    const int rc = sqlite3_bind_null(m_statement, index);
    if (rc != SQLITE_OK)
        m_connection->fail(rc, "bind a value");
}

void SqliteStatement::bind(int index, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(m_statement, index, value);
    if (rc != SQLITE_OK)
        m_connection->fail(rc, "bind a value");
}

void SqliteStatement::bind(int index, double value)
{
    const int rc = sqlite3_bind_double(m_statement, index, value);
    if (rc != SQLITE_OK)
        m_connection->fail(rc, "bind a value");
}

void SqliteStatement::bind(int index, std::string_view text)
{
    // SQLite copies the text: the caller's buffer may go away before the statement runs.
    const int rc = sqlite3_bind_text64(m_statement, index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        m_connection->fail(rc, "bind a value");
}

void SqliteStatement::bind(int index, const std::optional<std::string>& text)
{
    // The explicit string_view picks the text overload; a plain std::string would fit both that
    // and the optional one.
    if (text)
        bind(index, std::string_view(*text));
    else
        bindNull(index);
}

void SqliteStatement::bind(int index, const std::optional<double>& value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

void SqliteStatement::bind(int index, const std::optional<std::int64_t>& value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection->fail(rc, "read the database");
}

void SqliteStatement::run()
{
    // A row is accepted but dropped, and the reset ends the execution, so the statement can be
    // bound and run again.
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        m_connection->fail(rc, "update the database");
    sqlite3_reset(m_statement);
}

void SqliteStatement::reset()
{
    // An earlier failing step is reported by that step; reset only rewinds.
    sqlite3_reset(m_statement);
}

void SqliteStatement::clearBindings()
{
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the column as another type: after a conversion, SQLite leaves the
    // reported type undefined.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::int64(int column) const
{
    // NULL reads as 0 here, so only isNull() tells the two apart.
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string_view SqliteStatement::text(int column) const
{
    // The text must be fetched before its length, because fetching may convert the value: an
    // integer 42 becomes "42", and the byte count is then 2.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

std::optional<std::string_view> SqliteStatement::optionalText(int column) const
{
    // SQLite gives a null pointer for NULL only; an empty text is "".
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!data)
        return std::nullopt;
    return std::string_view{data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

} // namespace cmhost
