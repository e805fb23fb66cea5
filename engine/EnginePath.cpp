/*
 * Works out which vector instructions the processor runs and whether the reference path is forced,
 * and caps the first by an adjustable limit. The detected values sit in function-local statics,
 * which C++ initializes once even under concurrent calls; only the limit can change later.
 */
#include "engine/EnginePath.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zarvo {

namespace {
// Starts at the highest enumerator, so the detected set passes through unchanged until a limit is
// stored.
std::atomic<InstructionSet> limit{InstructionSet::avx512};
} // namespace

bool vectorLanesAvailable()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool available = __builtin_cpu_supports("avx2") != 0;
    return available;
#else
    return false;
#endif
}

InstructionSet widestInstructionSet()
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The compiler's checks include the operating system's support for the registers.
    static const InstructionSet widest = [] {
        // Tested from widest to narrowest; a processor with avx512f but no avx512vl falls through
        // to the AVX2 test.
        if (__builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0)
            return InstructionSet::avx512;
        if (__builtin_cpu_supports("avx2") != 0)
            return InstructionSet::avx2;
        if (__builtin_cpu_supports("avx") != 0)
            return InstructionSet::avx;
        return InstructionSet::scalar;
    }();
    return widest;
#else
    return InstructionSet::scalar;
#endif
}

// std::min compares the enumerators by their order of declaration, so a new set must be inserted
// by width. Relaxed access suffices because the limit publishes no other data.
InstructionSet instructionSet() { return std::min(widestInstructionSet(), limit.load(std::memory_order_relaxed)); }

void limitInstructionSet(InstructionSet set) { limit.store(set, std::memory_order_relaxed); }

bool referencePathForced()
{
    static const bool forced = [] {
        const char* value = std::getenv("ZARVO_REFERENCE_PATH");
        return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
    }();
    return forced;
}

} // namespace zarvo
