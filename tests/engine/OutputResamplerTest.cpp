#include "engine/OutputResampler.h"
#include "engine/ResamplerDesign.h"
#include "engine/ResamplerKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

using namespace zarvo;

namespace {

constexpr double engineRate = 38085.9375;

// Streams `input` (frame-major, `channels` wide) through a resampler the way the
// processor does: before each output frame it pushes exactly the frames the
// resampler says it needs. With `batch` above 1 it pulls up to that many frames at
// once (within the resampler's batch limit), pushing first what the last one needs,
// and at least up to the first one's own engine position, as the processor renders
// up to a block's start before the block. With `otherMask` set, every second pull uses
// it instead of `mask`; `masks`, if given, receives each output frame's mask. Returns
// `frames` output frames, frame-major.
std::vector<float> stream(OutputResampler& rs, const std::vector<float>& input, int64_t frames, uint32_t mask,
                          int32_t batch = 1, uint32_t otherMask = 0, std::vector<uint32_t>* masks = nullptr)
{
    const int32_t channels = rs.channels();
    std::vector<float> out(static_cast<size_t>(frames * channels));
    const std::vector<float> silence(static_cast<size_t>(channels), 0.0f);
    for (int64_t n = 0, pull = 0; n < frames; ++pull) {
        const uint32_t m = otherMask != 0 && pull % 2 == 1 ? otherMask : mask;
        const auto count = static_cast<int32_t>(std::min<int64_t>({batch, rs.batchLimit(m), frames - n}));
        const int64_t ahead = batch > 1 ? rs.inputPosition(n) : 0;
        while (rs.pushed() < std::max(rs.inputNeeded(n + count - 1), ahead)) {
            const auto at = static_cast<size_t>(rs.pushed() * channels);
            rs.pushFrame(at < input.size() ? input.data() + at : silence.data());
        }
        if (count == 1)
            rs.nextFrame(out.data() + n * channels, m);
        else
            rs.nextFrames(out.data() + n * channels, count, m);
        if (masks != nullptr)
            masks->insert(masks->end(), static_cast<size_t>(count), m);
        n += count;
    }
    return out;
}

// A sine at `frequency` Hz on the engine's time base, one channel.
std::vector<float> engineSine(double frequency, double amplitude, int64_t frames)
{
    std::vector<float> x(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i)
        x[static_cast<size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / engineRate));
    return x;
}

struct SineFit {
    double amplitude;
    double residualRms;
};

// Least-squares fit of a sine of known frequency (cycles per host sample) to y[from..].
SineFit fitSine(const std::vector<float>& y, size_t from, double cyclesPerSample)
{
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (size_t n = from; n < y.size(); ++n) {
        const double s = std::sin(2.0 * std::numbers::pi * cyclesPerSample * n);
        const double c = std::cos(2.0 * std::numbers::pi * cyclesPerSample * n);
        ss += s * s, sc += s * c, cc += c * c, ys += y[n] * s, yc += y[n] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    double residual = 0;
    for (size_t n = from; n < y.size(); ++n) {
        const double fit = a * std::sin(2.0 * std::numbers::pi * cyclesPerSample * n) +
                           b * std::cos(2.0 * std::numbers::pi * cyclesPerSample * n);
        residual += (y[n] - fit) * (y[n] - fit);
    }
    return {std::hypot(a, b), std::sqrt(residual / static_cast<double>(y.size() - from))};
}

} // namespace

