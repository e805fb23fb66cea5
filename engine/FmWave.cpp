/*
 * Renders one frequency-modulated voice in integer arithmetic, using one of two separate state
 * areas, chain or pairs, picked by the algorithm in the frame. configure turns the setup into the
 * cached ratios and depths that trigger, tick and stepFast read, so it has to run before them. A
 * hit sets the envelopes, stores their start levels and derives decay rates from them; tick then
 * produces one sample per call while stepFast lowers the envelopes. As a sound gets quiet,
 * renormalise doubles its stored levels and counts this in an exponent, which tick undoes at the
 * output.
 */
#include "engine/FmWave.h"

#include "engine/EngineTables.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"
#include "engine/WaveSteps.h"

#include <algorithm>
#include <cstddef>

namespace zarvo {
namespace {

constexpr int32_t chainSelector = 8;

struct ChainRow {
    // Ratios count 16384 as 1, so 24576 makes the setup's ratio 1.5 times as large. offset2 is
    // divided by 16 and added independently of that ratio: in the middle row 32767 >> 4 = 2047, so
    // operator 2 runs at 2047/1024, just under twice the fundamental, whatever the setup says.
    int32_t depth12, depth23, ratio1, ratio2, offset2;
};

// F1 (code 28), F5 (code 32), F6 and any other code.
constexpr std::array<ChainRow, 3> chainRows{{
    {0, 32767, 0, 16384, 0},
    {8192, 32767, 16384, 0, 32767},
    {8192, 32767, 24576, 16384, 0},
}};

const ChainRow& chainRow(int32_t waveCode) { return chainRows[waveCode == 28 ? 0 : waveCode == 32 ? 1 : 2]; }

int32_t ratioTimes(int32_t f, int32_t r) { return sat16(rnd(sat40(int64_t{f} * r * 4))); }

// Operator increments: the fundamental's times a Q10 ratio.
int32_t operatorIncrement(int32_t inc, int32_t ratio) { return sat16(rnd(sat40(int64_t{inc} * ratio * 64))); }

// The random depth of a pair hit: 0 on a freshly struck area.
int32_t pairDepth(int32_t randomDepth, int32_t exponent)
{
    // Each doubling since the last hit halves the distance to full depth: exponent 0 gives 0, 1
    // gives 16384, 2 gives 24576. Pairs that still ring loudly are struck evenly, faded ones with
    // the whole variation.
    const int32_t spread = exponent >= 16 ? 32767 : static_cast<int32_t>(wrapU16(32767 - (32767 >> exponent)));
    return wrap16(rnd(int64_t{randomDepth} * spread * 2));
}

} // namespace

void FmWave::configure(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    const int32_t f = toneTables().fmRatio[spectraIndex(s)];
    const int32_t amount = stepSquare(s.timbre), envAmount = stepSquare(s.timbreEnv);
    cached.decayMult = envelopeMultiplier(s.timbreDecay, true);

    const ChainRow& row = chainRow(s.waveCode);
    cached.ratio1 = ratioTimes(f, row.ratio1);
    cached.ratio2 = wrap16(ratioTimes(f, row.ratio2) + (row.offset2 >> 4));
    cached.amount12 = fmul(row.depth12, amount);
    cached.env12 = fmul(row.depth12, envAmount);
    cached.amount23 = fmul(amount, row.depth23);
    cached.env23 = fmul(envAmount, row.depth23);

    cached.amount = amount;
    cached.envAmount = envAmount;
    if (s.waveCode == 29) { // F2
        cached.modRatio = f;
        cached.step1 = 16527;
        cached.step2 = 16103;
        cached.randomDepth = 0;
    } else if (s.waveCode == 31) { // F4: SPREAD moves the carriers apart
        const int32_t spread = std::clamp(s.spectra, 0, 99);
        // 1024 is a ratio of 1: each modulator runs at its own carrier's frequency, and f is not
        // used.
        cached.modRatio = 1024;
        // In tickPairs a step of 16384 is a ratio of 1. Spread 0 gives 8384 and 32384, about 0.51
        // and 1.98; spread 99 gives 24224 and 704, about 1.48 and 0.04. The clamp keeps both
        // inside 16 bits, so wrap16 changes nothing.
        cached.step1 = wrap16(160 * spread + 8384);
        cached.step2 = wrap16(32384 - 320 * spread);
        cached.randomDepth = 8192;
    } else {
        cached.modRatio = f;
        cached.step1 = 23527;
        cached.step2 = 6103;
        cached.randomDepth = 8192;
    }
    cached.gainThird = sat16(rnd(int64_t{frame.gain} * 21844));
}

void FmWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane)
{
    if (frame.algorithm == chainSelector)
        triggerChain(frame, level);
    else
        triggerPairs(frame, level, random, lane);
}

