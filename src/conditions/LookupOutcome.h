#pragma once

#include "conditions/IdString.h"
#include "conditions/LookupMode.h"

#include <cstddef>
#include <optional>

namespace conditions {

// What a lookup comes to before the host shows it: the contacts it is to show, with the figures
// that tell a person what showing them would do to the lookup current at start.
struct LookupOutcome {
    LookupMode mode = LookupMode::Replace;
    // The contacts the host is to show, in the order it is to show them.
    IdString contactIds;
    // How many contacts the lookup found, before combining.
    std::size_t found = 0;
    // How many contacts the lookup current at start holds; nothing for Replace, which never
    // reads it.
    std::optional<std::size_t> current;

    std::size_t shown() const { return contactIds.count(); }
    // Of the lookup current at start: those also found (0 for Replace).
    std::size_t currentAlsoFound() const;
};

} // namespace conditions
