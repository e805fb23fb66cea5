#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvo::factory {

// Seeded SplitMix64 source with its own integer mapping, so the generated content is the
// same on every compiler and standard library (std distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}

    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform integer in lo..hi (inclusive).
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }

    bool chance(int percent) { return range(0, 99) < percent; }

    template <typename T>
    const T& pick(const std::vector<T>& items) { return items[static_cast<size_t>(range(0, static_cast<int>(items.size()) - 1))]; }

    // A new independent source derived from this one, so that a change in how many values
    // one part draws does not shift every part after it.
    Random fork() { return Random(next()); }

private:
    uint64_t state;
};

} // namespace zarvo::factory
