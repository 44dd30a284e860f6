#pragma once

#include "host/Fault.h"

#include <optional>

// The fault that `call` throws; nothing when it returns.
template <class Call>
std::optional<host::Fault> faultOf(Call&& call)
{
    try {
        call();
    } catch (const host::Fault& fault) {
        return fault;
    }
    return std::nullopt;
}
