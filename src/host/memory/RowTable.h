#pragma once

#include "host/memory/RowCursor.h"

namespace memoryhost {

// What every memory table does alike: its cursor moves over its rows. `Interface` is the host
// table interface the table implements.
template <class Interface>
class RowTable : public Interface {
public:
    void MoveFirst() override { m_cursor.moveFirst(); }
    void MoveNext() override { m_cursor.moveNext(); }
    bool isEOF() override { return m_cursor.isEOF(); }

protected:
    RowTable(std::shared_ptr<DatabaseAttachment> attachment, std::size_t rowCount)
        : m_cursor(std::move(attachment), rowCount)
    {
    }

    RowCursor m_cursor;
};

} // namespace memoryhost
