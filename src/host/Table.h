#pragma once

#include "host/TextValueReader.h"
#include "host/Value.h"

#include <cstdint>
#include <string>

namespace host {

// A field's value with the host's own name for the type it came as: the automation type over
// automation ("VT_BSTR", "VT_CY"), the kind of value in process ("text", "number").
struct TypedValue {
    Value value;
    std::string type;
};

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

    // Data with the type that the host handed the value over as: one call of Data, for a report
    // of what the host hands over. In process, the kind of value.
    virtual TypedValue typedData(std::int16_t field);

    // How this table's texts read as numbers and dates, where a field that holds them comes over
    // as text. In process, the plain rules; over automation, the user's regional settings.
    virtual const TextValueReader& textValueReader() const { return TextValueReader::plain(); }
};

} // namespace host
