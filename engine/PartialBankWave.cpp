#include "engine/PartialBankWave.h"

#include "engine/EngineTables.h"
#include "engine/PartialRecords.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"

#include <algorithm>

namespace zarvo {
namespace {

constexpr int32_t killRate = 0x00800000;
constexpr int32_t killMultiplier = 1024;
constexpr int32_t minimumIndex = 205;
constexpr uint32_t maximumRate = 9021634;

bool isHarmonic(const ToneFrame& frame) { return frame.algorithm == 11; }

// H1 runs two partials, the other waves sixteen.
size_t partialsOf(const ToneFrame& frame) { return isHarmonic(frame) ? 2 : 16; }

// PARTIALS as a number of overtones that keep their full amplitude and decay.
int32_t fullOvertones(const PartialRecord& record, int32_t timbre)
{
    // nearbyint(655.36 x timbre) in integers: 16384 t / 25 never falls on a tie.
    const int64_t u = timbre < 50 ? (int64_t{16384} * timbre + 12) / 25 : 32767;
    return sat16(rnd(int64_t{record.count - 1} * u * 2));
}

// Random strike factors: each draw scales an overtone by 0.5..1.0 around full, deeper
// the more the previous hit has decayed (depth from the block exponent).
struct StrikeVariation {
    ToneRandom& random;
    int32_t lane;
    int32_t depth;

    int32_t next(size_t overtone)
    {
        const int32_t r = random.next(lane);
        const int32_t d = overtone == 1 ? depth >> 1 : depth;
        const int32_t x = rnd(int64_t{r} * d * 2);
        return wrap16((x >> 1) + 16384);
    }
};

} // namespace

void PartialBankWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane)
{
    const ToneSetup& s = frame.setup;
    const PartialRecord& record = partialRecordFor(s.waveCode);
    const auto count = static_cast<size_t>(record.count);
    const int32_t depth = isHarmonic(frame) ? 0 : wrap16(exponent >= 16 ? 32767 : 32767 - (32767 >> exponent));
    StrikeVariation variation{random, lane, depth};

    std::array<int32_t, 16> gains{};
    gains[0] = record.amplitude[0];
    size_t o = 1;
    const auto full = static_cast<size_t>(fullOvertones(record, s.timbre));
    for (; o <= full && o < count; ++o)
        gains[o] = rnd(sat40(4 * int64_t{variation.next(o)} * record.amplitude[o]));

    // BRIGHTNESS rolls the other overtones off, further for softer hits.
    const ToneTables& tables = toneTables();
    const int32_t brightness = rnd(int64_t{level} * stepLevel(s.timbreEnv) * 2);
    ScaledValue rollOff = scaledOne;
    if (brightness >= 8192) {
        const int32_t k = sat16(rnd(int64_t{sat16(rnd(int64_t{brightness - 8192} * 87384))} * 254));
        const ScaledValue step = tables.partialGain[static_cast<size_t>(std::clamp(k, 0, 127))];
        for (; o < count; ++o) {
            const int32_t factor = variation.next(o);
            rollOff = scaledMul(rollOff, step);
            gains[o] = rnd(sat40(4 * int64_t{factor} * scaledApply(rollOff, record.amplitude[o])));
        }
    } else {
        const int32_t quadrupled = wrap16(4 * brightness);
        const ScaledValue darkening{0, rnd(int64_t{quadrupled} * quadrupled * 2)};
        for (; o < count; ++o) {
            const int32_t factor = variation.next(o);
            rollOff = scaledMul(rollOff, tables.partialGain[0]);
            const int32_t a = scaledApply(scaledMul(rollOff, darkening), record.amplitude[o]);
            gains[o] = rnd(sat40(4 * int64_t{factor} * a));
        }
    }

    frame.updateDecayBlend(level);
    const int32_t punch = frame.punchDepth();
    const int32_t limit = sat16(rnd18(sat40(int64_t{gains[0]} * 65534 + int64_t{punch} * 131068)));
    int32_t strikeExponent = exponent;
    strike(level, punch, int64_t{gains[0]} * (level >> 1) * 2, punchWord, partialWord[0], strikeExponent, phase[0],
           limit);
    punchStart = highHalf(punchWord);
    partialStart[0] = highHalf(partialWord[0]);

    // Partials beyond the record's count get target 0 and ring on at their present level.
    for (size_t i = 1; i < partialsOf(frame); ++i) {
        const int32_t target = sat16(rnd(int64_t{gains[i]} * (level >> 1) * 2));
        const int32_t present = exponent >= 16 ? 0 : highHalf(partialWord[i]) >> exponent;
        const int32_t amplitude = retune(target, present, phase[i], 32767, i >= 2);
        partialWord[i] = withHigh(partialWord[i], amplitude);
        partialStart[i] = amplitude;
    }
    exponent = 0;
    updateRates(frame);
}

