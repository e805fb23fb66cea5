// The output resampler alone: host frames per second, 14 channels pushed.
// Arguments: the host rate and how many of the 14 outputs are computed (14, or 2
// for the main pair alone).

#include "engine/OutputResampler.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

constexpr int32_t channels = 14;

void outputResampler(benchmark::State& state)
{
    zarvo::OutputResampler rs;
    rs.prepare(static_cast<double>(state.range(0)), channels);
    const uint32_t mask = (1u << state.range(1)) - 1u;
    std::array<float, channels> in{};
    std::array<float, channels> out{};
    for (auto _ : state) {
        while (rs.pushed() < rs.inputNeeded(rs.produced())) {
            in.fill(static_cast<float>((rs.pushed() & 255) - 128) * (1.0f / 128.0f));
            rs.pushFrame(in.data());
        }
        rs.nextFrame(out.data(), mask);
        benchmark::DoNotOptimize(out);
    }
    const auto frames = static_cast<double>(rs.produced());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x realtime"] = benchmark::Counter(frames / static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(outputResampler)
    ->Args({44100, 14})
    ->Args({48000, 14})
    ->Args({96000, 14})
    ->Args({22050, 14})
    ->Args({48000, 2});
