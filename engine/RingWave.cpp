/*
 * Renders ten sine partials in block floating point: the envelope words and low-pass states share
 * one exponent, which tick takes back out of the output. configure caches the values the filter
 * and modulator read, so it has to run before them. trigger converts what still sounds to exponent
 * 0, adds the hit and recomputes the rates. stepMid then decays the envelopes, and renormalise
 * doubles them as they shrink to keep precision.
 */
#include "engine/RingWave.h"

#include "engine/EngineTables.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"
#include "engine/WaveSteps.h"

#include <algorithm>
#include <cstddef>

namespace zarvo {
namespace {

// Added to the high half of filterEnv on each attack step: from 0, a target of 32767 is reached on
// the tenth step, as 9 x 3441 = 30969 falls short.
constexpr int32_t filterAttackStep = 3441;

// The random strike depth of a hit: 0 on a freshly struck area, nearly full once the
// block exponent has grown.
int32_t randomDepth(int32_t exponent) { return exponent >= 16 ? 32767 : wrap16(32767 - (32767 >> exponent)); }

} // namespace

void RingWave::configure(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    cached.filterMult = envelopeMultiplier(s.timbreDecay, false);
    cached.base = std::min(stepSquare(s.timbre) + toneTables().pitchCoefficient[pitchIndex(s)], 32767);
    cached.amount = stepSquare(s.timbreEnv);
    cached.modRatio = toneTables().ringRatio[spectraIndex(s)];
}

void RingWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane)
{
    const int32_t e = exponent;
    // Exponent 0 gives depth 0, so x is 0 and each gain is 16384 x 131068 = 32767 x 65536, full
    // scale; exponent 1 gives depth 16384.
    const int32_t depth = randomDepth(e);
    strikeGain[0] = 32767;
    for (std::size_t i = 1; i < partials; ++i) {
        const int32_t d = i == 1 ? depth >> 1 : depth;
        const int32_t x = rnd(int64_t{random.next(lane)} * d * 2);
        strikeGain[i] = rnd(int64_t{wrap16((x >> 1) + 16384)} * 131068);
    }

    frame.updateDecayBlend(level);
    // filterEnv is not reset, so the new attack starts from wherever the envelope stands.
    filterTarget = struckLevel(level, highHalf(filterEnv));
    filterDecaying = false;

    const int32_t punch = frame.punchDepth();
    const int32_t limit = strikeLimit(int64_t{punch} * 131068 + int64_t{32767} * 65534);
    // A copy, because the other partials and the low-pass states are still scaled by e until they
    // are converted below.
    int32_t strikeExponent = e;
    strike(level, punch, int64_t{32767} * (level >> 1) * 2, punchWord, partialWord[0], strikeExponent, phase[0], limit);
    punchStart = highHalf(punchWord);
    partialStart[0] = highHalf(partialWord[0]);

    for (std::size_t i = 1; i < partials; ++i) {
        const int32_t target = rnd(int64_t{strikeGain[i]} * (level >> 1) * 2);
        const int32_t amplitude = retune(target, levelAt(partialWord[i], e), phase[i], 32767, true);
        partialWord[i] = withHigh(partialWord[i], amplitude);
        partialStart[i] = amplitude;
    }

    for (int32_t& y : lp)
        y = stateAt(y, e);
    exponent = 0;
    // Has to come last: the rates are derived from the start levels stored above.
    updateRates(frame);
}

int64_t RingWave::tick(const ToneFrame& frame)
{
    const int64_t punch = highHalf(punchWord);
    int64_t acc = 0;
    for (std::size_t k = 0; k < partials; ++k) {
        const int64_t s = sineAt(phase[k]);
        phase[k] = static_cast<uint16_t>(phase[k] + frame.increment[k]);
        if (k < 2)
            acc = sat40(acc + 4 * punch * s); // the punch carries partials 0 and 1
        acc = sat40(acc + 2 * int64_t{highHalf(partialWord[k])} * s);
    }
    const int64_t m = sineAt(modPhase);
    // With increment 1000 and ratio 4096 the step is 1000 x 4096 x 32 / 65536 = 2000, twice the
    // fundamental.
    modPhase = static_cast<uint16_t>(modPhase + sat16(rnd(sat40(int64_t{frame.increment[0]} * cached.modRatio * 32))));
    // With every level and sine at 32767 the sum is 28 x 32767 squared; the shift by 4 brings q to
    // 28670, within 16 bits.
    const int64_t q = rnd(acc >> 4);
    const int32_t y = rnd(sat40(2 * sat40((2 * m + 32768) * q)));
    // The filter runs at the block scale and the exponent is applied after it, which is why lp has
    // to be rescaled together with the envelopes.
    const int64_t v = shiftAcc(lowpass4(lp, y, lpA, lpC), exponent);
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 2 * wmulQ15(v, frame.gain);
}