TEST(OutputResampler, WorkedDesignValues)
{
    struct Case {
        double rate;
        int64_t g, up, down;
        int32_t halfLength, taps, latency, ringSize;
        double cutoff, cutoffTolerance;
    };
    const Case cases[] = {
        {44100, 9600, 9408, 8125, 32, 64, 38, 128, 0.4986871794871795, 1e-15},
        {48000, 48000, 2048, 1625, 32, 64, 41, 128, 0.4986871794871795, 1e-15},
        {96000, 48000, 4096, 1625, 32, 64, 81, 128, 0.4986871794871795, 1e-15},
        {32000, 16000, 4096, 4875, 39, 78, 33, 256, 0.37614, 5e-6},
        {22050, 9600, 4704, 8125, 56, 112, 33, 256, 0.25918, 5e-6},
        {38086, 128, 609376, 609375, 32, 64, 33, 128, 0.4986871794871795, 1e-15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        OutputResampler rs;
        rs.prepare(c.rate, 14);
        EXPECT_EQ(rs.hostRate(), static_cast<int32_t>(c.rate));
        EXPECT_EQ(rs.up(), c.up);
        EXPECT_EQ(rs.down(), c.down);
        EXPECT_EQ(rs.hostRate() * int64_t{2048}, c.g * c.up);
        EXPECT_EQ(int64_t{78'000'000}, c.g * c.down);
        EXPECT_EQ(rs.halfLength(), c.halfLength);
        EXPECT_EQ(rs.taps(), c.taps);
        EXPECT_EQ(rs.latency(), c.latency);
        EXPECT_EQ(rs.ringSize(), c.ringSize);
        EXPECT_NEAR(rs.cutoff(), c.cutoff, c.cutoffTolerance);
        EXPECT_EQ(rs.pushed(), 0);
        EXPECT_EQ(rs.produced(), 0);
    }
}

TEST(OutputResampler, EventPositionsFollowTheExactRatio)
{
    OutputResampler rs;
    rs.prepare(44100, 14);
    EXPECT_EQ(rs.inputPosition(0), 0);
    EXPECT_EQ(rs.inputPosition(1), 1);         // 0.86 rounds up
    EXPECT_EQ(rs.inputPosition(44100), 38086); // one second: 38085.9375 rounds up
    EXPECT_EQ(rs.inputPosition(9408), 8125);   // exactly L host samples are M engine frames

    rs.prepare(48000, 14);
    // Output 0 is centred 41 x 1625 / 2048 = 32.5 frames before the first input,
    // so its window's newest frame is index -1: nothing needs to be pushed yet.
    EXPECT_EQ(rs.inputNeeded(0), 0);
    // Output 41 is centred on frame 0 and reaches 31 frames ahead of it.
    EXPECT_EQ(rs.inputNeeded(41), 33);
}

TEST(OutputResampler, PositionsStayExactInSessionsOfMonths)
{
    // Every L host samples are exactly M engine frames, however far into a session;
    // at these positions a 64-bit product n x M overflows for odd rates.
    for (double rate : { 44100.0, 44101.0, 768000.0 }) {
        OutputResampler rs;
        rs.prepare(rate, 2);
        const int64_t n = (int64_t { 1 } << 45) + 12345;
        const int64_t k = n / rs.up();
        EXPECT_EQ(rs.inputPosition(k * rs.up()), k * rs.down()) << rate;
        EXPECT_EQ(rs.inputPosition(n + rs.up()) - rs.inputPosition(n), rs.down()) << rate;
        EXPECT_EQ(rs.inputNeeded(n + rs.up()) - rs.inputNeeded(n), rs.down()) << rate;
        EXPECT_GT(rs.inputPosition(n), 0) << rate;
    }
}

TEST(OutputResampler, RatesOutsideTheDesignRangeAreClamped)
{
    struct Case {
        double rate;
        int32_t hostRate;
    };
    const Case cases[] = {
        {0.0, 8000},      {1.0, 8000},        {-44100.0, 8000},    {std::numeric_limits<double>::quiet_NaN(), 8000},
        {7999.4, 8000},   {1e9, 768000},      {768000.4, 768000},  {std::numeric_limits<double>::infinity(), 768000},
        {44100.5, 44100}, {44101.5, 44102},   {47999.6, 48000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        OutputResampler rs;
        rs.prepare(c.rate, 2);
        EXPECT_EQ(rs.hostRate(), c.hostRate);
        EXPECT_LE(rs.taps(), 400);
        EXPECT_LE(rs.ringSize(), 512);
    }

    OutputResampler rs;
    rs.prepare(48000, 0);
    EXPECT_EQ(rs.channels(), 1);
    rs.prepare(48000, 17);
    EXPECT_EQ(rs.channels(), 16);
}

TEST(OutputResampler, EveryPhaseRowHasUnityGain)
{
    for (double rate : {8000.0, 22050.0, 32000.0, 38086.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
        SCOPED_TRACE(rate);
        OutputResampler rs;
        rs.prepare(rate, 2);
        for (int32_t k = 0; k <= OutputResampler::phaseCount; ++k) {
            double sum = 0;
            for (int32_t j = 0; j < rs.taps(); ++j)
                sum += rs.coefficient(k, j);
            ASSERT_NEAR(sum, 1.0, 1e-5) << "phase " << k;
            if (k < OutputResampler::phaseCount) {
                const int32_t mid = rs.taps() / 2;
                ASSERT_NEAR(rs.delta(k, mid), rs.coefficient(k + 1, mid) - rs.coefficient(k, mid), 1e-7) << "phase " << k;
            }
        }
        for (int32_t j = 0; j < rs.taps(); ++j)
            EXPECT_EQ(rs.delta(OutputResampler::phaseCount, j), 0.0f);
    }
}

// Every output must equal the plain definition: the tap set interpolated between
// two phase rows, then per channel a float sum over the taps in tap order, with the
// frames before the first push reading as zero. Streaming with exactly
// `inputNeeded` frames pushed also proves that the ring never loses a frame the
// window still needs, frame by frame and in batches up to the batch limit, also when
// pulls switch between the main pair and more channels. A silent stretch of input
// takes the silent shortcut in between.
TEST(OutputResampler, StreamingMatchesThePlainDefinitionBitForBit)
{
    struct Case {
        double rate;
        int32_t channels;
        uint32_t mask;
        uint32_t otherMask = 0;
    };
    const Case cases[] = {
        {44100, 14, 0x3FFF}, {48000, 14, 0x0003},         {96000, 14, 0x2201}, {32000, 14, 0x3FFF},
        {22050, 2, 0x3},     {38086, 14, 0x3FFF},         {8000, 5, 0x1F},     {768000, 16, 0xFFFF},
        {44101, 3, 0x5},     {44100, 2, 0x3},             {48000, 1, 0x1},     {96000, 2, 0x2},
        {44100, 14, 0x0003, 0x3FFF},                      {48000, 14, 0x0001, 0x2202},
        {44100, 16, 0x0003, 0x8001},
    };
    for (const auto& [c, batch] : [&] {
             std::vector<std::pair<Case, int32_t>> runs;
             for (const Case& c : cases)
                 for (const int32_t batch : {1, 7, 1 << 20})
                     runs.push_back({c, batch});
             return runs;
         }()) {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(batch);
        OutputResampler rs;
        rs.prepare(c.rate, c.channels);

        const int64_t outputs = 1500;
        const int64_t inputs = rs.inputNeeded(outputs);
        std::vector<float> input(static_cast<size_t>(inputs * c.channels));
        uint32_t seed = 12345;
        for (float& v : input) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(static_cast<int32_t>(seed)) * 0x1p-31f;
        }
        const auto silence = std::min<size_t>(input.size(), static_cast<size_t>(900 * c.channels));
        std::fill(input.begin() + static_cast<ptrdiff_t>(silence / 2), input.begin() + static_cast<ptrdiff_t>(silence),
                  0.0f);
        std::vector<uint32_t> masks;
        const auto out = stream(rs, input, outputs, c.mask, batch, c.otherMask, &masks);

        const int64_t L = rs.up(), M = rs.down();
        const int32_t taps = rs.taps();
        std::vector<float> scratch(static_cast<size_t>(taps));
        for (int64_t n = 0; n < outputs; ++n) {
            const int64_t t = (n - rs.latency()) * M;
            const int64_t e = static_cast<int64_t>(std::floor(static_cast<long double>(t) / L));
            const int64_t rem = t - e * L;
            const auto k = static_cast<int32_t>(rem * 1024 / L);
            const float f = static_cast<float>(rem * 1024 % L) / static_cast<float>(L);
            for (int32_t j = 0; j < taps; ++j)
                scratch[static_cast<size_t>(j)] = rs.coefficient(k, j) + f * rs.delta(k, j);
            for (int32_t ch = 0; ch < c.channels; ++ch) {
                float sum = 0.0f;
                if ((masks[static_cast<size_t>(n)] >> ch) & 1u) {
                    for (int32_t j = 0; j < taps; ++j) {
                        const int64_t frame = e - rs.halfLength() + 1 + j;
                        const float x = frame < 0 ? 0.0f : input[static_cast<size_t>(frame * c.channels + ch)];
                        const float product = scratch[static_cast<size_t>(j)] * x;
                        sum += product;
                    }
                }
                ASSERT_EQ(out[static_cast<size_t>(n * c.channels + ch)], sum) << "frame " << n << " channel " << ch;
            }
        }
        EXPECT_EQ(rs.produced(), outputs);
    }
}

TEST(OutputResampler, ClearedMaskBitsGiveExactZerosAndNothingPastTheChannels)
{
    OutputResampler rs;
    rs.prepare(48000, 14);
    std::vector<float> ones(14, 0.75f);
    for (int i = 0; i < 200; ++i)
        rs.pushFrame(ones.data());

    float out[16];
    for (uint32_t mask : {0x2003u, 0x0u, 0xFFFFFFFFu}) {
        std::fill(std::begin(out), std::end(out), 42.0f);
        rs.nextFrame(out, mask);
        for (int ch = 0; ch < 14; ++ch) {
            if ((mask >> ch) & 1u)
                EXPECT_NEAR(out[ch], 0.75f, 1e-4f) << "mask " << mask << " channel " << ch;
            else
                EXPECT_EQ(out[ch], 0.0f) << "mask " << mask << " channel " << ch;
        }
        EXPECT_EQ(out[14], 42.0f);
        EXPECT_EQ(out[15], 42.0f);
    }
    EXPECT_EQ(rs.produced(), 3);
}

TEST(OutputResampler, ImpulsePeaksAtTheLatency)
{
    for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        OutputResampler rs;
        rs.prepare(rate, 1);
        std::vector<float> impulse(1, 1.0f);
        const auto out = stream(rs, impulse, 4 * rs.latency(), 1);
        const auto peak = std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_EQ(peak - out.begin(), rs.latency());
    }
}

TEST(OutputResampler, DirectCurrentConvergesToUnity)
{
    for (double rate : {8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 38086.0}) {
        SCOPED_TRACE(rate);
        OutputResampler rs;
        rs.prepare(rate, 2);
        const std::vector<float> dc(static_cast<size_t>(2 * rs.inputNeeded(8000)), 1.0f);
        const auto out = stream(rs, dc, 8000, 0x3);
        for (size_t i = 2000; i < out.size(); ++i)
            ASSERT_NEAR(out[i], 1.0f, 1e-5f) << "sample " << i;
    }
}

TEST(OutputResampler, PassbandSineKeepsItsLevel)
{
    for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        OutputResampler rs;
        rs.prepare(rate, 1);
        const auto out = stream(rs, engineSine(1000.0, 0.5, rs.inputNeeded(24000)), 24000, 1);
        const SineFit fit = fitSine(out, 2000, 1000.0 / rate);
        EXPECT_NEAR(20.0 * std::log10(fit.amplitude / 0.5), 0.0, 0.01);
    }
}

