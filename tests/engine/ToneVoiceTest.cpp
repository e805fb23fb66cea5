#include "ToneDriver.h"

#include "engine/ToneTables.h"
#include "engine/ToneVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace zarvo;
using zarvo::testing::ToneDriver;

namespace {

constexpr double engineRate = 38085.9375;

// A pure sine: d1 with PARTIALS 0 and BRIGHTNESS 0 strikes only its fundamental.
ToneSetup pureSine(int32_t pitch = 120)
{
    ToneSetup s;
    s.timbre = 0;
    s.timbreEnv = 0;
    s.decay = 50;
    s.pitch = pitch;
    return s;
}

// Frequency from the rising zero crossings of a stretch of output.
double frequency(const std::vector<int64_t>& out, size_t from, size_t to)
{
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (out[i - 1] < 0 && out[i] >= 0) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * engineRate / double(last - first);
}

std::vector<int64_t> hitAndRender(ToneDriver& driver, int32_t level, int32_t ticks, int32_t pitchOffset = 0)
{
    std::vector<int64_t> out{driver.tick(level, pitchOffset)};
    const auto rest = driver.render(ticks - 1);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

} // namespace

TEST(ToneVoice, AlgorithmForEveryWaveCode)
{
    const int32_t expected[40] = {11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                  12, 10, 10, 0,  2,  3,  1,  12, 8,  9,  9,  9,  8,  8,  9,  6,  4,  5,  7,  7};
    for (int32_t code = 0; code < 40; ++code)
        EXPECT_EQ(algorithmForWave(code), expected[code]) << code;
    EXPECT_EQ(algorithmForWave(-1), 12);
    EXPECT_EQ(algorithmForWave(40), 12);
}

TEST(ToneVoice, SilentUntilHitThenTheDefaultWaveSounds)
{
    ToneDriver driver;
    EXPECT_EQ(driver.voice.setup().waveCode, 7);
    for (int64_t v : driver.render(500))
        EXPECT_EQ(v, 0);
    const auto out = hitAndRender(driver, 32767, 4000);
    int64_t peak = 0;
    for (int64_t v : out)
        peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, int64_t{1} << 28);
    EXPECT_EQ(driver.voice.lastOutput, out.back());
}

// Step 120 is middle C and 138 the A above at 440 Hz; the pitch offset adds to the step.
TEST(ToneVoice, PitchOfTheFundamental)
{
    const std::pair<int32_t, double> cases[] = {{120, 261.5}, {138, 440.0}, {0, 8.18 * 1.0}};
    for (auto [pitch, hz] : cases) {
        ToneDriver driver(pureSine(pitch));
        const auto out = hitAndRender(driver, 32767, 38086);
        EXPECT_NEAR(frequency(out, 0, out.size()), hz, hz * 0.01) << pitch;
    }
    ToneDriver h1([] {
        ToneSetup s = pureSine(138);
        s.waveCode = 0; // H1: PARTIALS below 25 and no brightness leave its second partial out
        return s;
    }());
    const auto out = hitAndRender(h1, 32767, 20000);
    EXPECT_NEAR(frequency(out, 0, out.size()), 440.0, 4.4);

    ToneDriver shifted(pureSine(120));
    const auto octave = hitAndRender(shifted, 32767, 20000, 24); // +24 half semitones
    EXPECT_NEAR(frequency(octave, 0, octave.size()), 523.0, 5.2);
}

TEST(ToneVoice, PitchPlusOffsetIsClampedToTheTable)
{
    struct Case { int32_t pitch, offset, samePitch; };
    for (const Case& c : {Case{255, 7, 255}, Case{250, 7, 255}, Case{0, -10, 0}, Case{5, -120, 0}}) {
        ToneDriver a(pureSine(c.pitch)), b(pureSine(c.samePitch));
        EXPECT_EQ(hitAndRender(a, 30000, 3000, c.offset), hitAndRender(b, 30000, 3000)) << c.pitch << " " << c.offset;
    }
}

// The bend envelope multiplies the pitch by 1 + 1024 x depth x level, decaying back to 1.
TEST(ToneVoice, BendFollowsDepthAndTime)
{
    auto bent = [](int32_t pitch, int32_t bend, int32_t bendTime) {
        ToneSetup s = pureSine(pitch);
        s.bend = bend;
        s.bendTime = bendTime;
        ToneDriver driver(s);
        return hitAndRender(driver, 32767, 38086);
    };
    const auto flat = bent(120, 50, 50);
    EXPECT_NEAR(frequency(flat, 0, 4000), 261.5, 3.0);
    EXPECT_NEAR(frequency(flat, 30000, 38086), 261.5, 3.0);

    const auto down = bent(120, 0, 50);                     // four octaves down, slow return
    EXPECT_LT(frequency(down, 0, 8000), 261.5 / 6);
    const auto downFast = bent(120, 0, 0);                  // returns within a few ms
    EXPECT_NEAR(frequency(downFast, 19043, 38086), 261.5, 3.0);

    const ScaledValue top = toneTables().bend[100];
    const double factor = 1.0 + 1024.0 * top.mantissa / 32768.0 * std::ldexp(1.0, -top.exponent);
    const double expected = toneTables().pitchIncrement[0][0] * factor * engineRate / 65536.0;
    const auto up = bent(0, 100, 50);                       // nine octaves up from the lowest step
    EXPECT_NEAR(frequency(up, 0, 1000), expected, expected * 0.03);
    EXPECT_GT(frequency(up, 0, 1000), 200 * frequency(bent(0, 50, 50), 0, 38086));
}

