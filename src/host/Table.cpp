/*
 * Names a field value's type by its kind.
 */
#include "host/Table.h"

namespace host {

TypedValue Table::typedData(std::int16_t field)
{
    Value value = Data(field);
    // Taken before the value is moved into the result.
    const Value::Kind kind = value.kind();
    return {std::move(value), Value::kindName(kind)};
}

} // namespace host
