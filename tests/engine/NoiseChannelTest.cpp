/*
 * Checks a noise channel's setters and control arithmetic directly, and its envelope and output by
 * ticking a test rig. The rig's first tick carries the hit level, and later ticks without one let
 * the sound run on, so settings that shape a hit are made before it. The envelope is read through
 * its high half, which in long tails has to be combined with the range shift to give the true
 * level. Decay times are expected at twice the table's length, because that length counts two-tick
 * steps.
 */
#include "ChannelRig.h"

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"
#include "engine/NoiseChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace zarvo;
using zarvo::test::ChannelRig;

namespace {

constexpr int32_t expDecay = 0, linDecay = 1, gateDecay = 2;

// The two zeros are the envelope mode, where 1 to 12 would repeat the peak, and the attack, so the
// decay can be timed almost from the hit itself.
ChannelRig adRig(int32_t decayType, int32_t decay, int32_t decLo = 0)
{
    ChannelRig rig;
    rig.envelope = {0, 0, decay, decayType, decLo};
    return rig;
}

// Ticks from the hit until the envelope's high half first satisfies `done`.
template <class Done>
int ticksUntil(ChannelRig& rig, int32_t hitLevel, Done done, int limit = 400000)
{
    // The hit is tick 0, so the result counts the ticks after it; -1 means the condition was not
    // met within the limit.
    rig.tick(hitLevel);
    for (int t = 1; t < limit; ++t) {
        rig.tick();
        if (done(rig))
            return t;
    }
    return -1;
}

} // namespace

TEST(NoiseChannel, NewChannelState)
{
    const NoiseChannel n;
    EXPECT_EQ(n.freqCoef, 16375);
    EXPECT_EQ(n.resGain, 32767);
    EXPECT_EQ(n.inputScale, 5600); // LP12 with no resonance: g1
    EXPECT_EQ(n.mixed.peakDecay, 32768);
    EXPECT_EQ(n.countdown, 0);
}

TEST(NoiseChannel, SetterConstantsAtTheirEnds)
{
    NoiseChannel n;
    // Each step is worth 655, but the top one is pinned to 32767 instead of 50 * 655 = 32750. Step
    // 49 gives 32095, and a request for 99 is clamped to 50.
    n.setFilterFreq(50);
    EXPECT_EQ(n.freqCoef, 32767);
    n.setFilterFreq(49);
    EXPECT_EQ(n.freqCoef, 49 * 655);
    n.setFilterFreq(99);
    EXPECT_EQ(n.filterFreq, 50);
    // The amount is bipolar: 50 means no envelope influence, and the two ends apply it in full
    // with opposite signs.
    n.setFilterEnvAmount(0);
    EXPECT_EQ(n.filterEnvAmount, -32767);
    n.setFilterEnvAmount(50);
    EXPECT_EQ(n.filterEnvAmount, 0);
    n.setFilterEnvAmount(100);
    EXPECT_EQ(n.filterEnvAmount, 32767);
    n.setResonance(20);
    EXPECT_EQ(n.resCoef, 32760 - 1638 * 20);
    EXPECT_EQ(n.resGain, 3584 + static_cast<int32_t>(std::nearbyint((32760.0 - 1638 * 20) * 58368 / 65536)));
    n.setFilterType(2);
    EXPECT_NEAR(n.inputScale, 21539, 1); // BP: g0 at full resonance
    n.setResonance(0);
    EXPECT_NEAR(n.inputScale, 13312, 1); // g1 with no resonance
}

TEST(NoiseChannel, CutoffControlStaysInsideTheFrequencyTable)
{
    struct Row { int32_t c, d; };
    // Each row is a scale and an offset for the cutoff. 32113 with 655 is the one pair whose sum,
    // 32768, lies above the Q15 maximum.
    const Row rows[] = {{32767, 0}, {32113, 655}, {31457, 0}, {32113, 0}};
    for (const Row& row : rows)
        for (int32_t freqCoef : {0, 655, 16375, 32767})
            for (int32_t env : {-32767, 0, 32767})
                for (int32_t level : {-32768, 0, 1, 32767})
                    for (int32_t shift : {0, 1, 16}) {
                        const int32_t l = NoiseChannel::cutoffControl(freqCoef, env, level, shift, row.c, row.d);
                        EXPECT_GE(l, 0);
                        EXPECT_LE(l, 32767);
                    }
    // LP24 fully opened: 32113 x 1.0 + 655 reaches the top without wrapping round.
    EXPECT_EQ(NoiseChannel::cutoffControl(32767, 32767, 32767, 0, 32113, 655), 32767);
    // A closed filter pulled further down by the envelope stays at the bottom.
    EXPECT_EQ(NoiseChannel::cutoffControl(0, -32767, 32767, 0, 32767, 0), 0);
}