TEST(ToneVoice, WaveEditSwitchesAfterTheCountdownOrAtTheNextHit)
{
    ToneVoice voice;
    voice.scheduleWave(0, 1016, true); // an edit between two ticks
    EXPECT_EQ(voice.plannedWave(), 0);
    for (int i = 0; i < 1015; ++i)
        voice.countDownWave();
    EXPECT_EQ(voice.setup().waveCode, 7);
    voice.countDownWave(); // the 1016th countdown step applies it
    EXPECT_EQ(voice.setup().waveCode, 0);
    EXPECT_EQ(voice.plannedWave(), 0);

    voice.scheduleWave(12, 1016, true);
    voice.countDownWave();
    voice.scheduleWave(15, 1016, true); // a second edit replaces the first and restarts the delay
    for (int i = 0; i < 1015; ++i)
        voice.countDownWave();
    EXPECT_EQ(voice.setup().waveCode, 0);
    voice.commitPendingWave(); // a hit takes it at once
    EXPECT_EQ(voice.setup().waveCode, 15);
    for (int i = 0; i < 2000; ++i)
        voice.countDownWave();
    EXPECT_EQ(voice.setup().waveCode, 15);
}

// setSetup with the wave in force changes nothing; with another wave it fades the
// current sound and switches five ticks later.
TEST(ToneVoice, ChoosingTheWaveInForceDoesNothing)
{
    ToneDriver a, b;
    hitAndRender(a, 32767, 300);
    hitAndRender(b, 32767, 300);
    b.voice.setSetup(b.setup, 0);
    EXPECT_EQ(a.render(3000), b.render(3000));

    ToneSetup other = b.setup;
    other.waveCode = 8;
    b.voice.setSetup(other, 0);
    EXPECT_EQ(b.voice.plannedWave(), 8);
    EXPECT_EQ(b.voice.setup().waveCode, 7);
    b.render(5);
    EXPECT_EQ(b.voice.setup().waveCode, 8);
    for (int64_t v : b.render(100))
        EXPECT_EQ(v, 0); // the new wave enters silent
}

TEST(ToneVoice, ChokeSilencesAFullLinearEnvelopeWithin256Steps)
{
    for (int32_t wave : {7, 0}) { // d1 steps its envelopes every fourth tick, H1 every second
        ToneSetup s;
        s.waveCode = wave;
        s.decayType = 1;
        s.decay = 50;
        ToneDriver choked(s), ringing(s);
        hitAndRender(choked, 32767, 64);
        hitAndRender(ringing, 32767, 64);
        choked.voice.choke();
        const int32_t ticksPerStep = wave == 7 ? 4 : 2;
        choked.render(256 * ticksPerStep);
        for (int64_t v : choked.render(200))
            EXPECT_EQ(v, 0) << wave;
        const auto still = ringing.render(256 * ticksPerStep + 200);
        EXPECT_GT(*std::max_element(still.begin(), still.end()), int64_t{1} << 27) << wave;
    }
}

// A new hit on a ringing voice continues its waveform: no step larger than the signal's
// own slope.
TEST(ToneVoice, RepeatedHitHasNoJump)
{
    for (const ToneSetup& s : {pureSine(), ToneSetup{}}) {
        for (int32_t level : {32767, 12000}) {
            ToneDriver driver(s);
            hitAndRender(driver, 32767, 2011);
            const int64_t before = driver.tick();
            const int64_t at = driver.tick(level);
            const auto after = driver.render(200);
            int64_t slope = std::abs(after[0] - at);
            for (size_t i = 1; i < after.size(); ++i)
                slope = std::max(slope, std::abs(after[i] - after[i - 1]));
            EXPECT_LE(std::abs(at - before), slope * 6 / 5 + (int64_t{1} << 20)) << level;
        }
    }
}

// A soft hit takes the soft decay (tone_dec_lo), a hard one the hard decay.
TEST(ToneVoice, VelocityBlendsTheDecay)
{
    ToneSetup s = pureSine();
    s.decay = 40;
    s.decayLow = 5;
    auto remaining = [&](int32_t level) {
        ToneDriver driver(s);
        const auto out = hitAndRender(driver, level, 20000);
        int64_t early = 0, late = 0;
        for (size_t i = 0; i < 1000; ++i)
            early = std::max(early, std::abs(out[i]));
        for (size_t i = 19000; i < out.size(); ++i)
            late = std::max(late, std::abs(out[i]));
        return double(late) / double(early);
    };
    EXPECT_GT(remaining(32767), 0.3);
    EXPECT_LT(remaining(8000), 0.01);
}

// A hit louder than the decaying bend envelope restarts it; a quieter one lets it decay on.
TEST(ToneVoice, OnlyALouderHitRestartsTheBend)
{
    auto afterSecondHit = [](int32_t secondLevel) {
        ToneSetup s = pureSine();
        s.bend = 75;
        s.bendTime = 40;
        ToneDriver driver(s);
        hitAndRender(driver, 32767, 8000);
        const auto out = secondLevel > 0 ? hitAndRender(driver, secondLevel, 1500) : driver.render(1500);
        return frequency(out, 0, out.size());
    };
    const double undisturbed = afterSecondHit(0);
    EXPECT_NEAR(afterSecondHit(3000), undisturbed, undisturbed * 0.01);
    EXPECT_GT(afterSecondHit(32767), 1.3 * undisturbed);
}
