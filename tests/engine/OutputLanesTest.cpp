// The vector lanes of the channel output work against the scalar units they stand in
// for: each kernel runs beside the units on copies of one random state, over many
// steps and over a table of edge values, and must leave the same outputs and states.

#include "EngineTestSupport.h"

#include "bench/HeavyKit.h"
#include "engine/ChannelPath.h"
#include "engine/EnginePath.h"
#include "engine/FixedPoint.h"
#include "engine/OutputLanes.h"
#include "engine/ParamInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace {

using Channels = std::array<int32_t, numChannels>;

// A macro rather than a helper function because GTEST_SKIP returns from the function it stands in:
// expanded in the test body it ends the test, while inside a helper it would end just the helper
// and the kernels would still run.
#define SKIP_WITHOUT_LANES()                                                                                    \
    if (!vectorLanesAvailable())                                                                                \
    GTEST_SKIP() << "no AVX2 on this processor"

// AVX2, and AVX-512 where this processor has it.
std::vector<LaneSet> laneSets()
{
    // avx2 is listed without being checked, so a test has to pass SKIP_WITHOUT_LANES before it
    // loops over these sets.
    if (bestLaneSet() == LaneSet::avx512)
        return {LaneSet::avx2, LaneSet::avx512};
    return {LaneSet::avx2};
}

// One generator with a fixed seed feeds a whole test, so a failing step number comes up again on
// the next run. The values depend on the order of the draws: adding or moving one changes
// everything drawn after it.
struct Draw {
    std::mt19937_64 bits{20261218};
    int64_t range(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(bits); }
    int32_t q15() { return static_cast<int32_t>(range(-32768, 32767)); }
    // Keeps the low 32 of the 64 random bits, so the full int32_t range can come up, INT32_MIN
    // included.
    int32_t word() { return static_cast<int32_t>(bits()); }
    template <typename T>
    T pick(const std::vector<T>& values)
    {
        // Both ends of range() are inclusive, hence the size less one. The table must not be
        // empty, as the bounds would then be 0 and -1, which the distribution does not accept.
        return values[static_cast<size_t>(range(0, static_cast<int64_t>(values.size()) - 1))];
    }
};

// ---- Channel path ------------------------------------------------------------------------

struct PathState {
    std::array<Distortion, numChannels> distortions{};
    std::array<Equalizer, numChannels> equalizers{};
};

// These checks are non-fatal: a state mismatch is reported for each channel it hits, but does not
// trip the HasFatalFailure() tests that stop the callers' loops.
void expectSameUnits(const PathState& a, const PathState& b, int64_t step)
{
    for (size_t c = 0; c < numChannels; ++c) {
        // Comparing the bytes takes in the whole distortion state, so a field added to it later is
        // covered without a change here.
        EXPECT_EQ(std::memcmp(&a.distortions[c], &b.distortions[c], sizeof(Distortion)), 0) << "step " << step;
        EXPECT_EQ(a.equalizers[c].low, b.equalizers[c].low) << "step " << step << " channel " << c;
        EXPECT_EQ(a.equalizers[c].band, b.equalizers[c].band) << "step " << step << " channel " << c;
    }
}

// Runs one tick of the six paths both ways and compares everything they touch.
void comparePaths(PathState& scalar, PathState& lanes, const ChannelPathInputs& in, int64_t step, LaneSet set)
{
    // The taps hold five stages of six channels each, stage after stage: channel 2's distorted
    // value sits at 2 + 12 = 14 and its output at 2 + 24 = 26. The offsets are written as plain
    // numbers, so they hold for six channels.
    ChannelTaps expected{};
    std::array<int64_t, numChannels> outputs{};
    for (size_t c = 0; c < numChannels; ++c) {
        // Ticking moves the unit states on, so both PathStates must start out equal and the caller
        // has to pass copies if it wants to keep the starting state.
        const ChannelStages s = channelPath(in.tone[c], in.noise[c], in.noiseShift[c], in.click[c],
                                            scalar.distortions[c], scalar.equalizers[c]);
        expected[c] = s.sum;
        expected[c + 6] = s.shaped;
        expected[c + 12] = s.distorted;
        expected[c + 18] = s.clicked;
        expected[c + 24] = s.output;
    }
    ChannelTaps taps{};
    channelPathLanes(in, lanes.distortions, lanes.equalizers, outputs, &taps, set);
    // A failed ASSERT leaves this helper but not the test that called it, which is why callers
    // look at HasFatalFailure() after each call.
    ASSERT_EQ(taps, expected) << "step " << step;
    for (size_t c = 0; c < numChannels; ++c)
        ASSERT_EQ(outputs[c], expected[c + 24]) << "step " << step;
    expectSameUnits(scalar, lanes, step);
}