// Per-partial decay indexes and rates: overtones above PARTIALS decay faster by the
// UPPER DECAY scale, once more for each further overtone (H1: its one overtone by the
// fourth power of the scale).
void PartialBankWave::prepareDecays(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    const EngineTables& engine = engineTables();
    const ToneTables& tables = toneTables();
    const auto d = static_cast<size_t>(s.decay);
    const auto scale = static_cast<size_t>(s.timbreDecay);
    const int32_t iH = engine.decayKnee[d];
    const int32_t iS = frame.softDecayIndex();
    const auto rH = static_cast<uint32_t>(engine.decayStep[d]);
    const auto rS = static_cast<uint32_t>(frame.softDecayRate());

    hardIndex[0] = iH;
    softIndex[0] = iS;
    softRate[0] = static_cast<int32_t>(rS);
    if (isHarmonic(frame)) {
        const ScaledValue up = scaledPow4(tables.decayScaleUp[scale]);
        const ScaledValue down = scaledPow4(tables.decayScaleDown[scale]);
        hardRate[0] = static_cast<int32_t>(rH >> 1);
        hardIndex[1] = std::max(scaledApply(up, iH), minimumIndex);
        softIndex[1] = std::max(scaledApply(up, iS), minimumIndex);
        hardRate[1] = rateWord(scaledApply(down, rH >> 10));
        softRate[1] = rateWord(scaledApply(down, rS >> 9));
        return;
    }
    hardRate[0] = static_cast<int32_t>(rH);
    const PartialRecord& record = partialRecordFor(s.waveCode);
    const int32_t full = fullOvertones(record, s.timbre);
    ScaledValue up = scaledOne, down = scaledOne;
    for (int32_t i = 1; i < record.count; ++i) {
        const auto k = static_cast<size_t>(i);
        if (i <= full) {
            hardIndex[k] = std::max(iH, minimumIndex);
            softIndex[k] = std::max(iS, minimumIndex);
            hardRate[k] = static_cast<int32_t>(std::min(rH, maximumRate));
            softRate[k] = static_cast<int32_t>(std::min(rS, maximumRate));
            continue;
        }
        up = scaledMul(up, tables.decayScaleUp[scale]);
        down = scaledMul(down, tables.decayScaleDown[scale]);
        hardIndex[k] = std::max(scaledApply(up, iH), minimumIndex);
        softIndex[k] = std::max(scaledApply(up, iS), minimumIndex);
        hardRate[k] = rateWord(scaledApply(down, rH >> 9));
        softRate[k] = rateWord(scaledApply(down, rS >> 9));
    }
}

void PartialBankWave::updateRates(const ToneFrame& frame)
{
    prepareDecays(frame);
    const bool harmonic = isHarmonic(frame);
    const int32_t linear = toneTables().linearRate[static_cast<size_t>(frame.setup.decay)];
    punchRate = pack(wmul(harmonic ? linear >> 1 : linear, punchStart));
    for (size_t i = 0; i < partialsOf(frame); ++i) {
        const int32_t start = partialStart[i];
        partialRate[i] = pack(wmul(softRate[i], fmul(start, frame.softWeight)) +
                              wmul(hardRate[i], fmul(start, frame.hardWeight)));
        const int64_t x =
            sat40(2 * (int64_t{hardIndex[i]} * frame.hardWeight + int64_t{softIndex[i]} * frame.softWeight));
        partialMult[i] = reciprocalCurveAt(harmonic ? rnd(x) : rnd17(x));
    }
}

// A linear step by 0 keeps a word that is not negative; an exponential step keeps a
// word below 2^16 (its high half, the multiplicand, is 0).
bool PartialBankWave::envelopesIdle(const ToneFrame& frame) const
{
    if (punchRate != 0 || punchWord < 0)
        return false;
    uint32_t bits = 0;
    if (frame.setup.decayType == 1) {
        for (size_t i = 0; i < 16; ++i)
            bits |= static_cast<uint32_t>(partialRate[i]) | (static_cast<uint32_t>(partialWord[i]) & 0x80000000u);
        return bits == 0;
    }
    for (size_t i = 0; i < 16; ++i)
        bits |= static_cast<uint32_t>(partialWord[i]);
    return (bits >> 16) == 0;
}

void PartialBankWave::stepEnvelopes(const ToneFrame& frame)
{
    if (frame.skipSilence && envelopesIdle(frame))
        return;
    punchWord = linearDecayStep(punchWord, punchRate);
    // One plain loop per decay type, so each runs as vector arithmetic.
    const size_t n = partialsOf(frame);
    if (frame.setup.decayType == 1) {
        for (size_t i = 0; i < n; ++i)
            partialWord[i] = linearDecayStep(partialWord[i], partialRate[i]);
    } else {
        for (size_t i = 0; i < n; ++i)
            partialWord[i] = exponentialDecayStep(partialWord[i], partialMult[i]);
    }
}

