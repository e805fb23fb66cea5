// Every fast path of the engine and the output resampler must give the bits of the
// plain scalar code. Each scenario renders a few seconds of engine output on both
// paths and resamples it three ways (a 14-channel resampler computing all outputs, the
// same computing only the main pair, a 2-channel one); the hashes of all four streams
// must agree between the paths and with the hashes the scalar code gave when they
// were recorded.

#include "EngineTestSupport.h"

#include "bench/HeavyKit.h"
#include "engine/EnginePath.h"
#include "engine/OutputResampler.h"
#include "engine/ParamInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace {

enum class Play { idle, ringOut, oneChannel, allChannels, echoes, chokes, kitChanges, clapTails, restEdits };
enum class KitKind { standard, heavy };

struct Scenario {
    const char* name;
    KitKind kit;
    int32_t rate;
    Play play;
};

constexpr int64_t renderTicks = 2 * 38086; // about two seconds
constexpr int64_t sixteenth = 3284;        // ticks of a sixteenth note at 174 BPM
constexpr int64_t grid = sixteenth / 2;     // where scenarios act

// FNV-1a over the 32-bit words of every value written.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void add(const void* data, size_t size)
    {
        for (size_t i = 0; i + 4 <= size; i += 4) {
            uint32_t word = 0;
            std::memcpy(&word, static_cast<const unsigned char*>(data) + i, 4);
            value = (value ^ word) * 1099511628211ull;
        }
    }
};

struct Hashes {
    uint64_t engine, all14, main14, main2;
    uint64_t switching14 = 0; // the aux outputs switched on and off between pulls: not recorded
    int64_t rested = 0;       // ticks the engine advanced at rest: not recorded
};

void loadKit(DrumEngine& engine, KitKind kind)
{
    for (int32_t c = 0; c < numChannels; ++c) {
        const ChannelParams params = kind == KitKind::heavy ? bench::heavyChannel(c) : ChannelParams{};
        for (int32_t id = 0; id < numParams; ++id)
            engine.setParam(c, id, params[id]);
        engine.setOutput(c, kind == KitKind::heavy ? c : 0);
    }
}

void hitAll(DrumEngine& engine, int64_t step)
{
    for (int32_t c = 0; c < numChannels; ++c)
        engine.trigger(c, step % 4 == 0 ? 120 : 70 + 8 * c);
}

// How often the fast render of the clap scenario switches paths while it plays.
constexpr int64_t pathSwitch = 1013;

// The first tick after t at which perform() may act.
int64_t nextAction(int64_t t)
{
    int64_t next = std::min((t / grid + 1) * grid, (t / pathSwitch + 1) * pathSwitch);
    for (const int64_t mark : {renderTicks / 3, renderTicks / 2, 2 * renderTicks / 3})
        if (mark > t)
            next = std::min(next, mark);
    return next;
}

// Edits that change what a resting engine carries on with: pitch, wave, spectra, mixer
// gains, noise lanes, distortion, the path. `at` counts grid points, -1 between them.
void restEdits(DrumEngine& engine, const Scenario& s, int64_t step, int64_t at, bool reference)
{
    if (at == 0) {
        for (int32_t c = 0; c < numChannels; ++c) {
            for (const int32_t id : {param::tone_decay, param::tone_dec_lo, param::noise_decay, param::noise_dec_lo,
                                     param::tone_timb_dec})
                engine.setParam(c, id, 6);
            engine.setParam(c, param::noise_filter_type, 4);
            engine.setParam(c, param::noise_filter_res, 0);
            engine.setParam(c, param::echo_feedback, 0);
            engine.setParam(c, param::eq_gain, 24);
        }
    } else if (at == 2 || at == 30 || at == 42) {
        hitAll(engine, step);
    } else if (at == 16) {
        engine.setParam(0, param::tone_pitch, 150);
        engine.setParam(1, param::tone_spectra, 70);
    } else if (at == 17 && !reference) {
        engine.useReferencePath(true);
    } else if (at == 18 && !reference) {
        engine.useReferencePath(false);
    } else if (at == 19) {
        engine.setMasterLevel(100);
        engine.setParam(2, param::pan, 5);
    } else if (at == 24) {
        engine.setParam(2, param::tone_wave, 0);
        engine.setParam(3, param::tone_wave, s.kit == KitKind::heavy ? 38 : 22);
        engine.setParam(4, param::dist_amount, 20);
        engine.setParam(4, param::dist_type, 1);
        engine.setParam(5, param::dist_amount, 35);
        engine.setParam(5, param::dist_type, 2);
        engine.noiseIndependent = true;
        engine.setParam(3, param::noise_filter_freq, 40);
    } else if (at == 31 || at == 43) {
        engine.trigger(static_cast<int32_t>(at % numChannels), 90);
    } else if (at == 38) {
        engine.setParam(0, param::tone_wave, 35);
        engine.setParam(4, param::dist_type, 0);
    }
}