void randomUnits(Draw& d, PathState& s)
{
    for (size_t c = 0; c < numChannels; ++c) {
        Distortion& dist = s.distortions[c];
        // set() comes first, so that the drawn phases and held value below replace whatever it
        // leaves in those fields.
        dist.set(static_cast<int32_t>(d.range(1, 50)), static_cast<int32_t>(d.range(0, 2)));
        // One draw in four, the 0 out of 0 to 3, clears the amount.
        dist.amount = d.range(0, 3) == 0 ? 0 : dist.amount; // now and then bypassed
        dist.holdPhase = static_cast<uint32_t>(d.range(0, 65535));
        dist.ringPhase = static_cast<uint32_t>(d.range(0, 65535));
        dist.held = d.q15();
        Equalizer& eq = s.equalizers[c];
        eq.set(static_cast<int32_t>(d.range(0, 50)), static_cast<int32_t>(d.range(0, 48)));
        eq.low = d.word();
        eq.band = d.word();
    }
}

ChannelPathInputs randomInputs(Draw& d)
{
    ChannelPathInputs in;
    for (size_t c = 0; c < numChannels; ++c) {
        // Reaches 2^37 past both ends of the accumulator range, so sums that leave the range are
        // drawn as well as those inside it.
        in.tone[c] = d.range(accMin - (int64_t{1} << 37), accMax + (int64_t{1} << 37));
        in.noise[c] = d.q15();
        // Goes below 0 and above 63 on purpose: C++ leaves a 64-bit shift by such a count
        // undefined, so the scalar unit and the lanes have to agree on a result of their own.
        in.noiseShift[c] = static_cast<int32_t>(d.range(-30, 70));
        in.click[c] = d.q15();
    }
    return in;
}

TEST(OutputLanes, ChannelPathsMatchTheScalarUnitsOverRandomStates)
{
    SKIP_WITHOUT_LANES();
    Draw d;
    PathState scalar;
    for (int64_t step = 0; step < 200000; ++step) {
        // Redrawn at step 0 and then every 500 steps, which gives 400 starting states. In between,
        // the units run on from their own results and reach states that a draw might not.
        if (step % 500 == 0)
            randomUnits(d, scalar);
        const ChannelPathInputs in = randomInputs(d);
        PathState next;
        // Each lane set starts from the same state. The scalar result in next does not depend on
        // the set, so whichever pass ran last leaves the right state to carry on from.
        for (const LaneSet set : laneSets()) {
            PathState lanes = scalar;
            next = scalar;
            comparePaths(next, lanes, in, step, set);
            if (HasFatalFailure())
                return;
        }
        scalar = next; // the states run on
    }
}

