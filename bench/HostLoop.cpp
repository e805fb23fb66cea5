// The engine as the plug-in runs it: the host loop of the offline renderer (events
// due at their engine frame, engine frames rendered as the output resampler asks,
// previews mixed into the main pair) in 512-sample blocks on one thread.
//   (a) default kit, main pair, 48 kHz
//   (b) heavy kit, all 14 outputs, 44.1 / 48 / 96 kHz
//   (d) heavy kit plus two audition previews playing a kit, 14 outputs, 48 kHz
// All six channels are hit on every sixteenth note at 174 BPM. "x realtime" is audio
// seconds per CPU second; "worst block ms" is the slowest block's wall time, to
// compare with "block ms", the block's duration.

#include "HeavyKit.h"
#include "engine/DrumEngine.h"
#include "engine/ParamInfo.h"
#include "tools/HostRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using zarvo::DrumEngine;
using zarvo::tools::HostEvent;
using zarvo::tools::HostRenderer;

constexpr int32_t blockSize = 512;
constexpr double audioSeconds = 60.0;
constexpr double warmUpSeconds = 1.0;
constexpr double tempo = 174.0;
constexpr int64_t previewHitSpacing = 6855; // engine samples between a kit preview's hits

void loadHeavyKit(DrumEngine& engine)
{
    for (int32_t c = 0; c < 6; ++c) {
        const auto params = zarvo::bench::heavyChannel(c);
        for (int32_t id = 0; id < zarvo::numParams; ++id)
            engine.setParam(c, id, params[id]);
        engine.setOutput(c, c); // channel 0 on the main bus, the others on aux 1..5
    }
}

std::unique_ptr<DrumEngine> makeEngine(bool heavy, bool reference = false)
{
    auto engine = std::make_unique<DrumEngine>(false);
    engine->useReferencePath(reference);
    if (heavy)
        loadHeavyKit(*engine);
    engine->setHostTempo(tempo, true);
    engine->flushPendingWaves();
    return engine;
}

std::vector<HostEvent> sixteenths(double seconds, int32_t rate)
{
    std::vector<HostEvent> events;
    const double step = 60.0 / tempo / 4.0;
    for (int64_t i = 0; static_cast<double>(i) * step < seconds; ++i)
        for (int32_t c = 0; c < 6; ++c)
            events.push_back({std::llround(static_cast<double>(i) * step * rate), c, 0, i % 4 == 0 ? 120 : 90, 0});
    return events;
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

int64_t blocksFor(double rate) { return static_cast<int64_t>(std::ceil(audioSeconds * rate / blockSize)); }

void hostLoop(benchmark::State& state, double rate, bool allOutputs, bool heavy, int32_t previewCount)
{
    auto engine = makeEngine(heavy);
    std::vector<std::unique_ptr<DrumEngine>> previews;
    HostRenderer renderer(*engine, rate, allOutputs);
    for (int32_t i = 0; i < previewCount; ++i) {
        previews.push_back(makeEngine(heavy));
        renderer.addPreview(*previews.back());
    }
    const double blocks = static_cast<double>(state.max_iterations);
    renderer.schedule(sixteenths(warmUpSeconds + blocks * blockSize / rate, renderer.hostRate()));
    std::vector<float> block(static_cast<size_t>(blockSize * renderer.outputCount()));
    int64_t nextPreviewHit = 0;
    int32_t previewChannel = 0;
    const auto renderBlock = [&] {
        // A kit preview plays its channels one after another.
        if (!previews.empty() && renderer.engineFrames() >= nextPreviewHit) {
            for (auto& p : previews)
                p->trigger(previewChannel, 100);
            previewChannel = (previewChannel + 1) % 6;
            nextPreviewHit += previewHitSpacing;
        }
        renderer.render(block.data(), blockSize);
    };
    for (double t = 0; t < warmUpSeconds; t += blockSize / rate)
        renderBlock();

    double worst = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderBlock();
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["x realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / rate,
                                                      benchmark::Counter::kIsRate);
    state.counters["worst block ms"] = worst * 1e3;
    state.counters["block ms"] = blockSize * 1e3 / rate;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void fastBesideReference(benchmark::State& state, double rate, bool allOutputs, bool heavy)
{
    auto fastEngine = makeEngine(heavy);
    auto referenceEngine = makeEngine(heavy, true);
    HostRenderer fast(*fastEngine, rate, allOutputs);
    HostRenderer reference(*referenceEngine, rate, allOutputs);
    const double blocks = static_cast<double>(state.max_iterations);
    for (HostRenderer* r : {&fast, &reference})
        r->schedule(sixteenths(warmUpSeconds + blocks * blockSize / rate, r->hostRate()));
    std::vector<float> block(static_cast<size_t>(blockSize * fast.outputCount()));
    for (double t = 0; t < warmUpSeconds; t += blockSize / rate) {
        fast.render(block.data(), blockSize);
        reference.render(block.data(), blockSize);
    }
    double fastSeconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state) {
        double t = cpuSeconds();
        fast.render(block.data(), blockSize);
        fastSeconds += cpuSeconds() - t;
        t = cpuSeconds();
        reference.render(block.data(), blockSize);
        referenceSeconds += cpuSeconds() - t;
        benchmark::DoNotOptimize(block.data());
    }
    const double audio = static_cast<double>(state.iterations()) * blockSize / rate;
    state.counters["fast x realtime"] = audio / fastSeconds;
    state.counters["reference x realtime"] = audio / referenceSeconds;
    state.counters["fast / reference"] = referenceSeconds / fastSeconds;
}

} // namespace

// This machine's speed varies from run to run: every case runs five times and reports
// the median with the spread (min and max of each counter; "x realtime" max is the
// fastest run, "worst block ms" max the slowest block of all).
#define HOST_LOOP(name, ...) HOST_LOOP_OF(hostLoop, name, __VA_ARGS__)
#define HOST_LOOP_OF(function, name, ...)                                                                        \
    BENCHMARK_CAPTURE(function, name, __VA_ARGS__)                                                               \
        ->Unit(benchmark::kMicrosecond)                                                                          \
        ->Repetitions(5)                                                                                         \
        ->ReportAggregatesOnly(true)                                                                             \
        ->ComputeStatistics("min", smallest)                                                                     \
        ->ComputeStatistics("max", largest)

HOST_LOOP(a_default_kit_main_pair_48k, 48000.0, false, false, 0)->Iterations(blocksFor(48000));
HOST_LOOP(b_heavy_kit_14_outputs_44k1, 44100.0, true, true, 0)->Iterations(blocksFor(44100));
HOST_LOOP(b_heavy_kit_14_outputs_48k, 48000.0, true, true, 0)->Iterations(blocksFor(48000));
HOST_LOOP(b_heavy_kit_14_outputs_96k, 96000.0, true, true, 0)->Iterations(blocksFor(96000));
HOST_LOOP(d_heavy_kit_and_2_previews_48k, 48000.0, true, true, 2)->Iterations(blocksFor(48000));
HOST_LOOP_OF(fastBesideReference, e_default_kit_main_pair_48k, 48000.0, false, false)->Iterations(blocksFor(48000));
HOST_LOOP_OF(fastBesideReference, e_heavy_kit_14_outputs_48k, 48000.0, true, true)->Iterations(blocksFor(48000));