TEST(NoiseChannel, DampingControlIsNonNegativeForEveryFrequencyAndResonance)
{
    const EngineTables& t = engineTables();
    // All 21 resonance steps meet all 512 table entries, since a single pair could leave the
    // range. ASSERT stops at the first bad pair instead of reporting thousands.
    for (int32_t res = 0; res <= 20; ++res) {
        NoiseChannel n;
        n.setResonance(res);
        for (size_t i = 0; i < 512; ++i) {
            const int32_t control = NoiseChannel::dampingControl(n.resGain, t.filterFreqMantissa[i],
                                                                 t.filterFreqExponent[i]);
            ASSERT_GE(control, 0) << "res " << res << " index " << i;
            ASSERT_LE(control, 32767);
        }
    }
}

TEST(NoiseChannel, ExtremeSettingsGiveStableFilters)
{
    for (int32_t type = 0; type <= 6; ++type)
        for (int32_t freq : {0, 50})
            for (int32_t res : {0, 20})
                for (int32_t env : {0, 100}) {
                    ChannelRig rig;
                    rig.noise.setFilterType(type);
                    rig.noise.setFilterFreq(freq);
                    rig.noise.setResonance(res);
                    rig.noise.setFilterEnvAmount(env);
                    rig.envelope = {0, 0, 10, expDecay, 0};
                    rig.tick(32767);
                    rig.run(20000);
                    // Once the envelope has died away, no filter keeps ringing at full scale.
                    int32_t peak = 0;
                    for (int i = 0; i < 2000; ++i) {
                        rig.tick();
                        peak = std::max(peak, std::abs(rig.noise.output));
                    }
                    // The limit is a sixteenth of full scale.
                    EXPECT_LT(peak, 2048) << "type " << type << " freq " << freq << " res " << res << " env " << env;
                }
}

TEST(NoiseChannel, LowpassTypesAreDullerThanHighpassTypes)
{
    // Sign changes stand in for brightness: over the same 4000 ticks, a sound with more high
    // frequencies crosses zero more often. An output of 0 counts as positive.
    auto signChanges = [](int32_t type) {
        ChannelRig rig;
        rig.noise.setFilterType(type);
        rig.noise.setFilterFreq(20);
        rig.envelope = {0, 0, 50, expDecay, 0};
        rig.tick(32767);
        int changes = 0;
        int32_t last = 0;
        for (int i = 0; i < 4000; ++i) {
            rig.tick();
            changes += (last < 0) != (rig.noise.output < 0);
            last = rig.noise.output;
        }
        return changes;
    };
    for (int32_t lowpass : {0, 1})
        for (int32_t highpass : {4, 5, 6})
            EXPECT_LT(2 * signChanges(lowpass), signChanges(highpass)) << lowpass << " vs " << highpass;
}

TEST(NoiseChannel, GateHoldsForTheDecayTimeThenFalls)
{
    const EngineTables& t = engineTables();
    for (int32_t decay : {0, 25, 50}) {
        ChannelRig rig = adRig(gateDecay, decay);
        // A mult of 4096 marks the end of the hold. The level cannot show that moment, as it has
        // not moved yet.
        const int held = ticksUntil(rig, 32767, [](const ChannelRig& r) { return r.noise.mult == 4096; });
        // The hold counts the decay length (in two-tick steps) in 32-tick units.
        EXPECT_NEAR(held, 2 * t.decayLength[static_cast<size_t>(decay)], 40) << "decay " << decay;
        EXPECT_EQ(rig.levelHigh(), 32767); // level untouched while holding
        rig.run(4000);
        EXPECT_LT(rig.levelHigh(), 16);
    }
}

