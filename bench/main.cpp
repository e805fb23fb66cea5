// Speed report of the engine and the output resampler, one thread.
// Usage: zarvo_bench [audio seconds per case]
#include "bench/ResamplerBench.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    double audioSeconds = 60.0;
    if (argc > 2 || (argc == 2 && (audioSeconds = std::atof(argv[1])) <= 0.0)) {
        std::fprintf(stderr, "usage: zarvo_bench [audio seconds per case, default 60]\n");
        return 2;
    }
    zarvo::bench::runResamplerBench(audioSeconds);
    return 0;
}
