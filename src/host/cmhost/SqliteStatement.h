#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace cmhost {

class SqliteConnection;

// One prepared statement (RAII). Values are bound by 1-based index; columns are read by 0-based
// index from the current row. Text read with text() stays valid until the next step or reset.
class SqliteStatement {
public:
    SqliteStatement(const SqliteConnection& connection, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindNull(int index);
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    void bind(int index, const std::optional<std::string>& text);
    void bind(int index, const std::optional<double>& value);
    void bind(int index, const std::optional<std::int64_t>& value);

    // Moves to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Back to before the first row; bound values stay.
    void reset();
    void clearBindings();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;
    // Nothing for NULL (one call instead of isNull and text).
    std::optional<std::string_view> optionalText(int column) const;

private:
    const SqliteConnection* m_connection;
    sqlite3_stmt* m_statement;
};

} // namespace cmhost