void PartialBankWave::stepFast(const ToneFrame& frame) { stepEnvelopes(frame); }
void PartialBankWave::stepMid(const ToneFrame& frame) { stepEnvelopes(frame); }
void PartialBankWave::stepSlow(const ToneFrame& frame) {}

namespace {

// Whether the high halves of the first n envelope words are all 0.
bool silentWords(const std::array<int32_t, 16>& words, size_t n)
{
    uint32_t bits = 0;
    for (size_t k = 0; k < n; ++k)
        bits |= static_cast<uint32_t>(words[k]);
    return (bits >> 16) == 0;
}

} // namespace

int64_t PartialBankWave::tick(const ToneFrame& frame)
{
    const int64_t punch = highHalf(punchWord);
    // Every product below is 0 when the envelopes' high halves are: only the phases move.
    if (frame.skipSilence && punch == 0) {
        if (!isHarmonic(frame) && silentWords(partialWord, 16)) {
            for (size_t k = 0; k < 16; ++k)
                phase[k] = static_cast<uint16_t>(phase[k] + frame.increment[k]);
            return 0;
        }
        if (isHarmonic(frame) && silentWords(partialWord, 2)) { // the sum reads two partials
            phase[0] = static_cast<uint16_t>(phase[0] + frame.increment[0]);
            phase[1] = static_cast<uint16_t>(phase[1] + frame.increment[1]);
            return 0;
        }
    }
    if (isHarmonic(frame)) {
        const int64_t s0 = sineInterpolated(phase[0]);
        const int64_t s1 = sineInterpolated(phase[1]);
        phase[0] = static_cast<uint16_t>(phase[0] + frame.increment[0]);
        phase[1] = static_cast<uint16_t>(phase[1] + frame.increment[1]);
        const int64_t acc = shiftAcc(4 * punch * s0 + 2 * highHalf(partialWord[0]) * s0 +
                                         2 * highHalf(partialWord[1]) * s1,
                                     exponent);
        // The gain is a Q15 value: the scaled output stays below 2^36.
        return 8 * wmulQ15(acc >> 3, frame.gain);
    }
    const auto& sine = engineTables().sine;
    const int64_t s0 = sineInterpolated(phase[0]);
    int64_t sum = highHalf(partialWord[0]) * s0;
    for (size_t k = 1; k < 16; ++k)
        sum += int64_t{highHalf(partialWord[k])} * sine[phase[k] >> 5];
    // Each phase was read before it moves; a separate pass lets the moves run as vectors.
    for (size_t k = 0; k < 16; ++k)
        phase[k] = static_cast<uint16_t>(phase[k] + frame.increment[k]);
    // Sixteen products of Q15 values stay within 2^34, so neither saturation engages.
    int64_t acc = shiftAcc(4 * punch * s0 + 2 * sum, exponent);
    const int32_t shift = partialRecordFor(frame.setup.waveCode).outputShift + 4;
    acc = shift >= 0 ? acc >> shift : shiftLeftSat(acc, -shift);
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 16 * wmulQ15(acc, frame.gain);
}

bool PartialBankWave::restsSilently(const ToneFrame& frame) const
{
    return highHalf(punchWord) == 0 && silentWords(partialWord, partialsOf(frame));
}

void PartialBankWave::advancePhases(const ToneFrame& frame, int64_t ticks)
{
    for (size_t k = 0; k < partialsOf(frame); ++k)
        phase[k] = advancedPhase(phase[k], frame.increment[k], ticks);
}

void PartialBankWave::renormalise(const ToneFrame& frame)
{
    const size_t n = partialsOf(frame);
    if (exponent >= 16 || punchWord > 0x3FFFFFFF ||
        std::any_of(partialWord.begin(), partialWord.begin() + static_cast<std::ptrdiff_t>(n),
                    [](int32_t w) { return w > 0x3FFFFFFF; }))
        return;
    punchRate = dbl(punchRate);
    punchWord = dblHigh(punchWord);
    for (size_t i = 0; i < 16; ++i) {
        partialRate[i] = dbl(partialRate[i]);
        partialWord[i] = dblHigh(partialWord[i]);
    }
    ++exponent;
}

void PartialBankWave::clearAmplitude(const ToneFrame& frame)
{
    punchWord = 0;
    std::fill_n(partialWord.begin(), partialsOf(frame), 0);
}

void PartialBankWave::fadeOut(const ToneFrame& frame) { choke(); }

void PartialBankWave::choke()
{
    punchRate = killRate;
    partialRate.fill(killRate);
    partialMult.fill(killMultiplier);
}

} // namespace zarvo