TEST(NoiseChannel, LinearDecayReachesTheFloorInTheDecayTime)
{
    const EngineTables& t = engineTables();
    for (int32_t decay : {0, 10, 25, 50}) {
        ChannelRig rig = adRig(linDecay, decay);
        const int ticks = ticksUntil(rig, 32767, [](const ChannelRig& r) { return r.levelHigh() == 0; });
        const double expected = 2.0 * t.decayLength[static_cast<size_t>(decay)];
        // At a table length of 1000 the expected time is 2000 ticks, with 28 allowed either way.
        // The constant 8 matters for short decays, where one percent is almost nothing.
        EXPECT_NEAR(ticks, expected, expected * 0.01 + 8) << "decay " << decay;
    }
}

TEST(NoiseChannel, LowDecayTakesOverForSoftHits)
{
    const EngineTables& t = engineTables();
    // A low decay of n gives soft hits table step n - 1, as 40 gives 39, while 0 turns it off and
    // leaves the normal decay of 25.
    struct Case { int32_t decLo; int32_t hit; int32_t decayStepUsed; };
    const Case cases[] = {
        {0, 4000, 25},   // no low decay: every hit uses the decay
        {1, 4000, 0},    // soft hits use the shortest decay
        {1, 8192, 0},
        {40, 6000, 39},
    };
    for (const Case& c : cases) {
        ChannelRig rig = adRig(linDecay, 25, c.decLo);
        const int ticks = ticksUntil(rig, c.hit, [](const ChannelRig& r) { return r.levelHigh() == 0; });
        const double expected = 2.0 * t.decayLength[static_cast<size_t>(c.decayStepUsed)];
        EXPECT_NEAR(ticks, expected, expected * 0.02 + 8) << "dec_lo " << c.decLo << " hit " << c.hit;
    }
    // The loudest hits use the decay almost alone.
    ChannelRig loud = adRig(linDecay, 25, 1);
    const int ticks = ticksUntil(loud, 32767, [](const ChannelRig& r) { return r.levelHigh() == 0; });
    EXPECT_NEAR(ticks, 2.0 * t.decayLength[25], 2.0 * t.decayLength[25] * 0.03);
}

TEST(NoiseChannel, ChokeSilencesTheTail)
{
    // Two identical channels run side by side so that the silence can be put down to the choke:
    // the unchoked twin must still exceed 1000 in the same window.
    ChannelRig choked = adRig(expDecay, 50);
    ChannelRig ringing = adRig(expDecay, 50);
    choked.tick(32767);
    ringing.tick(32767);
    choked.run(3000);
    ringing.run(3000);
    choked.noise.choke();
    int32_t tail = 0;
    int32_t reference = 0;
    for (int i = 0; i < 3000; ++i) {
        choked.tick();
        ringing.tick();
        // The first 1000 ticks are left out to give the level and the filter state time to die
        // away.
        if (i >= 1000) {
            tail = std::max(tail, std::abs(choked.noise.output));
            reference = std::max(reference, std::abs(ringing.noise.output));
        }
    }
    EXPECT_LE(tail, 1); // what the fixed-point filter keeps in its rounding dead band
    EXPECT_EQ(choked.levelHigh(), 0);
    EXPECT_GT(reference, 1000);
    // No further peak of an LFO envelope follows a choke.
    ChannelRig lfo;
    lfo.envelope = {1, 20, 40, expDecay, 0};
    lfo.tick(32767);
    lfo.run(500);
    lfo.noise.choke();
    lfo.run(2000);
    for (int i = 0; i < 20000; ++i) {
        lfo.tick();
        ASSERT_EQ(lfo.levelHigh(), 0);
    }
}

