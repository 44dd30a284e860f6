#pragma once

#include <windows.h>
#include <oaidl.h>

#include "host/LocalDateTime.h"

#include <cstdint>
#include <string>

namespace automationserver {

// A call whose arguments cannot be taken: the HRESULT that Invoke returns and, for a bad argument,
// its position in the caller's order (0 is the first argument).
struct ArgumentError {
    HRESULT code;
    unsigned position;
};

// The positional arguments of one Invoke, in the caller's order (DISPPARAMS holds them last
// first). Each is converted to the kind the member takes, as a late-bound caller expects: any kind
// that converts exactly is accepted, anything else is a type mismatch. An argument passed by
// reference reads through its reference, and the member writes its value back with the set...
// functions after the host call; for one passed by value they do nothing.
class InvokeArguments {
public:
    explicit InvokeArguments(DISPPARAMS& parameters);

    unsigned count() const { return m_parameters.cArgs; }

    std::string text(unsigned position) const;
    std::int16_t int16(unsigned position) const;
    std::int32_t int32(unsigned position) const;
    // An empty or null argument gives false; anything else must convert.
    bool isMissing(unsigned position) const;
    double number(unsigned position) const;
    // A date (VT_DATE or anything that converts to one), as the host keeps it.
    host::LocalDateTime date(unsigned position) const;

    void setText(unsigned position, const std::string& value);
    void setInt16(unsigned position, std::int16_t value);

private:
    VARIANT& at(unsigned position) const;
    // The argument converted to `type` (VT_BSTR, VT_I2, ...) exactly, or an ArgumentError.
    VARIANT converted(unsigned position, VARTYPE type) const;
    // Writes `value` into a by-reference argument, converted to the kind the reference holds.
    void writeBack(unsigned position, VARIANT& value);

    DISPPARAMS& m_parameters;
};

} // namespace automationserver
