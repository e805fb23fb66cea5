/*
 * Makes a metallic sound by adding the signs of six phase counters, scaling the sum by an
 * amplitude envelope and passing it through low-pass, smoothing, resonant and high-pass filters.
 * configure turns the setup into cached coefficients, trigger raises both envelopes, and stepMid
 * decays them and derives the low-pass coefficients that tick reads. The amplitude and the filter
 * states share one block exponent: renormalise doubles them together while the amplitude is small,
 * and tick shifts its result back down.
 */
#include "engine/CymbalWave.h"

#include "engine/EngineTables.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"
#include "engine/WaveSteps.h"

#include <cstddef>

namespace zarvo {

void CymbalWave::configure(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    cached.filterMult = envelopeMultiplier(s.timbreDecay, false);
    // The filter never closes completely: tone_timbre 0 still gives a quarter of full scale.
    const int32_t g = wrap16(sat16(rnd(int64_t{stepLevel(s.timbre)} * 31836)) + 16850);
    // Squares the level to shape the cutoff: with a stepLevel of 0, g is 16850 and base comes to
    // 8665, about a quarter of 32768.
    cached.base = rnd(int64_t{g} * g * 2);
    cached.amount = sat16(rnd(int64_t{stepSquare(s.timbreEnv)} * 48206));
    cached.freqA = toneTables().cymbalFreqA[spectraIndex(s)];
    cached.freqB = toneTables().cymbalFreqB[spectraIndex(s)];
}

void CymbalWave::trigger(ToneFrame& frame, int32_t level, ToneRandom&, int32_t)
{
    frame.updateDecayBlend(level);
    filterEnv = withHigh(filterEnv, struckLevel(level, highHalf(filterEnv))); // no attack ramp
    // The amplitude and filter states are still scaled by the old exponent, so they are converted
    // with it before it returns to 0. bodyStart must be set before updateRates, which reads it.
    const int32_t e = exponent;
    const int32_t body = struckLevel(level, levelAt(bodyWord, e));
    bodyWord = withHigh(bodyWord, body);
    bodyStart = body;
    forEachFilterState([e](int32_t& state) { state = stateAt(state, e); });
    exponent = 0;
    updateRates(frame);
}

// Every filter state is a 16-bit value (set by rnd, halved or doubled with
// saturation) and every coefficient fits 16 bits, so each sum below stays under
// 2^34: the 40-bit saturations of the defining order cannot engage and are left out.
int64_t CymbalWave::tick(const ToneFrame& frame)
{
    int32_t balance = 0; // non-negative phases minus negative ones
    for (std::size_t k = 0; k < squares; ++k) {
        squarePhase[k] = static_cast<uint16_t>(squarePhase[k] + frame.increment[k]);
        balance += wrap16(squarePhase[k]) >= 0 ? 1 : -1;
    }
    // balance is even and lies in -6..6, so at full amplitude the input peaks near 24575, three
    // quarters of 16-bit full scale.
    const int32_t x = rnd(int64_t{highHalf(bodyWord)} * 8192 * balance);

    int32_t in = x;
    for (int32_t& y : lp) {
        y = rnd(2 * (int64_t{lpC} * in + int64_t{lpA} * y));
        in = y;
    }
    const int64_t h = lp[3];

    const int64_t fA = cached.freqA;
    svfLow = rnd(int64_t{svfLow} * 65536 + 2 * svfBand * fA + 2 * svfBand * fA);
    const int64_t a = h * 12288;
    // Both old values are needed after smooth1 and smooth2 are overwritten.
    const int64_t oldSmooth1 = smooth1, oldSmooth2 = smooth2;
    smooth1 = rnd(a);
    int64_t acc = oldSmooth1 * 65536 + a;
    smooth2 = rnd(acc);
    acc = oldSmooth2 * 65536 + acc; // 0.1875 (H + 2 H' + H'')

    const int64_t fB = cached.freqB;
    acc = acc - 2 * fB * svfBand - 2 * fB * svfBand - int64_t{svfLow} * 65536;
    svfHigh = rnd(acc);
    // Uses the high value just computed, whereas the low and high updates above used the previous
    // band; reordering them gives a different filter.
    svfBand = rnd(2 * (svfHigh * fA + int64_t{svfBand} * 32768) + 2 * svfHigh * fA);

    const int64_t z = svfHigh, previousZ = hpIn;
    hpIn = svfHigh;
    // For a constant input the two z terms cancel, so DC dies away.
    const int32_t h1 = rnd(int64_t{hpOut1} * 22030 - previousZ * 43784 + z * 43784);
    const int64_t previousH1 = hpOut1;
    hpOut1 = h1;
    acc = int64_t{hpOut2} * 22030 + int64_t{h1} * 43784 - previousH1 * 43784;
    hpOut2 = rnd(acc);
    return 8 * wmulQ15(shiftAcc(acc, exponent), frame.gain);
}

bool CymbalWave::restsSilently(const ToneFrame&) const { return highHalf(bodyWord) == 0; }

void CymbalWave::advancePhases(const ToneFrame& frame, int64_t ticks)
{
    for (std::size_t k = 0; k < squares; ++k)
        squarePhase[k] = advancedPhase(squarePhase[k], frame.increment[k], ticks);
}

void CymbalWave::updateRates(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    bodyRate = blendedRate(frame, hardDecayRate(s), static_cast<uint32_t>(frame.softDecayRate()), bodyStart);
    bodyMult = reciprocalCurveAt(rnd17(blendedIndex(frame, hardDecayIndex(s), frame.softDecayIndex())));
}

void CymbalWave::stepFast(const ToneFrame&) {}

void CymbalWave::stepMid(const ToneFrame& frame)
{
    filterEnv = exponentialDecayStep(filterEnv, cached.filterMult);
    // The cutoff is base plus the envelope times amount. A hit or a setup change reaches the
    // low-pass only here, not in trigger or configure.
    const int32_t f = rnd(sat40(2 * (int64_t{highHalf(filterEnv)} * cached.amount + int64_t{cached.base} * 32768)));
    lpA = wrap16(32767 - f);
    lpC = f;
    bodyWord = decayed(bodyWord, frame.setup.decayType, bodyRate, bodyMult);
}

void CymbalWave::stepSlow(const ToneFrame&) {}

void CymbalWave::renormalise(const ToneFrame&)
{
    if (exponent >= 16 || bodyWord > doublingLimit)
        return;
    // The linear rate doubles with the amplitude to keep its real slope. bodyMult is a ratio and
    // filterEnv only sets coefficients, so neither is scaled; svfHigh is recomputed in tick before
    // it is read.
    bodyWord = dblHigh(bodyWord);
    forEachFilterState([](int32_t& state) { state = doubled(state); });
    bodyRate = dbl(bodyRate);
    ++exponent;
}

void CymbalWave::clearAmplitude(const ToneFrame&) { bodyWord = filterEnv = 0; }

void CymbalWave::fadeOut(const ToneFrame&) { choke(); }

void CymbalWave::choke()
{
    // Both values last until updateRates next runs, which trigger does at each hit.
    bodyRate = killRate;
    bodyMult = killMultiplier;
}

} // namespace zarvo