// What a scenario does before engine tick t; `reference` tells the render's path. The
// fast render of some scenarios also switches between the paths while it plays.
void perform(DrumEngine& engine, const Scenario& s, int64_t t, bool reference)
{
    const bool onBeat = t % sixteenth == 0;
    const int64_t step = t / sixteenth;
    switch (s.play) {
    case Play::idle:
        break;
    case Play::ringOut: // a short phrase, then silence until everything rests
        if (onBeat && step < 3)
            hitAll(engine, step);
        break;
    case Play::oneChannel:
        if (onBeat)
            engine.trigger(2, step % 2 == 0 ? 120 : 60);
        break;
    case Play::allChannels:
        if (onBeat)
            hitAll(engine, step);
        break;
    case Play::echoes: // repeats keep coming long after the last hit
        if (t == 0) {
            for (int32_t c = 0; c < numChannels; ++c) {
                engine.setParam(c, param::echo_amount, 30 + c);
                engine.setParam(c, param::echo_feedback, 40);
            }
            engine.noiseIndependent = true;
        }
        if (onBeat && step < 8)
            engine.trigger(static_cast<int32_t>(step % numChannels), 110);
        break;
    case Play::chokes: // channels 0..2 share a mute group; a solo comes and goes
        if (t == 0)
            for (int32_t c = 0; c < 3; ++c)
                engine.setParam(c, param::mute_group, 1);
        if (t % (sixteenth / 2) == 0)
            engine.trigger(static_cast<int32_t>((t / (sixteenth / 2)) % 4), 100);
        if (t == renderTicks / 3)
            engine.setSolo(3, true);
        if (t == renderTicks / 2)
            engine.setSolo(3, false);
        break;
    case Play::clapTails: // LFO and clap envelopes whose quiet tails rise to new peaks
        if (t == 0)
            for (int32_t c = 0; c < numChannels; ++c) {
                engine.setParam(c, param::noise_atk_mode, 2 * c + 1);
                engine.setParam(c, param::noise_decay_type, c % 3);
                engine.setParam(c, param::noise_decay, 38 + 2 * c);
                engine.setParam(c, param::noise_filter_type, c + 1);
                engine.setParam(c, param::noise_filter_res, 4 * c);
                engine.setParam(c, param::mute_group, c < 2 ? 1 : 0);
            }
        if (onBeat) // one channel after another, while the others ring
            engine.trigger(static_cast<int32_t>(step % numChannels), 40 + 13 * static_cast<int32_t>(step * 5 % 7));
        if (!reference && t % pathSwitch == 0)
            engine.useReferencePath(t % (2 * pathSwitch) != 0);
        break;
    case Play::restEdits: // short sounds that ring out; edits and a path switch while at rest
        restEdits(engine, s, step, t % grid == 0 ? t / grid : -1, reference);
        break;
    case Play::kitChanges: // the other kit, then the first again, loaded while ringing
        if (onBeat && step % 2 == 0)
            hitAll(engine, step);
        if (t == renderTicks / 3)
            loadKit(engine, s.kit == KitKind::heavy ? KitKind::standard : KitKind::heavy);
        if (t == 2 * renderTicks / 3) {
            loadKit(engine, s.kit);
            engine.setBusEnabled(3, false);
            engine.setParam(4, param::tone_wave, 9);
            engine.setParam(5, param::noise_filter_type, 6);
        }
        break;
    }
}

struct Pull {
    OutputResampler resampler;
    uint32_t mask; // 0: alternately the main pair and all 14 outputs
    Hash hash;
    std::vector<float> out;

    Pull(int32_t rate, int32_t channels, uint32_t m, bool reference) : mask(m)
    {
        resampler.useReferencePath(reference);
        resampler.prepare(rate, channels);
        out.resize(static_cast<size_t>(resampler.batchLimit() * channels));
    }

    void push(const std::array<float, numOutputs>& frame)
    {
        resampler.pushFrame(frame.data());
        // Pull in uneven batches, as hosts with odd block sizes do.
        const int32_t count = std::min<int32_t>(resampler.batchLimit(), 1 + static_cast<int32_t>(resampler.pushed() % 37));
        if (resampler.pushed() >= resampler.inputNeeded(resampler.produced() + count - 1) + 1) {
            const uint32_t m = mask != 0 ? mask : (resampler.produced() / 512) % 2 == 0 ? 0x3u : 0x3FFFu;
            resampler.nextFrames(out.data(), count, m);
            hash.add(out.data(), sizeof(float) * static_cast<size_t>(count * resampler.channels()));
        }
    }
};