TEST(OutputLanes, ChannelPathsMatchAtTheEdges)
{
    SKIP_WITHOUT_LANES();
    const std::vector<int64_t> tones{0, -1, accMax, accMin, accMax + 1, accMin - 1, int64_t{1} << 38, -(int64_t{1} << 38)};
    const std::vector<int32_t> q15s{0, -1, 1, 32767, -32768};
    // Holds both sides of 0 and of 63, where a 64-bit shift count stops being valid, and
    // INT32_MIN, which has no positive counterpart in 32 bits.
    const std::vector<int32_t> shifts{INT32_MIN, -25, -24, -23, -1, 0, 1, 16, 62, 63, 64, INT32_MAX};
    const std::vector<int32_t> words{0, -1, INT32_MAX, INT32_MIN, 1 << 16, -(1 << 16)};
    const std::vector<std::array<int32_t, 2>> eqSettings{{0, 0}, {50, 48}, {25, 17}, {25, 18}, {0, 24}, {50, 0}};
    Draw d;
    PathState scalar;
    for (int64_t step = 0; step < 20000; ++step) {
        // Fills in the phases and held values, which have no edge table here. The settings and
        // filter states are then overwritten from the tables, so this has to run first.
        randomUnits(d, scalar);
        ChannelPathInputs in;
        for (size_t c = 0; c < numChannels; ++c) {
            const auto eq = d.pick(eqSettings);
            scalar.equalizers[c].set(eq[0], eq[1]);
            scalar.equalizers[c].low = d.pick(words);
            scalar.equalizers[c].band = d.pick(words);
            // Includes 0, which randomUnits() does not pass to set().
            scalar.distortions[c].set(d.pick(std::vector<int32_t>{0, 1, 50}), static_cast<int32_t>(d.range(0, 2)));
            in.tone[c] = d.pick(tones);
            in.noise[c] = d.pick(q15s);
            in.noiseShift[c] = d.pick(shifts);
            in.click[c] = d.pick(q15s);
        }
        // No state is carried over to the next step: each one tests a single tick from a fresh
        // combination of edge values.
        for (const LaneSet set : laneSets()) {
            PathState lanes = scalar;
            PathState reference = scalar;
            comparePaths(reference, lanes, in, step, set);
            if (HasFatalFailure())
                return;
        }
    }
}

// ---- Click --------------------------------------------------------------------------------

void randomClick(Draw& d, ClickVoice& k, const std::vector<int32_t>& values)
{
    // setup() runs before the fields are written, so the gains, amplitudes and filter states below
    // end up as table values and not as what the settings gave.
    k.setup(static_cast<int32_t>(d.range(0, 35)), static_cast<int32_t>(d.range(0, 50)));
    k.g0 = d.pick(values);
    k.g1 = d.pick(values);
    k.g2 = d.pick(values);
    k.toneAmp = d.pick(values);
    k.noiseAmp = d.pick(values);
    k.pulse = d.pick(values);
    k.toneSum = d.pick(values);
    k.previousExcitation = d.pick(values);
    k.output = d.pick(values);
}

// restEvery is the number of ticks between redraws: 300 over 100000 steps gives 334 starting
// states that run on, while 1 tests every tick from a new state.
void compareClicks(Draw& d, const std::vector<int32_t>& values, int64_t steps, int64_t restEvery, LaneSet set)
{
    std::array<ClickVoice, numChannels> scalar{};
    for (int64_t step = 0; step < steps; ++step) {
        if (step % restEvery == 0)
            for (ClickVoice& k : scalar)
                randomClick(d, k, values);
        Channels noise{};
        for (int32_t& n : noise)
            n = d.pick(values);
        // Copied before the scalar voices tick, so both sides start level. The lanes begin each
        // step from the scalar state again, so a difference is reported at the step that caused it
        // and does not build up.
        auto lanes = scalar;
        for (size_t c = 0; c < numChannels; ++c)
            scalar[c].tick(noise[c]);
        clickLanes(lanes, noise, set);
        for (size_t c = 0; c < numChannels; ++c)
            ASSERT_EQ(std::memcmp(&scalar[c], &lanes[c], sizeof(ClickVoice)), 0) << "step " << step << " channel " << c;
    }
}

