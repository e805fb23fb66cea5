#pragma once

// Plays one engine input through two engines and two output resamplers, one pair on the
// fast path and one on the reference path, and compares them bit for bit: every engine
// frame, the channel taps where asked, the values other threads read, and every host
// frame of the resampled outputs. The fast side is driven as the processor drives it:
// it rests in bulk between events wherever it can, and its resampler is pulled in
// batches.

#include "RandomEngineInput.h"

#include "engine/DrumEngine.h"
#include "engine/EnginePath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::test {

struct PathComparison {
    std::string difference; // empty when the paths agree; else what differed first, and where
    int64_t ticks = 0;      // engine ticks compared
    int64_t rested = 0;     // of them, ticks the fast engine advanced at rest
    int64_t restedAfterSound = 0; // of those, ticks after the engine had sounded
    int64_t hostFrames = 0; // resampled frames compared
    int64_t actions = 0;    // actions played
};

// The fast side's kernels are those of `set` (at most what the processor runs).
PathComparison comparePaths(const EngineInput& input, InstructionSet set);

// Every instruction set this processor runs, narrowest first.
std::vector<InstructionSet> availableInstructionSets();
const char* nameOf(InstructionSet set);

// Does one action to an engine, as a host would.
void apply(DrumEngine& engine, const EngineAction& action);

// Holds the instruction set limit for its lifetime, then restores the widest.
class InstructionSetLimit {
public:
    explicit InstructionSetLimit(InstructionSet set) { limitInstructionSet(set); }
    ~InstructionSetLimit() { limitInstructionSet(InstructionSet::avx512); }
    InstructionSetLimit(const InstructionSetLimit&) = delete;
    InstructionSetLimit& operator=(const InstructionSetLimit&) = delete;
};

} // namespace zarvo::test