Hashes render(const Scenario& s, bool reference)
{
    auto engine = makeEngine();
    engine->useReferencePath(reference);
    loadKit(*engine, s.kit);
    engine->setHostTempo(174.0, true);
    engine->flushPendingWaves();
    Hash engineHash;
    Pull all14(s.rate, numOutputs, 0x3FFFu, reference);
    Pull main14(s.rate, numOutputs, 0x3u, reference);
    Pull main2(s.rate, 2, 0x3u, reference);
    Pull switching14(s.rate, numOutputs, 0, reference);
    Frame out{};
    std::array<float, numOutputs> frame{};
    const auto emit = [&] {
        engineHash.add(out.data(), sizeof out);
        for (size_t k = 0; k < out.size(); ++k)
            frame[k] = static_cast<float>(out[k]) * 0x1p-31f;
        all14.push(frame);
        main14.push(frame);
        main2.push(frame);
        switching14.push(frame);
    };
    int64_t rested = 0;
    for (int64_t t = 0; t < renderTicks;) {
        perform(*engine, s, t, reference);
        // Rest blocks of uneven lengths end where perform() may act next, as a
        // processor's end at its next event.
        const int64_t chunk = std::min(nextAction(t), std::min(renderTicks, t + 1 + t % 613)) - t;
        const int32_t advanced = engine->restTicks(static_cast<int32_t>(chunk));
        if (advanced > 0) {
            out.fill(0);
            for (int32_t k = 0; k < advanced; ++k)
                emit();
            rested += advanced;
            t += advanced;
            continue;
        }
        engine->tick(out);
        emit();
        ++t;
    }
    return {engineHash.value, all14.hash.value, main14.hash.value, main2.hash.value, switching14.hash.value, rested};
}

struct Case {
    Scenario scenario;
    Hashes recorded; // the scalar code's output when the case was written
};

std::string describe(const Hashes& h)
{
    char text[96];
    std::snprintf(text, sizeof text, "{0x%016llxull, 0x%016llxull, 0x%016llxull, 0x%016llxull}",
                  static_cast<unsigned long long>(h.engine), static_cast<unsigned long long>(h.all14),
                  static_cast<unsigned long long>(h.main14), static_cast<unsigned long long>(h.main2));
    return text;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table{
#include "OutputIdentityHashes.inc"
    };
    return table;
}

} // namespace

// One test per kit and rate, so they run in parallel.
class OutputIdentity : public testing::TestWithParam<std::tuple<KitKind, int32_t>> {};

TEST_P(OutputIdentity, FastAndReferencePathsGiveTheRecordedBits)
{
    const auto [kit, rate] = GetParam();
    for (const Case& c : cases()) {
        if (c.scenario.kit != kit || c.scenario.rate != rate)
            continue;
        const Hashes reference = render(c.scenario, true);
        const Hashes fast = render(c.scenario, false);
        EXPECT_EQ(describe(reference), describe(c.recorded)) << c.scenario.name << " (reference path)";
        EXPECT_EQ(describe(fast), describe(reference)) << c.scenario.name << " (fast path)";
        EXPECT_EQ(fast.switching14, reference.switching14) << c.scenario.name << " (outputs switched)";
        // These scenarios come to rest, so their renders check the rest path too.
        if (c.scenario.play == Play::idle || c.scenario.play == Play::restEdits) {
            EXPECT_GT(fast.rested, renderTicks / 4) << c.scenario.name << " (hardly at rest)";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KitsAndRates, OutputIdentity,
                         testing::Combine(testing::Values(KitKind::standard, KitKind::heavy),
                                          testing::Values(44100, 48000, 96000)));

TEST(EnginePath, FastPathChoosesVectorLanesWhereTheProcessorHasThem)
{
    const auto engine = makeEngine();
    OutputResampler resampler;
    EXPECT_EQ(engine->onReferencePath(), referencePathForced());
    EXPECT_EQ(resampler.onReferencePath(), referencePathForced());
    EXPECT_EQ(engine->vectorLanes(), !referencePathForced() && vectorLanesAvailable());
#if defined(__x86_64__) && defined(__GNUC__)
    EXPECT_EQ(vectorLanesAvailable(), __builtin_cpu_supports("avx2") != 0);
#endif
    engine->useReferencePath(true);
    EXPECT_FALSE(engine->vectorLanes());
}