TEST(OutputLanes, ClickTicksMatchTheScalarVoices)
{
    SKIP_WITHOUT_LANES();
    Draw d;
    std::vector<int32_t> anyQ15;
    for (int i = 0; i < 4096; ++i)
        anyQ15.push_back(d.q15());
    // The generator runs on from one set to the next, so the sets are tested on different draws.
    for (const LaneSet set : laneSets()) {
        compareClicks(d, anyQ15, 100000, 300, set); // the filter runs on from each random state
        compareClicks(d, {0, 1, -1, 32767, -32768, 16384, -16385}, 50000, 1, set);
    }
}

// A click with one thing left to sound beside clicks at rest still ticks.
TEST(OutputLanes, ClickWithOneExcitationAmongRestingOnesTicks)
{
    SKIP_WITHOUT_LANES();
    // Tries each of the five fields on each channel in turn, so a test for rest that overlooks a
    // field or a lane position shows up.
    for (const LaneSet set : laneSets())
        for (int32_t ClickVoice::*field : {&ClickVoice::toneAmp, &ClickVoice::noiseAmp, &ClickVoice::pulse,
                                           &ClickVoice::previousExcitation, &ClickVoice::output})
            for (size_t c = 0; c < numChannels; ++c) {
                std::array<ClickVoice, numChannels> scalar{};
                for (ClickVoice& k : scalar)
                    k.setup(4, 50); // N5: every filter gain non-zero
                scalar[c].toneSum = 20000;
                scalar[c].*field = 12345;
                auto lanes = scalar;
                // Every channel gets noise, those at rest too, so a silent noise input cannot be
                // what keeps a voice quiet.
                const Channels noise{-3000, 3000, -3000, 3000, -3000, 3000};
                // Just channel c ticks on the scalar side, so it is the one channel that can be
                // compared below.
                scalar[c].tick(noise[c]);
                clickLanes(lanes, noise, set);
                EXPECT_EQ(std::memcmp(&scalar[c], &lanes[c], sizeof(ClickVoice)), 0) << "channel " << c;
                // Equal states alone would also be met by a voice that went fully silent. The OR
                // is zero only when both fields are, so this asks for some sign of the tick.
                EXPECT_NE(lanes[c].output | lanes[c].previousExcitation, 0) << "channel " << c;
            }
}

// ---- Mixer --------------------------------------------------------------------------------

TEST(OutputLanes, MixMatchesTheScalarMixer)
{
    SKIP_WITHOUT_LANES();
    Draw d;
    const std::vector<int32_t> edgeWords{0, -1, 1, INT32_MAX, INT32_MIN};
    const std::vector<int32_t> edgeGains{0, 1, 32767};
    for (int64_t step = 0; step < 100000; ++step) {
        // Odd steps take edge values and even ones random values. With the bus choice going by
        // threes, each pairing of values and routing comes round every six steps.
        const bool edges = step % 2 == 1;
        Mixer mixer;
        std::array<int64_t, numChannels> v{};
        Channels bus{};
        // Valid buses run from 0 to numBuses - 1, so the draw goes one past either end. Two steps
        // in three send all channels to this one bus, the others route each channel by itself.
        const int32_t shared = static_cast<int32_t>(d.range(-1, numBuses)); // out of range too
        for (size_t c = 0; c < numChannels; ++c) {
            mixer.gainLeft[c] = edges ? d.pick(edgeGains) : static_cast<int32_t>(d.range(0, 32767));
            mixer.gainRight[c] = edges ? d.pick(edgeGains) : static_cast<int32_t>(d.range(0, 32767));
            v[c] = edges ? d.pick(edgeWords) : d.word();
            bus[c] = step % 3 == 0 ? static_cast<int32_t>(d.range(-1, numBuses)) : shared;
        }
        Frame expected{};
        mixer.mix(v, bus, expected);
        for (const LaneSet set : laneSets()) {
            Frame actual{};
            actual.fill(-5); // every output must be written
            mixLanes(mixer, v, bus, actual, set);
            ASSERT_EQ(actual, expected) << "step " << step;
        }
    }
}

