// Fuzz harness of the engine's two paths: the bytes choose a kit, an event stream and a
// host, as a seed does for the differential test, and the fast path must give the
// reference path's bits on every kernel choice of this processor.
#include "PathComparison.h"
#include "RandomEngineInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarvo::test;
    ByteDraw draw({data, size});
    const EngineInput input = randomEngineInput(draw, {38086, 24}); // at most about a second
    for (const zarvo::InstructionSet set : availableInstructionSets()) {
        const PathComparison run = comparePaths(input, set);
        if (!run.difference.empty()) {
            std::fprintf(stderr, "the paths differ, kernels %s:\n%s\n", nameOf(set), run.difference.c_str());
            std::abort();
        }
    }
    return 0;
}
