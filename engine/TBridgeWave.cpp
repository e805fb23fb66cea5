#include "engine/TBridgeWave.h"

#include "engine/EngineTables.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"
#include "engine/WaveSteps.h"

#include <algorithm>
#include <cstddef>

namespace zarvo {
namespace {

// The increment of an oscillator during its sweep: up to three times the resting one.
int32_t sweptIncrement(int32_t sweep, int32_t inc)
{
    return sat16(rnd(sat40((int64_t{wrapU16(sweep)} * 4 + 65536) * inc)));
}

// One period of an increment in ticks (65535 for a standing oscillator).
int32_t periodOf(int32_t inc)
{
    const uint32_t i = wrapU16(inc);
    return i == 0 ? 65535 : static_cast<int32_t>(65535u / i);
}

// A held body envelope decays only once its hold count has run out.
void holdOrDecay(int32_t& holdCount, int32_t& word, int32_t decayType, int32_t rate, int32_t multiplier)
{
    if (wrapU16(holdCount) != 0)
        holdCount = static_cast<int32_t>(wrapU16(holdCount) - 1);
    else
        word = decayed(word, decayType, rate, multiplier);
}

} // namespace

void TBridgeWave::configure(const ToneFrame& frame)
{
    const auto i = static_cast<std::size_t>(std::clamp(frame.setup.timbreDecay, 0, 50));
    cached.scaleUp4 = scaledPow4(toneTables().decayScaleUp[i]);
    cached.scaleDown4 = scaledPow4(toneTables().decayScaleDown[i]);
}

void TBridgeWave::trigger(ToneFrame& frame, int32_t level, ToneRandom&, int32_t)
{
    // OSC MIX sets the balance; MIX VELOCITY moves it toward oscillator 2 for harder hits.
    const int64_t mix = stepLevel(frame.setup.timbre), velocityMix = stepLevel(frame.setup.timbreEnv);
    const int32_t f = rnd(sat40(2 * (mix * 32768 + level * velocityMix)));
    const auto x = static_cast<std::size_t>(std::clamp(sat16(rnd(int64_t{f} * 100)), 0, 50));
    level1 = toneTables().mixLevelA[x];
    level2 = toneTables().mixLevelB[x];

    holdCount1 = hold1;
    holdCount2 = hold2;
    sweep1 = sweep2 = 32767;
    frame.updateDecayBlend(level);
    const int32_t depth = frame.punchDepth();

    const int32_t limit = strikeLimit(int64_t{depth} * 131068 + int64_t{level1} * 65534);
    int32_t strikeExponent = exponent; // oscillator 2 below still reads the old exponent
    strike(level, depth, int64_t{level1} * (level >> 1) * 2, wordA, wordB, strikeExponent, phase1, limit);

    const int32_t target = rnd(int64_t{level >> 1} * level2 * 2);
    const int32_t amplitude = retune(target, levelAt(wordC, exponent), phase2, 32767, false);
    wordC = withHigh(wordC, amplitude);

    startA = highHalf(wordA);
    startB = highHalf(wordB);
    exponent = 0;
    startC = wrap16(amplitude);
    updateRates(frame);
}

int64_t TBridgeWave::tick(const ToneFrame& frame)
{
    const int32_t s1 = sweep1, s2 = sweep2;
    sweep1 = sat16((int64_t{sweepMult1} * s1 * 2) >> 16);
    sweep2 = sat16((int64_t{sweepMult2} * s2 * 2) >> 16);
    const int32_t i1 = sweptIncrement(s1, frame.increment[0]);
    const int32_t i2 = sweptIncrement(s2, frame.increment[1]);
    const int64_t o1 = sineInterpolated(phase1);
    phase1 = static_cast<uint16_t>(phase1 + i1);
    const int64_t o2 = sineInterpolated(phase2);
    phase2 = static_cast<uint16_t>(phase2 + i2);
    int64_t acc = 4 * highHalf(wordA) * o1 + 2 * highHalf(wordB) * o1 + 2 * highHalf(wordC) * o2;
    acc = shiftAcc(acc, exponent);
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 4 * wmulQ15(acc >> 3, frame.gain);
}

bool TBridgeWave::restsSilently(const ToneFrame&) const
{
    return (highHalf(wordA) | highHalf(wordB) | highHalf(wordC)) == 0;
}

// The sweeps sit at their fixed points at rest, so the swept increments hold.
void TBridgeWave::advancePhases(const ToneFrame& frame, int64_t ticks)
{
    phase1 = advancedPhase(phase1, sweptIncrement(sweep1, frame.increment[0]), ticks);
    phase2 = advancedPhase(phase2, sweptIncrement(sweep2, frame.increment[1]), ticks);
}

void TBridgeWave::updateRates(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    const uint32_t hardRate = hardDecayRate(s);
    const uint32_t softRate = static_cast<uint32_t>(frame.softDecayRate());
    const int32_t hardIndex = hardDecayIndex(s), softIndex = frame.softDecayIndex();

    rateA = pack(wmul(punchDecayRate(s) >> 1, startA));
    rateB = blendedRate(frame, hardRate >> 1, softRate, startB); // the soft rate enters unhalved
    multB = reciprocalCurveAt(rnd(blendedIndex(frame, hardIndex, softIndex)));

    // OSC 2 DECAY scales oscillator 2's decay by h^4 of tone_timb_dec.
    const int32_t hardIndex2 = scaledApply(cached.scaleUp4, hardIndex);
    const int32_t softIndex2 = scaledApply(cached.scaleUp4, softIndex);
    const int32_t hardRate2 = scaledApply(cached.scaleDown4, hardRate >> 10);
    const int32_t softRate2 = scaledApply(cached.scaleDown4, softRate >> 9);
    rateC = blendedRate(frame, rateWord(hardRate2), rateWord(softRate2), startC);
    multC = reciprocalCurveAt(rnd(blendedIndex(frame, std::max(hardIndex2, 8), std::max(softIndex2, 8))));
}

void TBridgeWave::stepFast(const ToneFrame& frame)
{
    const int32_t decayType = frame.setup.decayType;
    wordA = linearDecayStep(wordA, rateA);
    holdOrDecay(holdCount1, wordB, decayType, rateB, multB);
    holdOrDecay(holdCount2, wordC, decayType, rateC, multC);
}

void TBridgeWave::stepMid(const ToneFrame&) {}

// Holds and sweeps follow the periods of the increments in force.
void TBridgeWave::stepSlow(const ToneFrame& frame)
{
    hold1 = periodOf(frame.increment[0]);
    sweepMult1 = decayCoefficient(hold1 >> 1);
    hold2 = periodOf(frame.increment[1]);
    sweepMult2 = decayCoefficient(hold2 >> 1);
}

void TBridgeWave::renormalise(const ToneFrame&)
{
    if (exponent >= 16 || wordA > doublingLimit || wordB > doublingLimit || wordC > doublingLimit)
        return;
    rateA = dbl(rateA);
    rateB = dbl(rateB);
    rateC = dbl(rateC);
    wordA = dblHigh(wordA);
    wordB = dblHigh(wordB);
    wordC = dblHigh(wordC);
    ++exponent;
}

void TBridgeWave::clearAmplitude(const ToneFrame&) { wordA = wordB = wordC = 0; }

void TBridgeWave::fadeOut(const ToneFrame&) { choke(); }

void TBridgeWave::choke()
{
    rateA = rateB = rateC = killRate;
    multB = multC = killMultiplier;
}

} // namespace zarvo