bool RingWave::restsSilently(const ToneFrame&) const
{
    // tick reads only the high halves, so a remainder in the low halves still counts as silence.
    int32_t highs = highHalf(punchWord);
    for (const int32_t word : partialWord)
        highs |= highHalf(word);
    return highs == 0;
}

void RingWave::advancePhases(const ToneFrame& frame, int64_t ticks)
{
    for (std::size_t k = 0; k < partials; ++k)
        phase[k] = advancedPhase(phase[k], frame.increment[k], ticks);
    // Must stay the same step as in tick, or the modulator would resume at a different phase after
    // a rest.
    modPhase = advancedPhase(modPhase, sat16(rnd(sat40(int64_t{frame.increment[0]} * cached.modRatio * 32))), ticks);
}

void RingWave::updateRates(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    const uint32_t hardRate = hardDecayRate(s);
    const uint32_t softRate = static_cast<uint32_t>(frame.softDecayRate());
    // Not halved: these envelopes step every fourth tick.
    punchRate = pack(wmul(punchDecayRate(s), punchStart));
    for (std::size_t k = 0; k < partials; ++k)
        partialRate[k] = blendedRate(frame, hardRate, softRate, partialStart[k]);
    partialMult = reciprocalCurveAt(rnd17(blendedIndex(frame, hardDecayIndex(s), frame.softDecayIndex())));
}

void RingWave::stepFast(const ToneFrame&) {}

void RingWave::stepMid(const ToneFrame& frame)
{
    punchWord = linearDecayStep(punchWord, punchRate);

    if (filterDecaying) {
        filterEnv = exponentialDecayStep(filterEnv, cached.filterMult);
    } else {
        // Compared unsigned, so a sum past 32767, such as 30000 + 3441, still counts as above the
        // target.
        const uint32_t raised = wrapU16(highHalf(filterEnv) + filterAttackStep);
        if (raised >= wrapU16(filterTarget)) {
            filterEnv = withHigh(filterEnv, filterTarget);
            filterDecaying = true;
        } else {
            filterEnv = withHigh(filterEnv, static_cast<int32_t>(raised));
        }
    }
    // The cutoff is base + env x amount / 32768: base 4096, env 16384 and amount 8192 give 8192.
    const int32_t f = rnd(sat40(2 * (int64_t{highHalf(filterEnv)} * cached.amount + int64_t{cached.base} * 32768)));
    lpC = f;
    lpA = 32767 - f;

    const int32_t decayType = frame.setup.decayType;
    for (std::size_t k = 0; k < partials; ++k)
        partialWord[k] = decayed(partialWord[k], decayType, partialRate[k], partialMult);
}

void RingWave::stepSlow(const ToneFrame&) {}

void RingWave::renormalise(const ToneFrame&)
{
    // One exponent serves all, so a single level too large to double holds back the rest.
    if (exponent >= 16 || lp[0] > 16383 || punchWord > doublingLimit)
        return;
    if (std::any_of(partialWord.begin(), partialWord.end(), [](int32_t w) { return w > doublingLimit; }))
        return;
    // Linear rates double with their words; partialMult is a ratio and filterEnv sets the cutoff,
    // so neither is scaled.
    punchRate = dbl(punchRate);
    punchWord = dblHigh(punchWord);
    for (std::size_t k = 0; k < partials; ++k) {
        partialRate[k] = dbl(partialRate[k]);
        partialWord[k] = dblHigh(partialWord[k]);
    }
    for (int32_t& y : lp)
        y = doubled(y);
    ++exponent;
}

void RingWave::clearAmplitude(const ToneFrame&)
{
    punchWord = 0;
    partialWord.fill(0);
    filterEnv = 0;
}

void RingWave::fadeOut(const ToneFrame&) { choke(); }

void RingWave::choke()
{
    // Only the rates change, so the sound dies away over the next stepMid calls; linear and
    // exponential rates are both replaced to cover either decay type.
    punchRate = killRate;
    partialRate.fill(killRate);
    partialMult = killMultiplier;
}

} // namespace zarvo
