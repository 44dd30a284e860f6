#pragma once

#include <cstdint>

namespace conditions {

// What happens to the lookup that was current at start: the index of the chosen option under
// "For the current lookup :".
enum class LookupMode : std::int16_t {
    Replace = 0, // the contacts found alone
    Add = 1,     // the contacts found, then the current lookup's others
    Narrow = 2,  // the current lookup's contacts that were also found
    Remove = 3,  // the current lookup's contacts that were not found
};

} // namespace conditions
