#pragma once

#include "host/cmhost/DatabaseAttachment.h"
#include "host/cmhost/SqliteStatement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace cmhost {

// The record cursor of a host table: one prepared statement, stepped as the cursor moves, so a
// scan costs one SQLite step per record and Data reads columns of the row SQLite stands on.
class RecordCursor {
public:
    // Which rows the table holds of those the statement gives; none means all.
    using Filter = std::function<bool(const SqliteStatement& row)>;

    RecordCursor(std::shared_ptr<DatabaseAttachment> attachment, std::string_view sql);

    // The statement, to bind its parameters before moveFirst.
    SqliteStatement& statement() { return m_statement; }
    // Steps over another statement from now on; moveFirst starts it.
    void replaceStatement(std::string_view sql);
    void setFilter(Filter filter) { m_filter = std::move(filter); }

    void moveFirst();
    // Past the last record this is a fault ("No current record").
    void moveNext();
    bool isEOF() const;
    // The current row; a fault past the last record.
    const SqliteStatement& row() const;
    // Makes the table hold no records (a list table before its scope is set).
    void clear();

    [[noreturn]] static void invalidField(std::int16_t field, std::string_view table);

private:
    void skipFiltered();

    std::shared_ptr<DatabaseAttachment> m_attachment;
    SqliteStatement m_statement;
    Filter m_filter;
    bool m_eof = true;
};

} // namespace cmhost
