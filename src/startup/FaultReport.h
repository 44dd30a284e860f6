#pragma once

#include "host/Fault.h"

#include <exception>
#include <utility>

namespace startup {

// Reports a fault as the user's run-time would and ends the program with status 1: a message box
// "Run-time error 'N':", a blank line and the description, titled "Orvalen"; the same text on
// standard error.
void reportFault(const host::Fault& fault);
// Any other exception: reported the same way with a fault number of its kind.
void reportException(const std::exception& error);

// Wraps an event handler so that no fault crosses Qt's event dispatch: a fault thrown by the
// handler is reported, which ends the program. Connect every handler through it.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (const host::Fault& fault) {
            reportFault(fault);
        } catch (const std::exception& error) {
            reportException(error);
        }
    };
}

} // namespace startup
