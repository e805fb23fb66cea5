// Engine ticks per second with all six channels sounding. Real time needs 38,086
// ticks per second per engine; the processor also runs up to two previews.

#include "engine/DrumEngine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

void engineTick(benchmark::State& state)
{
    auto engine = std::make_unique<zarvo::DrumEngine>(false);
    for (int32_t c = 0; c < zarvo::numChannels; ++c) {
        engine->setParam(c, zarvo::param::echo_feedback, 15);
        engine->setParam(c, zarvo::param::echo_amount, 15);
    }
    std::array<int32_t, zarvo::numOutputs> out{};
    int64_t ticks = 0;
    for (auto _ : state) {
        if (ticks % 4096 == 0)
            for (int32_t c = 0; c < zarvo::numChannels; ++c)
                engine->trigger(c, 100);
        engine->tick(out);
        benchmark::DoNotOptimize(out);
        ++ticks;
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["x realtime"] =
        benchmark::Counter(static_cast<double>(ticks) / zarvo::engineRate, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(engineTick);