void FmWave::triggerChain(ToneFrame& frame, int32_t level)
{
    Chain& c = chain;
    const int32_t depth = frame.punchDepth();
    c.fmEnv = withHigh(c.fmEnv, struckLevel(level, highHalf(c.fmEnv))); // no attack ramp
    frame.updateDecayBlend(level);
    const int32_t limit = fullLevelLimit(depth);
    strike(level, depth, int64_t{level >> 1} * 65536, c.envA, c.envB, c.exponent, c.phaseCarrier, limit);
    // Read back after strike has set the envelopes and before updateRates, which multiplies by
    // these levels.
    c.startA = highHalf(c.envA);
    c.startB = highHalf(c.envB);
    updateRates(frame);
}

void FmWave::triggerPairs(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane)
{
    Pairs& p = pairs;
    const int32_t e = p.exponent;
    const int32_t depth = pairDepth(cached.randomDepth, e);
    for (std::size_t i = 0; i < 2; ++i) { // both draws happen even at depth 0
        // With depth 8192 and a random value of 16384, o is 4096 and the gain 16384 + 2048 =
        // 18432. The third pair takes no draw and stays at 16384.
        const int32_t o = rnd(int64_t{depth} * random.next(lane) * 2);
        p.opGain[i] = 16384 + (o >> 1);
    }
    p.opGain[2] = 16384;

    p.fmEnv = withHigh(p.fmEnv, struckLevel(level, highHalf(p.fmEnv)));
    frame.updateDecayBlend(level);
    const int32_t punch = frame.punchDepth();
    for (std::size_t i = 0; i < 3; ++i) {
        const int32_t limit = strikeLimit(int64_t{punch} * 131072 + int64_t{p.opGain[i]} * 65536);
        int32_t strikeExponent = e; // every pair sees the old exponent
        strike(level, punch, int64_t{p.opGain[i]} * (level >> 1) * 2, p.opPunch[i], p.opBody[i], strikeExponent,
               p.carPhase[i], limit);
        p.opPunchStart[i] = highHalf(p.opPunch[i]);
        p.opBodyStart[i] = highHalf(p.opBody[i]);
    }
    // The strikes changed only their own copies, so the shared exponent is cleared here; the old
    // value would make tick scale the new levels down.
    p.exponent = 0;
    updateRates(frame);
}

int64_t FmWave::tick(const ToneFrame& frame)
{
    return frame.algorithm == chainSelector ? tickChain(frame) : tickPairs(frame);
}

