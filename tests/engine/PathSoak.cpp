// zarvo_path_soak: compares the engine's fast path with its reference path over random
// inputs from consecutive seeds, on every kernel choice, for as long as asked; stops at
// the first difference and prints its seed. See --help.

#include "PathComparison.h"
#include "RandomEngineInput.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Each seed is turned into one engine input, and that same input is compared on each selected
// kernel choice before the next seed begins. The command line fills an Options record, which
// decides whether the loop ends by elapsed time or by seed count. Totals build up across
// comparisons for the closing summary. The exit status tells a script the outcome: 0 for agreement
// or help, 1 for a difference, 2 for bad arguments.
const char* const usage =
    "usage: zarvo_path_soak [--minutes M | --seeds N | --seed S] [--first-seed S] [--kernels SET]\n"
    "  --minutes M      run seeds until M minutes have passed (default 1)\n"
    "  --seeds N        run N seeds instead\n"
    "  --seed S         run the one seed S and print what it plays\n"
    "  --first-seed S   the first seed (default 1)\n"
    "  --kernels SET    all (default), scalar, avx, avx2 or avx512: the fast path's kernels\n";

// The initial values are the run made with no arguments: one minute from seed 1 on every available
// kernel choice. A nonzero seeds takes precedence over minutes.
struct Options {
    double minutes = 1.0;
    uint64_t seeds = 0; // 0: run by time
    uint64_t firstSeed = 1;
    bool single = false;
    std::vector<InstructionSet> sets = availableInstructionSets();
};

// Returns false after printing the reason, and leaves options.sets as it was in that case.
bool parseKernels(const std::string& name, Options& options)
{
    // Nothing to store, because Options starts with every available set.
    if (name == "all")
        return true;
    // Only sets this processor can run are searched, so a valid name such as avx512 is refused on
    // a machine without it.
    for (const InstructionSet set : availableInstructionSets())
        if (name == nameOf(set)) {
            options.sets = {set};
            return true;
        }
    std::fprintf(stderr, "zarvo_path_soak: kernels '%s' unknown or not run by this processor\n", name.c_str());
    return false;
}

// Options are applied left to right, so a later one overwrites what an earlier one set: --seed 5
// --first-seed 9 runs seed 9 alone.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the value check below, since help is the one option that takes no value.
        if (arg == "-h" || arg == "--help") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zarvo_path_soak: %s needs a value\n%s", arg.c_str(), usage);
            return false;
        }
        const char* value = argv[++i];
        if (arg == "--minutes") {
            options.minutes = std::strtod(value, nullptr);
        } else if (arg == "--seeds") {
            options.seeds = std::strtoull(value, nullptr, 10);
        } else if (arg == "--seed") {
            // A single seed is a counted run of length one, with printing of the input switched
            // on.
            options.firstSeed = std::strtoull(value, nullptr, 10);
            options.seeds = 1;
            options.single = true;
        } else if (arg == "--first-seed") {
            options.firstSeed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--kernels") {
            if (!parseKernels(value, options))
                return false;
        } else {
            std::fprintf(stderr, "zarvo_path_soak: unknown option %s\n%s", arg.c_str(), usage);
            return false;
        }
    }
    return true;
}

void printInput(const EngineInput& input)
{
    std::printf("host rate %d, %d resampled channels, %s, rests of at most %d ticks (0: any), %lld ticks, "
                "%zu blocks\n",
                input.hostRate, input.resampledChannels, input.taps ? "with taps" : "no taps", input.restLimit,
                static_cast<long long>(input.ticks), input.blocks.size());
    for (const TimedAction& action : input.actions)
        std::printf("  tick %lld: %s\n", static_cast<long long>(action.tick), describe(action.action).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return 2;
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the time limit unaffected by changes to the system time.
    const auto start = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    int64_t actions = 0, ticks = 0, rested = 0, restedAfterSound = 0, hostFrames = 0;
    uint64_t seed = options.firstSeed;
    double lastReport = 0.0;
    // Time is checked only between seeds, so a timed run finishes the seed it is on. With
    // firstSeed 10 and seeds 3, it plays 10, 11 and 12 and leaves seed at 13.
    for (; options.seeds > 0 ? seed < options.firstSeed + options.seeds : seconds() < options.minutes * 60.0; ++seed) {
        SeededDraw draw(seed);
        const EngineInput input = randomEngineInput(draw);
        // Printed before comparing, so the events are listed whatever the comparison finds.
        if (options.single)
            printInput(input);
        for (const InstructionSet set : options.sets) {
            const PathComparison run = comparePaths(input, set);
            if (!run.difference.empty()) {
                std::printf("DIFFERENCE at seed %llu, kernels %s:\n%s\n", static_cast<unsigned long long>(seed),
                            nameOf(set), run.difference.c_str());
                return 1;
            }
            // These totals count each kernel choice separately: one seed on three choices adds its
            // events three times.
            actions += run.actions;
            ticks += run.ticks;
            rested += run.rested;
            restedAfterSound += run.restedAfterSound;
            hostFrames += run.hostFrames;
        }
        // Reached only once the current seed has passed on all selected sets, so the reported
        // range may include it.
        if (seconds() - lastReport >= 60.0) {
            lastReport = seconds();
            std::printf("%.0f s: seeds %llu..%llu agree\n", lastReport, static_cast<unsigned long long>(options.firstSeed),
                        static_cast<unsigned long long>(seed));
            // Output sent to a file or pipe is usually buffered, so without the flush progress
            // could stay hidden for a long time.
            std::fflush(stdout);
        }
    }
    // The loop leaves seed one past the last one played, hence seed - 1 for the range and the
    // plain difference for the count.
    std::printf("no difference: seeds %llu..%llu (%llu seeds) on %zu kernel choice(s) in %.0f s; %lld events, "
                "%lld engine ticks (%lld rested, %lld of them after sound), %lld host frames compared\n",
                static_cast<unsigned long long>(options.firstSeed), static_cast<unsigned long long>(seed - 1),
                static_cast<unsigned long long>(seed - options.firstSeed), options.sets.size(), seconds(),
                static_cast<long long>(actions), static_cast<long long>(ticks), static_cast<long long>(rested), static_cast<long long>(restedAfterSound),
                static_cast<long long>(hostFrames));
    return 0;
}
