/*
 * Renders six analog waves in fixed-point arithmetic. A hit sets the envelopes, aligns the phases
 * with what still rings and derives the decay rates; each tick then shapes a sample from the
 * phases, weights it by the body plus twice the punch, and applies filter and gain. The step
 * methods move the envelopes, filter coefficients and reciprocals that the ticks read, using
 * values that configure took from the setup. Except in the saw, envelopes and filter states share
 * a block exponent: renormalise doubles them as they decay, and the tick shifts the result back.
 */
#include "engine/AnalogWave.h"

#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"
#include "engine/WaveSteps.h"

#include <algorithm>
#include <cstdlib>

namespace zarvo {
namespace {

constexpr int32_t filterAttackStep = 1721; // about 1 ms from 0 to full scale in fast steps

bool filtered(int32_t selector) { return selector >= 1 && selector <= 5; }

// The increment of oscillator 2: the fundamental's times the Q12 detune ratio.
int32_t detuned(int32_t inc, int32_t ratio) { return sat16(rnd(sat40(int64_t{inc} * ratio * 16))); }

// Pulls a 16-bit phase toward the zero crossing `centre` by the ratio w2 / 65536.
uint16_t pulledToward(uint16_t phase, uint32_t centre, uint32_t w2)
{
    // Equals centre + (phase - centre) * w2 / 65536 in unsigned arithmetic. With phase 0x6000,
    // centre 0x4000 and w2 0x8000 this is 0x3000 + 0x4000 - 0x2000 = 0x5000, half the distance.
    return static_cast<uint16_t>(((phase * w2) >> 16) + centre - ((centre * w2) >> 16));
}

// A saw phase pulled toward its zero crossing at 0x8000 by the ratio w2 / 65536.
uint16_t sawPulled(uint16_t phase, int64_t w2)
{
    const int64_t p = phase;
    // Each side shifts a distance that is not negative, so both round toward the crossing.
    // Subtracting 0x8000 equals adding it once wrapped: 0xC000 with w2 0x8000 moves to 0xA000.
    const int64_t moved = p >= 0x8000 ? (((p - 0x8000) * w2) >> 16) - 0x8000 : -(((0x8000 - p) * w2) >> 16) - 0x8000;
    return static_cast<uint16_t>(wrapU16(moved));
}

int32_t signedPhase(uint16_t phase) { return wrap16(phase); }

} // namespace

void AnalogWave::configure(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    const ToneTables& tables = toneTables();
    cached.base = std::min(stepSquare(s.timbre) + tables.pitchCoefficient[pitchIndex(s)], 32767);
    cached.amount = stepSquare(s.timbreEnv);
    cached.decayMult = envelopeMultiplier(s.timbreDecay, true);
    cached.ratio = tables.detuneRatio[spectraIndex(s)];
    // At spectra 50 the balance glides almost wholly to oscillator 1; at other values both
    // oscillators weigh about the same.
    cached.mixTarget = s.spectra == 50 ? 32767 : 16384;
    // The distance between the two saws of the pulse, in phase units: about half a cycle (32472)
    // at spectra 1, narrowing to 328 at 99.
    cached.pulseOffset = s.spectra <= 0 ? 32767 : 32800 - 328 * std::min(s.spectra, 99);
    cached.gain3 = sat16(rnd(int64_t{frame.gain} * 46396));
}

void AnalogWave::trigger(ToneFrame& frame, int32_t level, ToneRandom&, int32_t)
{
    const int32_t depth = frame.punchDepth();
    frame.updateDecayBlend(level);
    if (frame.algorithm == 0)
        triggerSine(frame, level, depth);
    else
        triggerFiltered(frame, level, depth);
}

void AnalogWave::triggerSine(const ToneFrame& frame, int32_t level, int32_t depth)
{
    const int32_t limit = fullLevelLimit(depth);
    strike(level, depth, int64_t{level >> 1} * 65536, envA, envB, exponent, phase1, limit);
    // The starts are read after the strike and before updateRates, which scales the linear decays
    // by them.
    startA = highHalf(envA);
    startB = highHalf(envB);
    updateRates(frame);
}

void AnalogWave::triggerFiltered(const ToneFrame& frame, int32_t level, int32_t depth)
{
    const int32_t selector = frame.algorithm;
    const int32_t target = struckLevel(level, highHalf(filterEnv));
    filterTarget = target;

    int32_t g = 0, presentB = 0, presentA = 0;
    // The saw has no block exponent, so its high halves are real levels and g stays 0. Its filter
    // envelope jumps to the target, while the other shapes ramp there in stepFast from where they
    // are.
    if (selector == 2) {
        presentB = highHalf(envB);
        presentA = highHalf(envA);
        filterEnv = withHigh(filterEnv, target);
    } else {
        g = exponent;
        filterDecaying = false;
        presentB = levelAt(envB, g);
        presentA = levelAt(envA, g);
    }

    // Old and new total level in the same units, for the phase alignment.
    int32_t oldTotal = 0, newTotal = 0;
    const int32_t oldA = highHalf(envA);
    // A hit softer than the ringing body blends with it through struckLevel, and the punch follows
    // the blended value. Otherwise the body takes the hit level itself. The new total counts the
    // punch twice, as the output does.
    if (level < presentB) {
        const int32_t w = struckLevel(level, presentB);
        envB = withHigh(envB, w);
        envA = withHigh(envA, fmul(depth, w));
        oldTotal = sat16(rnd18(sat40(int64_t{presentB} * 65536 + shiftAcc(int64_t{oldA} * 131072, g))));
        newTotal = sat16(rnd18(sat40(sat40(4 * int64_t{depth} * w) + int64_t{w} * 65536)));
    } else {
        envB = withHigh(envB, level);
        envA = withHigh(envA, fmul(level, depth));
        oldTotal = sat16(rnd18(sat40(sat40(4 * int64_t{depth} * presentA) + int64_t{presentB} * 65536)));
        newTotal = sat16(rnd18(sat40(sat40(4 * int64_t{level} * depth) + int64_t{level} * 65536)));
    }

    startA = highHalf(envA);
    startB = highHalf(envB);
    // These states are still scaled by the old exponent. They must come to exponent 0 together
    // with the envelopes, or the ringing filter would jump when the exponent is cleared.
    if (selector != 2) {
        for (int32_t& y : lp)
            y = stateAt(y, g);
        if (selector == 4) {
            hp1 = stateAt(hp1, g);
            hp2 = stateAt(hp2, g);
            hp3 = stateAt(hp3, g);
        }
    }
    exponent = 0;
    alignPhases(selector, oldTotal, newTotal);
    updateRates(frame);
}

// Pulls the oscillators toward their zero crossings by the old-to-new level ratio, so the
// output of a ringing voice continues without a jump.
void AnalogWave::alignPhases(int32_t selector, int32_t oldTotal, int32_t newTotal)
{
    // The ratio is Q15 and the divisor at least 1, so a zero total cannot divide by zero. Old 4000
    // against new 16000 gives q = 8192 and w2 = 16384: phase distances shrink to a quarter, which
    // offsets the fourfold level where the wave is a straight line.
    int64_t q = int64_t{std::abs(oldTotal)} * 32768 / std::max(std::abs(newTotal), 1);
    if (int64_t{oldTotal} * newTotal < 0)
        q = -q;
    if (q < -32768 || q > 32767)
        q = 32767;
    const uint32_t w2 = wrapU16(2 * q);

    if (selector == 1) {
        // After silence there is nothing to continue, so both triangles start on a zero crossing.
        if (oldTotal == 0) {
            phase1 = phase2 = 16384;
        } else if (oldTotal < newTotal) {
            phase1 = pulledToward(phase1, signedPhase(phase1) >= 0 ? 0x4000u : 0xC000u, w2);
            const bool negative1 = signedPhase(phase1) < 0;
            // Inverting the bits mirrors the phase: 0x3000 becomes 0xCFFF, where a triangle has
            // practically the same value but the opposite slope. Both oscillators then lie in the
            // same half cycle and can be pulled to the same crossing.
            if (negative1 != (signedPhase(phase2) < 0))
                phase2 = static_cast<uint16_t>(~phase2);
            phase2 = pulledToward(phase2, negative1 ? 0xC000u : 0x4000u, w2);
        }
    } else if (selector == 2) {
        // Only a rising level needs the pull; otherwise the phases run on.
        if (oldTotal < newTotal) {
            phase1 = sawPulled(phase1, w2);
            phase2 = sawPulled(phase2, w2);
        }
    } else if (selector == 5) {
        // The pulse restarts its cycle only from near silence; a louder ringing pulse keeps its
        // phase.
        if (oldTotal <= 1040)
            phase1 = 0;
    }
}

int64_t AnalogWave::tick(const ToneFrame& frame)
{
    switch (frame.algorithm) {
    case 0: return tickSine(frame);
    case 1: return tickTriangle(frame);
    case 2: return tickSaw(frame);
    case 3: return tickSquare(frame, false);
    case 4: return tickSquare(frame, true);
    default: return tickPulse(frame);
    }
}

int64_t AnalogWave::tickSine(const ToneFrame& frame)
{
    // The sine is read before its phase advances; the other shapes advance first.
    const int64_t s = sineInterpolated(phase1);
    phase1 = static_cast<uint16_t>(phase1 + frame.increment[0]);
    int64_t acc = sat40(sat40(4 * int64_t{highHalf(envA)} * s) + 2 * int64_t{highHalf(envB)} * s);
    acc = shiftAcc(acc, exponent) >> 2;
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 4 * wmulQ15(acc, frame.gain);
}

int64_t AnalogWave::tickTriangle(const ToneFrame& frame)
{
    const int32_t inc = frame.increment[0];
    phase1 = static_cast<uint16_t>(phase1 + inc);
    const int32_t inc2 = detuned(inc, cached.ratio);
    phase2 = static_cast<uint16_t>(phase2 + inc2);
    const int64_t o2 = rnd(blTriangle(phase2, inc2, recip2, shift2));
    const int64_t o1 = rnd(blTriangle(phase1, inc, recip1, shift1));
    // The two weights add up to 32767, so the crossfade keeps the overall level while the balance
    // glides.
    const int64_t m = rnd(sat40(2 * sat40(2 * (o2 * (32767 - oscBalance) + oscBalance * o1))));
    const int32_t x = sat16(rnd18(sat40(sat40(4 * m * highHalf(envA)) + 2 * m * highHalf(envB))));
    // The low-pass runs on values scaled up by the block exponent, which keeps precision in quiet
    // tails; the shift afterwards restores the real level.
    const int64_t acc = shiftAcc(lowpass4(lp, x, lpA, lpC), exponent);
    return sat40(4 * wmul(acc, cached.gain3));
}

int64_t AnalogWave::tickSaw(const ToneFrame& frame)
{
    const int32_t inc = frame.increment[0];
    phase2 = static_cast<uint16_t>(phase2 + detuned(inc, cached.ratio));
    phase1 = static_cast<uint16_t>(phase1 + inc);
    const int64_t s1 = blSaw(phase1, recip1, shift1);
    const int64_t s2 = blSaw(phase2, recip2, shift2);
    const int64_t v = sat16(rnd17(sat40(2 * (oscBalance * s1 + s2 * (32767 - oscBalance)))));
    const int64_t g = sat40(sat40(4 * v * highHalf(envA)) + 2 * v * highHalf(envB));
    // No exponent shift follows here, because renormalise leaves the saw alone. The word states
    // carry the precision instead.
    const int64_t acc = lowpass4w(lpw, g >> 2, lpA, lpC);
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 4 * wmulQ15(acc, frame.gain);
}

int64_t AnalogWave::tickSquare(const ToneFrame& frame, bool withHighPass)
{
    const int32_t inc = frame.increment[0];
    phase1 = static_cast<uint16_t>(phase1 + inc);
    // Two saws half a cycle apart subtract to a square. For the high-pass shape the offsets move
    // one edge by 1.8 % and 2.4 % of a cycle, so the two oscillators get slightly different,
    // uneven duty cycles.
    const int32_t d1 = withHighPass ? 1180 : 0;
    const int32_t d2 = withHighPass ? 1599 : 0;
    const int64_t square1 = int64_t{blSaw(phase1 + d1 - 32768, recip1, shift1)} - blSaw(phase1, recip1, shift1);
    const int32_t inc2 = detuned(inc, cached.ratio);
    const int64_t weight2 = 32767 - oscBalance;
    int64_t acc = sat40(oscBalance * square1 * 2);
    phase2 = static_cast<uint16_t>(phase2 + inc2);
    acc = sat40(acc - blSaw(phase2, recip2, shift2) * weight2 * 2);
    acc = sat40(acc + blSaw(phase2 + d2 - 32768, recip2, shift2) * weight2 * 2);
    const int64_t k = sat16(rnd18(acc));
    const int64_t y = sat40(sat40(4 * k * highHalf(envA)) + 2 * k * highHalf(envB));
    // The high-pass takes its input before the exponent shift, since its own states are scaled by
    // the same exponent; it does the shift itself.
    if (withHighPass)
        return highPass(lowpass4(lp, sat16(rnd18(y)), lpA, lpC), frame);
    const int64_t filteredAcc = shiftAcc(lowpass4(lp, sat16(rnd17(y)), lpA, lpC), exponent);
    return sat40(4 * wmul(filteredAcc, cached.gain3));
}

// The two-stage high-pass of A5 after its low-pass; scales by 2 x gain.
int64_t AnalogWave::highPass(int64_t filteredAcc, const ToneFrame& frame)
{
    const int64_t m = rnd(sat40(4 * filteredAcc));
    // Both old values are saved before being overwritten: the first stage needs the last input,
    // and the second stage needs the first stage's last output next to its new one.
    const int64_t previousIn = hp1, previousOut = hp2;
    hp1 = static_cast<int32_t>(m);
    hp2 = rnd(sat40(sat40(2 * (previousIn * hpNotT + hpT * m)) - 2 * previousOut * hpW));
    const int64_t s = sat40(sat40(2 * (int64_t{hpNotT} * previousOut + int64_t{hpT} * hp2)) - 2 * int64_t{hpW} * hp3);
    hp3 = rnd(s);
    // The gain is a Q15 value: the scaled output stays below 2^36.
    return 2 * wmulQ15(shiftAcc(s, exponent), frame.gain);
}

int64_t AnalogWave::tickPulse(const ToneFrame& frame)
{
    phase1 = static_cast<uint16_t>(phase1 + frame.increment[0]);
    const int64_t d = int64_t{blSaw(cached.pulseOffset + phase1, recip1, shift1)} - blSaw(phase1, recip1, shift1);
    const int64_t e = sat16(rnd17(d * 65536));
    const int32_t x = sat16(rnd18(sat40(sat40(4 * e * highHalf(envA)) + 2 * e * highHalf(envB))));
    const int64_t acc = shiftAcc(lowpass4(lp, x, lpA, lpC), exponent);
    return sat40(4 * wmul(acc, cached.gain3));
}

// The low halves may still hold a remainder, but the ticks read only the high halves.
bool AnalogWave::restsSilently(const ToneFrame&) const { return (highHalf(envA) | highHalf(envB)) == 0; }

void AnalogWave::advancePhases(const ToneFrame& frame, int64_t ticks)
{
    const int32_t inc = frame.increment[0];
    phase1 = advancedPhase(phase1, inc, ticks);
    // Must use the same detuned increment as the ticks, or oscillator 2 would come back from rest
    // at a wrong phase.
    if (frame.algorithm >= 1 && frame.algorithm <= 4) // the two-oscillator shapes
        phase2 = advancedPhase(phase2, detuned(inc, cached.ratio), ticks);
}

void AnalogWave::updateRates(const ToneFrame& frame)
{
    const ToneSetup& s = frame.setup;
    // The punch falls by a fixed amount per step, so the rate is proportional to its start level;
    // loud and soft hits then take about the same time to decay.
    rateA = pack(wmul(punchDecayRate(s) >> 1, startA));
    rateB = blendedRate(frame, hardDecayRate(s) >> 1, static_cast<uint32_t>(frame.softDecayRate()) >> 1, startB);
    multB = reciprocalCurveAt(rnd(blendedIndex(frame, hardDecayIndex(s), frame.softDecayIndex())));
}

void AnalogWave::stepFast(const ToneFrame& frame)
{
    envA = linearDecayStep(envA, rateA);
    const int32_t selector = frame.algorithm;
    if (filtered(selector)) {
        if (filterDecaying) {
            filterEnv = exponentialDecayStep(filterEnv, cached.decayMult);
        } else {
            const uint32_t target = wrapU16(selector == 2 ? startB : filterTarget);
            // From 0 to 32767 the ramp adds 19 times, reaching 32699, and the twentieth step lands
            // on the target. The unsigned comparison keeps a sum above 32767 from turning
            // negative. An envelope already above its target drops to it at once.
            if (wrapU16(highHalf(filterEnv) + filterAttackStep) < target) {
                filterEnv = static_cast<int32_t>(static_cast<uint32_t>(filterEnv) + (uint32_t{filterAttackStep} << 16));
            } else {
                filterEnv = withHigh(filterEnv, static_cast<int32_t>(target));
                filterDecaying = true;
            }
        }
        // Base plus amount times envelope: 10000 with amount and envelope both 16384 gives 10000 +
        // 8192 = 18192, and lpA becomes 14575.
        const int32_t f = rnd(sat40(2 * (int64_t{cached.base} * 32768 + int64_t{cached.amount} * highHalf(filterEnv))));
        lpC = f;
        lpA = 32767 - f;
    }
    envB = decayed(envB, frame.setup.decayType, rateB, multB);
}

// A5's high-pass follows the pitch.
void AnalogWave::stepMid(const ToneFrame& frame)
{
    if (frame.algorithm != 4)
        return;
    const int64_t c = std::min(2 * frame.increment[0], 32767);
    const int64_t e = rnd(c * 89784);
    const int64_t h = rnd(e * e * 2);
    const int64_t o = rnd(sat40(c * 104856 + h * h * 2));
    // Falls as the pitch rises: 32767 at increment 0, where 32768 has to saturate, down to 1.
    // hpNotT is -t - 1, so the high-pass nearly cancels a steady input.
    const int32_t t = sat16(32768 - c);
    hpT = t;
    hpNotT = wrap16(~t);
    hpW = rnd(int64_t{t} * wrap16(o + t) * 2); // the wrapping sum keeps a pole near 1 at low pitches
}

void AnalogWave::stepSlow(const ToneFrame& frame)
{
    const int32_t selector = frame.algorithm;
    if (!filtered(selector))
        return;
    const int32_t k = selector == 1 ? 8192 : 16384;
    const int32_t inc = frame.increment[0];
    // Computed here so that the shapes need no division per tick; a new increment reaches their
    // edges at the next slow step.
    const Reciprocal r1 = reciprocal(wrap16(inc), k);
    recip1 = r1.r;
    shift1 = r1.shift;
    if (selector == 5)
        return;
    const Reciprocal r2 = reciprocal(detuned(inc, cached.ratio), k);
    recip2 = r2.r;
    shift2 = r2.shift;
    // Moves under 1 % of the way per step, so a changed balance fades in: from 0 toward 16384 the
    // first step gives 128.
    oscBalance = rnd(sat40(int64_t{cached.mixTarget} * 512 + int64_t{oscBalance} * 65022));
}

void AnalogWave::renormalise(const ToneFrame& frame)
{
    const int32_t selector = frame.algorithm;
    if (selector == 2)
        return; // the saw keeps its words at full scale
    if (frame.setup.decayType == 1 && (selector == 0 || selector == 1 || selector == 5))
        return;
    // Both envelopes need room to double, so the louder one decides.
    if (exponent >= 16 || envA > doublingLimit || envB > doublingLimit)
        return;
    // A linear rate takes off a fixed amount and must double with its envelope, while a multiplier
    // works at any scale. Among the selectors 0..5, only the squares get here with decayType 1, so
    // only they double rateB.
    rateA = dbl(rateA);
    if (selector == 3 || selector == 4)
        rateB = dbl(rateB);
    envA = dblHigh(envA);
    envB = dblHigh(envB);
    // Each state scaled by the exponent has to double in the same call that raises it, or it would
    // be off by a factor of two.
    if (filtered(selector)) {
        for (int32_t& y : lp)
            y = doubled(y);
    }
    if (selector == 4) {
        hp1 = doubled(hp1);
        hp2 = doubled(hp2);
        hp3 = doubled(hp3);
    }
    ++exponent;
}

void AnalogWave::clearAmplitude(const ToneFrame& frame)
{
    envA = envB = 0;
    if (filtered(frame.algorithm))
        filterEnv = 0;
}

void AnalogWave::fadeOut(const ToneFrame&) { choke(); }

void AnalogWave::choke()
{
    // Only the decay is replaced, so the sound fades through stepFast; the next trigger restores
    // all three values in updateRates.
    rateA = rateB = killRate;
    multB = killMultiplier;
}

} // namespace zarvo
