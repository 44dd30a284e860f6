#pragma once

#include "host/memory/DatabaseAttachment.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace memoryhost {

// The record cursor of a memory table over rows 0 to rowCount - 1 of its content, or over some of
// them. Every move and read checks that the database object is still attached.
class RowCursor {
public:
    RowCursor(std::shared_ptr<DatabaseAttachment> attachment, std::size_t rowCount);

    const HostDatabase& database() const { return m_attachment->requireAttached(); }

    // The rows the table holds from now on: all `rowCount` rows, or those at `rows` (ascending).
    // Neither moves the cursor.
    void holdAll(std::size_t rowCount);
    void holdOnly(std::vector<std::size_t> rows);

    void moveFirst();
    // Past the last record this is a fault ("No current record").
    void moveNext();
    bool isEOF() const;
    // The current row's place in the content; a fault past the last record.
    std::size_t row() const;

    [[noreturn]] static void invalidField(std::int16_t field, std::string_view table);

private:
    std::size_t size() const;

    std::shared_ptr<DatabaseAttachment> m_attachment;
    std::size_t m_rowCount = 0;
    std::optional<std::vector<std::size_t>> m_rows; // nothing: all rows
    std::size_t m_index = 0;
};

} // namespace memoryhost
