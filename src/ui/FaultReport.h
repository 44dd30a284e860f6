#pragma once

#include "host/Fault.h"
#include "ui/ProgramEnd.h"

#include <utility>

namespace ui {

// Reports a fault as the user's run-time would and ends the program with status 1: a message box
// "Run-time error 'N':", a blank line and the description, titled "Orvalen"; the same text on
// standard error.
void reportFault(const host::Fault& fault);
// Reports a fault in the same words, box and standard error, but goes on: for a fault that left
// the host as usable as it was, after which the user may try again.
void reportFaultAndGoOn(const host::Fault& fault);
// The exception being handled, whatever it is thrown as (see app::currentFault); call it only
// inside a catch block.
void reportCurrentException();

// Wraps an event handler so that no exception crosses Qt's event dispatch: whatever the handler
// throws is reported, which ends the program. Once the program has ended no handler runs any
// more: neither what follows a modal loop that the end left, nor input queued before the end.
// Connect every handler through it.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        if (ProgramEnd::ended())
            return;
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (...) {
            reportCurrentException();
        }
    };
}

} // namespace ui