int64_t FmWave::tickChain(const ToneFrame& frame)
{
    Chain& c = chain;
    const int32_t inc = frame.increment[0];
    const int64_t e = highHalf(c.fmEnv);

    const int64_t s1 = sineAt(c.phaseOp1);
    c.phaseOp1 = static_cast<uint16_t>(c.phaseOp1 + operatorIncrement(inc, cached.ratio1));

    // Modulation is added to operator 2's phase step, not to its phase. The fixed depth amount12
    // is joined by env12 scaled with the modulation envelope, so the fixed part remains once the
    // envelope has died away.
    int64_t acc = sat40(sat40(int64_t{inc} * cached.ratio2 * 64) + cached.amount12 * s1 * 2);
    acc = sat40(acc + s1 * fmul(cached.env12, static_cast<int32_t>(e)) * 2);
    const int64_t s2 = sineAt(c.phaseOp2);
    c.phaseOp2 = static_cast<uint16_t>(c.phaseOp2 + rnd(acc));

    // The modulation is smoothed and differentiated before it bends the carrier.
    const int64_t m = sat40(s2 * (fmul(cached.env23, static_cast<int32_t>(e)) + cached.amount23) * 2);
    // One-pole smoothing: 64484/65536, about 0.984, of the old state plus 1/32 of the input.
    const int32_t y = rnd(sat40(int64_t{c.modState} * 64484 + (m >> 5)));
    // The carrier's phase sums up these differences, so its deviation follows the smoothed signal
    // itself and a constant modulation causes no lasting pitch shift. A rise of 10 adds about 317
    // phase units. modState still has to hold the previous value here.
    const int64_t d = sat40(32 * sat40(int64_t{y - c.modState} * 65010));
    c.modState = y;

    const int64_t carrier = sineInterpolated(c.phaseCarrier);
    c.phaseCarrier = static_cast<uint16_t>(c.phaseCarrier + rnd(sat40(d + int64_t{inc} * 65536)));
    const int64_t out = shiftAcc(4 * highHalf(c.envA) * carrier + 2 * highHalf(c.envB) * carrier, c.exponent);
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 2 * wmulQ15(out >> 2, frame.gain);
}

int64_t FmWave::tickPairs(const ToneFrame& frame)
{
    Pairs& p = pairs;
    // One modulation depth serves all three pairs: the fixed amount plus the envelope's share,
    // clamped to Q15.
    const int64_t u = rnd(sat40(2 * (int64_t{highHalf(p.fmEnv)} * cached.envAmount + int64_t{cached.amount} * 32768)));
    std::array<int32_t, 3> w{};
    w[0] = frame.increment[0];
    // Each step builds on the previous carrier. For F2 an increment of 1000 gives 1009, then 992,
    // so the outer carriers lie slightly above and below the first.
    w[1] = sat16(rnd(sat40(int64_t{w[0]} * cached.step1 * 4)));
    w[2] = sat16(rnd(sat40(int64_t{w[1]} * cached.step2 * 4)));

    int64_t acc = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const uint16_t b = p.modPhase[i];
        p.modPhase[i] = static_cast<uint16_t>(b + sat16(rnd(sat40(int64_t{cached.modRatio} * 64 * w[i]))));
        const uint16_t g = p.carPhase[i];
        p.carPhase[i] = static_cast<uint16_t>(g + rnd(sat40(2 * (int64_t{w[i]} * 32768 + u * sineAt(b)))));
        const int64_t h = sineInterpolated(g);
        const int64_t body = 2 * h * highHalf(p.opBody[i]);
        if (i == 0) {
            acc = std::max(4 * h * highHalf(p.opPunch[0]) + body, accMin);
        } else {
            // Added twice, the punch weighs 4 against the body's 2, as in the first pair.
            const int64_t punch = h * highHalf(p.opPunch[i]);
            acc = sat40(acc + 2 * punch);
            acc = sat40(acc + 2 * punch);
            acc = sat40(acc + body);
        }
    }
    acc = shiftAcc(acc, p.exponent);
    // wmul clamps the high half to 16 bits. Three full pairs can sum to about 18 * 2^30, which
    // fits only after the shift by 4; the factor 16 restores the scale.
    return sat40(16 * wmul(acc >> 4, cached.gainThird));
}

// Overwrites the rates of the area in force, including kill rates left by a choke. A body rate and
// a multiplier are both prepared, because stepFast passes both on with the decay type.
void FmWave::updateRates(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    const uint32_t hardRate = hardDecayRate(s) / 2;
    const uint32_t softRate = static_cast<uint32_t>(frame.softDecayRate()) / 2;
    const uint32_t punchRate = punchDecayRate(s) >> 1;
    const int32_t mult = reciprocalCurveAt(rnd(blendedIndex(frame, hardDecayIndex(s), frame.softDecayIndex())));
    if (frame.algorithm == chainSelector) {
        // Proportional to the start level, so a harder hit gets a larger punch rate.
        chain.rateA = pack(wmul(punchRate, chain.startA));
        chain.rateB = blendedRate(frame, hardRate, softRate, chain.startB);
        chain.multB = mult;
    } else {
        for (std::size_t i = 0; i < 3; ++i) {
            pairs.opPunchRate[i] = pack(wmul(punchRate, pairs.opPunchStart[i]));
            pairs.opBodyRate[i] = blendedRate(frame, hardRate, softRate, pairs.opBodyStart[i]);
        }
        pairs.opBodyMult = mult;
    }
}

