#pragma once

namespace conditions {

// Asks the processor to fetch `place` into its caches, without waiting for it.
inline void prefetch(const void* place)
{
#if defined(__GNUC__)
    __builtin_prefetch(place);
#else
    (void)place;
#endif
}

} // namespace conditions
