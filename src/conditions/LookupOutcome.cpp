#include "conditions/LookupOutcome.h"

namespace conditions {

std::size_t LookupOutcome::currentAlsoFound() const
{
    if (!current)
        return 0;
    switch (mode) {
    case LookupMode::Replace:
        return 0;
    case LookupMode::Add:
        // Each contact of the current lookup that was not found is added once.
        return found + *current - shown();
    case LookupMode::Narrow:
        return shown();
    case LookupMode::Remove:
        return *current - shown();
    }
    return 0;
}

} // namespace conditions