void FmWave::stepFast(const ToneFrame& frame)
{
    const int32_t decayType = frame.setup.decayType;
    if (frame.algorithm == chainSelector) {
        chain.envA = linearDecayStep(chain.envA, chain.rateA);
        chain.fmEnv = exponentialDecayStep(chain.fmEnv, cached.decayMult);
        chain.envB = decayed(chain.envB, decayType, chain.rateB, chain.multB);
        return;
    }
    for (std::size_t i = 0; i < 3; ++i)
        pairs.opPunch[i] = linearDecayStep(pairs.opPunch[i], pairs.opPunchRate[i]);
    pairs.fmEnv = exponentialDecayStep(pairs.fmEnv, cached.decayMult);
    for (std::size_t i = 0; i < 3; ++i)
        pairs.opBody[i] = decayed(pairs.opBody[i], decayType, pairs.opBodyRate[i], pairs.opBodyMult);
}

void FmWave::stepMid(const ToneFrame&) {}
void FmWave::stepSlow(const ToneFrame&) {}

void FmWave::renormalise(const ToneFrame& frame)
{
    if (frame.setup.decayType == 1)
        return;
    if (frame.algorithm == chainSelector) {
        Chain& c = chain;
        // The levels share one exponent, so a single level above the limit holds back the doubling
        // of all.
        if (c.exponent >= 16 || c.envA > doublingLimit || c.envB > doublingLimit)
            return;
        // The punch rate is an amount per step and must double with the level; a multiplier acts
        // in proportion and stays. fmEnv is left alone because tick does not apply the exponent to
        // it.
        c.rateA = dbl(c.rateA);
        c.envA = dblHigh(c.envA);
        c.envB = dblHigh(c.envB);
        ++c.exponent;
        return;
    }
    Pairs& p = pairs;
    const auto tooLoud = [](int32_t w) { return w > doublingLimit; };
    if (p.exponent >= 16 || std::any_of(p.opPunch.begin(), p.opPunch.end(), tooLoud) ||
        std::any_of(p.opBody.begin(), p.opBody.end(), tooLoud))
        return;
    for (std::size_t i = 0; i < 3; ++i) {
        p.opPunchRate[i] = dbl(p.opPunchRate[i]);
        p.opPunch[i] = dblHigh(p.opPunch[i]);
        p.opBody[i] = dblHigh(p.opBody[i]);
    }
    // Level 1000 at exponent 3 becomes 2000 at exponent 4: the same output, with finer steps in
    // the high half that tick reads.
    ++p.exponent;
}

// FM waves restart their oscillators from phase 0 after a wave change.
void FmWave::clearAmplitude(const ToneFrame& frame)
{
    if (frame.algorithm == chainSelector) {
        chain.envA = chain.envB = chain.fmEnv = 0;
        chain.phaseOp1 = chain.phaseOp2 = chain.phaseCarrier = 0;
        return;
    }
    pairs.opPunch.fill(0);
    pairs.opBody.fill(0);
    pairs.fmEnv = 0;
    pairs.modPhase.fill(0);
    pairs.carPhase.fill(0);
}

void FmWave::fadeOut(const ToneFrame& frame)
{
    if (frame.algorithm == chainSelector)
        chokeChain();
    else
        chokePairs();
}

// Without a frame the selector in force is unknown here, so both areas are choked.
void FmWave::choke()
{
    chokeChain();
    chokePairs();
}

void FmWave::chokeChain()
{
    // Only the rates change, so the levels fall in the following stepFast calls; the modulation
    // envelope keeps its own decay.
    chain.rateA = chain.rateB = killRate;
    chain.multB = killMultiplier;
}

void FmWave::chokePairs()
{
    pairs.opPunchRate.fill(killRate);
    pairs.opBodyRate.fill(killRate);
    pairs.opBodyMult = killMultiplier;
}

} // namespace zarvo
