#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace sampledata {

// A small pseudo-random generator (splitmix64) whose output depends on the seed alone, so that a
// sample database is the same with every compiler and standard library. The standard
// distributions are not used for that reason: their results may differ between library versions.
class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

    // Uniform in [0, count); `count` must be positive.
    std::size_t below(std::size_t count) { return std::size_t(unit() * double(count)); }

    // Uniform in [low, high].
    int between(int low, int high) { return low + int(below(std::size_t(high - low + 1))); }

    // True with the given probability.
    bool chance(double probability) { return unit() < probability; }

    // One item of a non-empty array, vector or span, each equally likely.
    template <typename Items>
    const auto& pick(const Items& items)
    {
        return items[below(std::size(items))];
    }

private:
    std::uint64_t m_state;
};

} // namespace sampledata
