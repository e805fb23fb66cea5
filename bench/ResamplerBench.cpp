/*
 * Measures the output resampler's CPU cost at four host rates and prints a table row for each.
 * Every rate gets a newly prepared resampler, which is pulled one frame at a time and fed a
 * synthetic ramp on demand, so making the input is timed too.
 */
#include "bench/ResamplerBench.h"

#include "bench/CpuTimer.h"
#include "engine/OutputResampler.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zarvo::bench {
namespace {

constexpr int32_t benchChannels = 14;

// Pushes engine frames as needed and pulls `frames` host frames of all 14 channels.
// Returns the CPU seconds spent.
double pull(OutputResampler& rs, int64_t frames, float& checksum)
{
    std::array<float, benchChannels> in{};
    std::array<float, benchChannels> out{};
    const double start = threadCpuSeconds();
    for (int64_t n = 0; n < frames; ++n) {
        // n counts from zero, so it matches the resampler's output position only when rs has just
        // been prepared.
        while (rs.pushed() < rs.inputNeeded(n)) {
            // A ramp from -1 at count 0 to 127/128 at count 255, then again from -1.
            const float v = static_cast<float>((rs.pushed() & 255) - 128) * (1.0f / 128.0f);
            in.fill(v);
            rs.pushFrame(in.data());
        }
        rs.nextFrame(out.data(), (1u << benchChannels) - 1u);
        // Rotating through the channels lets each one reach the checksum.
        checksum += out[static_cast<size_t>(n % benchChannels)];
    }
    return threadCpuSeconds() - start;
}

} // namespace

void runResamplerBench(double audioSeconds)
{
    std::printf("\n(c) output resampler alone, %d channels, all channels computed\n", benchChannels);
    std::printf("  %-10s %18s %18s %14s\n", "host rate", "host frames/s", "engine frames/s", "real time x");
    float checksum = 0.0f;
    for (double rate : {44100.0, 48000.0, 96000.0, 22050.0}) {
        OutputResampler rs;
        rs.prepare(rate, benchChannels);
        const auto frames = static_cast<int64_t>(std::llround(audioSeconds * rate));
        const double seconds = pull(rs, frames, checksum);
        // 60 s of audio in 0.5 CPU seconds gives 120 in the last column.
        std::printf("  %-10.0f %18.3e %18.3e %14.1f\n", rate, static_cast<double>(frames) / seconds,
                    static_cast<double>(rs.pushed()) / seconds, audioSeconds / seconds);
    }
    // Printing the checksum keeps the optimiser from dropping the work.
    std::printf("  (checksum %g)\n", static_cast<double>(checksum));
}

} // namespace zarvo::bench