// Whatever the resampler leaves besides the wanted sine is image or alias energy
// (or rounding). With the sine low enough that every image lies at 21 kHz or more,
// that remainder must sit 90 dB below the sine.
TEST(OutputResampler, ImagesAboveTwentyOneKilohertzAreSuppressed)
{
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        for (double frequency : {1000.0, 6000.0, 12000.0, 17080.0}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, sine at " << frequency << " Hz");
            OutputResampler rs;
            rs.prepare(rate, 1);
            const auto out = stream(rs, engineSine(frequency, 0.5, rs.inputNeeded(30000)), 30000, 1);
            const SineFit fit = fitSine(out, 2000, frequency / rate);
            const double sineRms = fit.amplitude / std::numbers::sqrt2;
            EXPECT_LT(20.0 * std::log10(fit.residualRms / sineRms), -90.0);
        }
    }
}

// Below the engine rate the filter narrows: engine content at or above the host's
// Nyquist frequency must not fold back into the audible band.
TEST(OutputResampler, ContentAboveTheHostNyquistIsRejectedAtLowRates)
{
    struct Case {
        double rate, frequency;
    };
    const Case cases[] = {{22050, 11025}, {22050, 13000}, {22050, 18000}, {32000, 16000}, {32000, 18500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, sine at " << c.frequency << " Hz");
        OutputResampler rs;
        rs.prepare(c.rate, 1);
        const auto out = stream(rs, engineSine(c.frequency, 0.5, rs.inputNeeded(20000)), 20000, 1);
        double energy = 0;
        for (size_t n = 2000; n < out.size(); ++n)
            energy += static_cast<double>(out[n]) * out[n];
        const double rms = std::sqrt(energy / static_cast<double>(out.size() - 2000));
        EXPECT_LT(20.0 * std::log10(rms / (0.5 / std::numbers::sqrt2)), -90.0);
    }
}

TEST(OutputResampler, ResamplersOfOneRateShareOneDesign)
{
    OutputResampler a, b, c;
    a.prepare(48000.0, 14);
    b.prepare(48000.0, 2);
    c.prepare(44100.0, 14);
    EXPECT_EQ(a.design(), b.design());
    EXPECT_NE(a.design(), c.design());
    b.prepare(96000.0, 2); // a keeps its design
    EXPECT_NE(a.design(), b.design());

    // Main-pair tap sets exist where the host rate is at least the engine rate.
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        OutputResampler rs;
        rs.prepare(rate, 2);
        EXPECT_FALSE(rs.design()->pairTaps.empty()) << rate;
        EXPECT_EQ(rs.mainPairPath(), !rs.onReferencePath() && resampling::pairKernelAvailable()) << rate;
        // The pair has a ring deep enough for the longest batches.
        if (rs.mainPairPath()) {
            EXPECT_EQ(rs.batchLimit(0x3), OutputResampler::maxBatch) << rate;
            EXPECT_EQ(rs.batchLimit(), OutputResampler::maxBatch) << rate;
        }
    }
    OutputResampler low;
    low.prepare(22050.0, 2);
    EXPECT_TRUE(low.design()->pairTaps.empty());
    EXPECT_FALSE(low.mainPairPath());
}