TEST(OutputLanes, SmoothingMatchesTheScalarMixer)
{
    SKIP_WITHOUT_LANES();
    Draw d;
    // Distances around the step size and the ends of the gain range.
    const std::vector<int32_t> edgeGains{0, 1, 255, 256, 257, 511, 32511, 32512, 32766, 32767};
    for (int64_t step = 0; step < 50000; ++step) {
        const bool edges = step % 2 == 1;
        Mixer scalar(step % 5 == 0); // now and then the timed control mode's law
        for (size_t c = 0; c < numChannels; ++c) {
            // Gains and targets come from one table, so edge steps meet gaps such as 0 to 255, 256
            // or 257, and 32767 to 32511, in both directions.
            for (auto* gains : {&scalar.gainLeft, &scalar.gainRight, &scalar.targetLeft, &scalar.targetRight})
                (*gains)[c] = edges ? d.pick(edgeGains) : static_cast<int32_t>(d.range(0, 32767));
        }
        for (const LaneSet set : laneSets()) {
            // Smoothing writes to the mixer, so each lane set gets new copies of the drawn one.
            Mixer lanes = scalar;
            Mixer expected = scalar;
            expected.smooth();
            smoothLanes(lanes, set);
            ASSERT_EQ(lanes.gainLeft, expected.gainLeft) << "step " << step;
            ASSERT_EQ(lanes.gainRight, expected.gainRight) << "step " << step;
            ASSERT_EQ(lanes.targetLeft, expected.targetLeft) << "step " << step;
            ASSERT_EQ(lanes.targetRight, expected.targetRight) << "step " << step;
        }
    }
}

// ---- In the engine ------------------------------------------------------------------------

void loadKit(DrumEngine& engine, bool heavy)
{
    for (int32_t c = 0; c < numChannels; ++c) {
        const ChannelParams params = heavy ? bench::heavyChannel(c) : ChannelParams{};
        for (int32_t id = 0; id < numParams; ++id)
            engine.setParam(c, id, params[id]);
        // The heavy kit gives each channel an output of its own, while the plain one sends all of
        // them to output 0.
        engine.setOutput(c, heavy ? c : 0);
    }
    // These come after the loop, which writes every parameter of each channel and would overwrite
    // them.
    engine.setParam(3, param::dist_type, 1); // S&H and RING beside DRIVE
    engine.setParam(4, param::dist_type, 2);
    engine.setParam(5, param::click_type, 30);
    engine.flushPendingWaves();
}

// The taps the processor meters and every output stay the reference path's when an
// engine changes between its paths while it plays.
TEST(OutputLanes, SwitchingPathsWhilePlayingKeepsOutputsAndTaps)
{
    // There is no skip here: the reference path and the engine's own choice must agree on a
    // processor without AVX2 too.
    for (const bool heavy : {false, true}) {
        auto reference = makeEngine();
        auto switching = makeEngine();
        reference->useReferencePath(true);
        loadKit(*reference, heavy);
        loadKit(*switching, heavy);
        for (int64_t t = 0; t < 40000; ++t) {
            // Notes run from 60 on channel 0 to 110 on channel 5, and both engines are triggered
            // before the same tick.
            if (t % 1642 == 0)
                for (int32_t c = 0; c < numChannels; ++c) {
                    reference->trigger(c, 60 + 10 * c);
                    switching->trigger(c, 60 + 10 * c);
                }
            // 331 ticks on the reference path, then 666 off it. The period shares no factor with
            // the 1642 ticks between triggers, so hits fall on both sides: the second lands at
            // 1642 - 997 = 645, off the reference path, and the third at 3284 - 2 x 997... = 293
            // after three periods, on it.
            switching->useReferencePath(t % 997 < 331);
            ChannelTaps expectedTaps{}, taps{};
            const Frame expected = tickOnce(*reference, nullptr, &expectedTaps);
            ASSERT_EQ(tickOnce(*switching, nullptr, &taps), expected) << "tick " << t << (heavy ? " heavy" : "");
            ASSERT_EQ(taps, expectedTaps) << "tick " << t << (heavy ? " heavy" : "");
        }
    }
}

} // namespace
