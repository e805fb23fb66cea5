// Engine ticks per second with all six channels sounding. Real time needs 38,086
// ticks per second per engine; the processor also runs up to two previews.

#include "engine/DrumEngine.h"
#include "engine/ParamInfo.h"
#include "engine/WaveCodes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Ticks the engine with every channel hit every 4096 ticks and reports the rates.
void tickWithHits(benchmark::State& state, zarvo::DrumEngine& engine)
{
    std::array<int32_t, zarvo::numOutputs> out{};
    int64_t ticks = 0;
    for (auto _ : state) {
        if (ticks % 4096 == 0)
            for (int32_t c = 0; c < zarvo::numChannels; ++c)
                engine.trigger(c, 100);
        engine.tick(out);
        benchmark::DoNotOptimize(out);
        ++ticks;
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["x realtime"] =
        benchmark::Counter(static_cast<double>(ticks) / zarvo::engineRate, benchmark::Counter::kIsRate);
}

void engineTick(benchmark::State& state)
{
    auto engine = std::make_unique<zarvo::DrumEngine>(false);
    for (int32_t c = 0; c < zarvo::numChannels; ++c) {
        engine->setParam(c, zarvo::param::echo_feedback, 15);
        engine->setParam(c, zarvo::param::echo_amount, 15);
    }
    tickWithHits(state, *engine);
}

// A kit that plays one wave on all six channels: the real-time factor of the costliest waves.
void waveKit(benchmark::State& state)
{
    const auto index = static_cast<int32_t>(state.range(0));
    auto engine = std::make_unique<zarvo::DrumEngine>(false);
    for (int32_t c = 0; c < zarvo::numChannels; ++c)
        engine->setParam(c, zarvo::param::tone_wave, index);
    engine->flushPendingWaves();
    state.SetLabel(std::string(zarvo::waveNames[static_cast<size_t>(index)]));
    tickWithHits(state, *engine);
}

} // namespace

BENCHMARK(engineTick);
// One wave of each family: A1..A6, r1, t1, F1, F3, H1, d1, C1, C3.
BENCHMARK(waveKit)->DenseRange(0, 6)->Arg(8)->Arg(9)->Arg(11)->Arg(15)->Arg(26)->Arg(35)->Arg(37);