TEST(NoiseChannel, RangeShiftKeepsQuietTailsContinuous)
{
    ChannelRig rig = adRig(expDecay, 40);
    rig.tick(32767);
    // A non-zero target means the attack is still running, and the checks below hold only for a
    // falling level.
    while (rig.noise.target != 0)
        rig.tick();
    double lastEffective = rig.levelHigh();
    int32_t lastShift = 0;
    int shiftsSeen = 0;
    for (int i = 0; i < 200000 && rig.noise.rangeShift < 6; ++i) {
        rig.tick();
        // A level of 8000 at shift 0 becomes about 16000 at shift 1, and both give 8000 here, so a
        // shift leaves no step in this value.
        const double effective = std::ldexp(rig.levelHigh(), -rig.noise.rangeShift);
        EXPECT_LE(effective, lastEffective + 1e-9); // a falling level never jumps up
        EXPECT_GE(effective, lastEffective * 0.99 - 1.0);
        if (rig.noise.rangeShift != lastShift) {
            EXPECT_EQ(rig.noise.rangeShift, lastShift + 1);
            EXPECT_GE(rig.levelHigh(), 2 * 8000); // the shift happens below half scale and doubles the level
            ++shiftsSeen;
        }
        lastShift = rig.noise.rangeShift;
        lastEffective = effective;
    }
    EXPECT_EQ(shiftsSeen, 6);
    // The next hit folds the shift back into the level.
    const int32_t before = rig.levelHigh();
    const int32_t shift = rig.noise.rangeShift;
    // For example, a level of 16000 at shift 6 folds back to 250. No tick runs in between, so the
    // level read next is the folded one.
    rig.noise.trigger(100, false);
    EXPECT_EQ(rig.noise.rangeShift, 0);
    EXPECT_NEAR(rig.levelHigh(), std::ldexp(before, -shift), 1.0);
}

TEST(NoiseChannel, TriggerRules)
{
    // A soft hit on a ringing channel lifts the level by a quarter of its own level.
    ChannelRig rig = adRig(expDecay, 50);
    rig.tick(30000);
    rig.run(200);
    const int32_t h = rig.levelHigh();
    ASSERT_GT(h, 20000);
    // The hit adds 8000 / 4 = 2000 to the current level. The assertion above makes sure that it
    // really is softer than what still rings.
    rig.noise.trigger(8000, false);
    EXPECT_EQ(rig.noise.target, h + 2000);

    // An echo during the attack of the previous hit is ignored.
    ChannelRig slow;
    slow.envelope = {0, 50, 25, expDecay, 0};
    slow.tick(20000);
    slow.run(10);
    ASSERT_NE(slow.noise.target, 0);
    const int32_t inc = slow.noise.inc;
    // The second argument marks an echo. The same level sent as a real hit afterwards is accepted,
    // so the flag decides here and not the strength.
    slow.noise.trigger(32767, true);
    EXPECT_EQ(slow.noise.target, 20000);
    EXPECT_EQ(slow.noise.inc, inc);
    slow.noise.trigger(32767, false);
    EXPECT_EQ(slow.noise.target, 32767);
}

TEST(NoiseChannel, LfoAndClapModesRepeatTheirPeaks)
{
    for (int32_t mode = 1; mode <= 12; ++mode)
        for (int32_t decayType : {expDecay, linDecay, gateDecay}) {
            ChannelRig rig;
            rig.envelope = {mode, 25, 25, decayType, 0};
            rig.tick(32767);
            int peaks = 0;
            int32_t previous = 0;
            bool rising = true;
            for (int i = 0; i < 40000; ++i) {
                rig.tick();
                // Undoing the range shift keeps its doubling of the level from looking like a new
                // rise. A cap of 15 is enough, because a level of at most 32767 shifted that far
                // is already 0.
                const int32_t h = rig.levelHigh() >> std::min(rig.noise.rangeShift, 15);
                if (rising && h < previous)
                    ++peaks;
                rising = h >= previous;
                previous = h;
            }
            EXPECT_GE(peaks, 3) << "mode " << mode << " decay type " << decayType;
        }
}

TEST(NoiseChannel, FrequencyChangeIsHeardWithin32Ticks)
{
    ChannelRig rig = adRig(expDecay, 50);
    rig.tick(32767);
    rig.run(100);
    const int32_t before = rig.noise.cutoffCoef;
    rig.noise.setFilterFreq(45);
    EXPECT_EQ(rig.noise.cutoffCoef, before); // setters leave the coefficients alone
    // The coefficients are refreshed at intervals, not on each tick; a run of 32 has to include a
    // refresh wherever the countdown stood when the setting changed.
    rig.run(32);
    EXPECT_NE(rig.noise.cutoffCoef, before);
}
