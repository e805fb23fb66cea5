// The output resampler against the soxr library's HQ mode (a benchmark-only
// dependency), in one process, round-robin: every iteration runs a chunk of each in
// turn, so both see the same machine load. Counters are CPU nanoseconds per output
// channel-sample (one output frame of one computed channel) and their ratio;
// repetitions give the median and the spread.
//   main pair, 2-channel resampler   (the Single edition)     against soxr HQ, 2 channels
//   main pair, 14-channel resampler  (full edition, aux off)  against soxr HQ, 2 channels
//   14 channels                                               against soxr HQ, 14 channels

#include "engine/EngineLayout.h"
#include "engine/OutputResampler.h"

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

constexpr int32_t chunkFrames = 8192; // output frames per contender and iteration
// Input cycled through: small enough to stay in cache, as a frame just rendered does.
constexpr int32_t inputFrames = 2048;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A busy signal of `channels` interleaved channels: no window is silent.
std::vector<float> signal(int32_t frames, int32_t channels)
{
    std::vector<float> v(static_cast<size_t>(frames * channels));
    uint32_t x = 12345;
    for (float& s : v) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<float>(static_cast<int32_t>(x >> 8) - (1 << 23)) * 0x1p-24f;
    }
    return v;
}

struct Ours {
    zarvo::OutputResampler rs;
    uint32_t mask;
    std::vector<float> input;
    std::vector<float> out;
    size_t next = 0;

    Ours(int32_t rate, int32_t channels, int32_t computed)
        : mask((1u << computed) - 1u), input(signal(inputFrames, channels))
    {
        rs.prepare(rate, channels);
        out.resize(static_cast<size_t>(rs.batchLimit(mask) * channels));
    }

    void run(int32_t frames)
    {
        const auto channels = static_cast<size_t>(rs.channels());
        for (int32_t done = 0; done < frames;) {
            const int32_t count = std::min(frames - done, rs.batchLimit(mask));
            const int64_t needed = rs.inputNeeded(rs.produced() + count - 1);
            while (rs.pushed() < needed) {
                rs.pushFrame(input.data() + next);
                next += channels;
                if (next == input.size())
                    next = 0;
            }
            rs.nextFrames(out.data(), count, mask);
            benchmark::DoNotOptimize(out.data());
            done += count;
        }
    }
};

struct Soxr {
    soxr_t s = nullptr;
    int32_t channels;
    std::vector<float> input;
    std::vector<float> out;
    size_t next = 0;

    Soxr(int32_t rate, int32_t ch) : channels(ch), input(signal(inputFrames, ch)), out(static_cast<size_t>(4096 * ch))
    {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        soxr_error_t error = nullptr;
        s = soxr_create(zarvo::engineRate, rate, static_cast<unsigned>(ch), &error, &io, &quality, &runtime);
    }
    ~Soxr() { soxr_delete(s); }
    Soxr(const Soxr&) = delete;
    Soxr& operator=(const Soxr&) = delete;

    void run(int32_t frames)
    {
        constexpr size_t block = 512; // input frames per call
        for (int32_t done = 0; done < frames;) {
            size_t used = 0;
            size_t made = 0;
            soxr_process(s, input.data() + next, block, &used, out.data(), 4096, &made);
            next = (next + block * static_cast<size_t>(channels)) % input.size();
            benchmark::DoNotOptimize(out.data());
            done += static_cast<int32_t>(made);
        }
    }
};

void resamplerVsSoxr(benchmark::State& state)
{
    const auto rate = static_cast<int32_t>(state.range(0));
    const auto prepared = static_cast<int32_t>(state.range(1));
    const auto computed = static_cast<int32_t>(state.range(2));
    Ours ours(rate, prepared, computed);
    Soxr soxr(rate, computed);
    ours.run(chunkFrames); // warm up both
    soxr.run(chunkFrames);
    double oursSeconds = 0.0;
    double soxrSeconds = 0.0;
    for (auto _ : state) {
        double t = cpuSeconds();
        ours.run(chunkFrames);
        oursSeconds += cpuSeconds() - t;
        t = cpuSeconds();
        soxr.run(chunkFrames);
        soxrSeconds += cpuSeconds() - t;
    }
    const double samples = static_cast<double>(state.iterations()) * chunkFrames * computed;
    state.counters["ours ns"] = oursSeconds / samples * 1e9;
    state.counters["soxr HQ ns"] = soxrSeconds / samples * 1e9;
    state.counters["ours/soxr"] = oursSeconds / soxrSeconds;
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

} // namespace

// Arguments: host rate, channels prepared, channels computed (the first ones).
BENCHMARK(resamplerVsSoxr)
    ->ArgNames({"rate", "prepared", "computed"})
    ->Args({48000, 2, 2})
    ->Args({48000, 14, 2})
    ->Args({48000, 14, 14})
    ->Args({44100, 2, 2})
    ->Args({44100, 14, 2})
    ->Args({44100, 14, 14})
    ->Args({96000, 2, 2})
    ->Args({96000, 14, 14})
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest);
