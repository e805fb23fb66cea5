// The output resampler alone: host frames per second with all 14 outputs computed.
// Argument: the host rate.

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
    std::array<float, channels> in{};
    std::array<float, channels> out{};
    for (auto _ : state) {
        while (rs.pushed() < rs.inputNeeded(rs.produced())) {
            in.fill(static_cast<float>((rs.pushed() & 255) - 128) * (1.0f / 128.0f));
            rs.pushFrame(in.data());
        }
        rs.nextFrame(out.data(), (1u << channels) - 1u);
        benchmark::DoNotOptimize(out);
    }
    const auto frames = static_cast<double>(rs.produced());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x realtime"] = benchmark::Counter(frames / static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(outputResampler)->Arg(44100)->Arg(48000)->Arg(96000)->Arg(22050);
