// The output resampler alone: host frames per second, 14 channels pushed.
// Arguments: the host rate, how many of the 14 outputs are computed (14, or 2 for
// the main pair alone) and the batch: 1 pulls one frame at a time, 0 pulls in the
// largest batches the resampler allows for the mask, as the host renderer does.

#include "engine/OutputResampler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t channels = 14;

void outputResampler(benchmark::State& state)
{
    zarvo::OutputResampler rs;
    rs.prepare(static_cast<double>(state.range(0)), channels);
    const uint32_t mask = (1u << state.range(1)) - 1u;
    const int32_t batch = state.range(2) > 0 ? static_cast<int32_t>(state.range(2)) : rs.batchLimit(mask);
    std::array<float, channels> in{};
    std::vector<float> out(static_cast<size_t>(batch) * channels);
    for (auto _ : state) {
        while (rs.pushed() < rs.inputNeeded(rs.produced() + batch - 1)) {
            in.fill(static_cast<float>((rs.pushed() & 255) - 128) * (1.0f / 128.0f));
            rs.pushFrame(in.data());
        }
        rs.nextFrames(out.data(), batch, mask);
        benchmark::DoNotOptimize(out.data());
    }
    const auto frames = static_cast<double>(rs.produced());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x realtime"] = benchmark::Counter(frames / static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(outputResampler)
    ->Args({44100, 14, 0})
    ->Args({48000, 14, 0})
    ->Args({96000, 14, 0})
    ->Args({22050, 14, 0})
    ->Args({48000, 2, 0})
    ->Args({48000, 14, 1})
    ->Args({48000, 2, 1});
