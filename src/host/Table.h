#pragma once

#include "host/Value.h"

#include <cstdint>

namespace host {

// A host table with its record cursor. A new table stands on its first record.
class Table {
public:
    virtual ~Table() = default;

    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    // True once the cursor is past the last record (at once for an empty table).
    virtual bool isEOF() = 0;
    // One field of the current record; an unknown field number, or reading past the end, is a fault.
    virtual Value Data(std::int16_t field) = 0;
};

} // namespace host
