#pragma once

// The arithmetic of the tone voices: a 16-bit signal processor with 40-bit accumulators.
// Every tone algorithm is a sequence of these operations (and those of FixedPoint.h);
// results are bit-exact only in that order.
//
// Phases are 16-bit and wrap. A phase argument is taken as an int32 and read in the
// one way each helper needs: signed (-32768..32767) where it is compared with zero or
// shapes a saw or triangle, unsigned (0..65535) where it indexes the sine table.
// Stored phases are uint16_t; the helpers that move a phase take it by reference.

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"
#include "engine/ScaledValue.h"
#include "engine/ToneTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zarvo {

// --- 16-bit results and shifts ------------------------------------------------------

constexpr int32_t sat16(int64_t x) { return clampQ15(x); }

// acc >> 17 and acc >> 18 rounded by the 16 bits below, the lowest one or two bits ignored.
constexpr int32_t rnd17(int64_t acc) { return rnd(acc >> 1); }
constexpr int32_t rnd18(int64_t acc) { return rnd(acc >> 2); }

// acc << n clamped to the accumulator range (n >= 0), safe for any n.
constexpr int64_t shiftLeftSat(int64_t acc, int32_t n)
{
    if (acc == 0 || n <= 0)
        return sat40(acc);
    if (n >= 40 || acc > (accMax >> n) || acc < (accMin >> n))
        return acc > 0 ? accMax : accMin;
    return acc << n;
}

// Right by k (k > 0) or left by -k with saturation; k is clamped to -16..16.
constexpr int64_t shiftAcc(int64_t acc, int32_t k)
{
    k = std::clamp(k, -16, 16);
    return k >= 0 ? acc >> k : shiftLeftSat(acc, -k);
}

// Right by k (at most 63) or left by -k with saturation, then rnd.
constexpr int32_t shiftRound(int64_t acc, int32_t k)
{
    return rnd(k >= 0 ? acc >> std::min(k, 63) : shiftLeftSat(acc, -k));
}

// --- Words ------------------------------------------------------------------------

constexpr int32_t highHalf(int32_t w) { return w >> 16; }

// The word with its high half replaced (taken as 16 bits) and its low half kept.
constexpr int32_t withHigh(int32_t w, int32_t high)
{
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(w) & 0xFFFFu));
}

// Saturating doubling of a word: the high half saturates, the low half wraps.
constexpr int32_t dbl(int32_t w)
{
    return withHigh(static_cast<int32_t>(static_cast<uint32_t>(w) << 1), sat16(w >> 15));
}

// Doubles the high half only (the callers keep the word below 0x40000000).
constexpr int32_t dblHigh(int32_t w) { return withHigh(w, highHalf(w) * 2); }

// Redundant sign bits of the 16-bit x: 0..15, 15 for 0 and -1.
constexpr int32_t norm(int32_t x)
{
    const int32_t v = wrap16(x);
    const auto magnitude = static_cast<uint16_t>(v < 0 ? ~v : v);
    return 15 - static_cast<int32_t>(std::bit_width(magnitude));
}

// --- Envelope steps ----------------------------------------------------------------

// Linear decay by rate r; a result below zero keeps only its low 16 bits.
constexpr int32_t linearDecayStep(int32_t w, int32_t r)
{
    const int64_t v = int64_t{w} - r;
    if (v < 0)
        return static_cast<int32_t>(v & 0xFFFF);
    return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}

// Exponential decay by the unsigned 16-bit multiplier u, in unsigned 32-bit arithmetic.
constexpr int32_t exponentialDecayStep(int32_t w, int32_t u)
{
    const auto x = static_cast<uint32_t>(w);
    return static_cast<int32_t>(x - (x >> 16) * wrapU16(u));
}

// --- Scaled values -----------------------------------------------------------------

constexpr ScaledValue scaledMul(ScaledValue a, ScaledValue b)
{
    const int32_t ma = wrap16(a.mantissa), mb = wrap16(b.mantissa);
    const int32_t ka = norm(ma), kb = norm(mb);
    int64_t d = int64_t{ma} * mb;
    d = ka > 0 ? shiftLeftSat(2 * d, ka) : 2 * d;
    if (kb > 0)
        d = shiftLeftSat(d, kb);
    return {wrap16(int64_t{a.exponent} + ka + b.exponent + kb), rnd(d)};
}

// The Q15 product of x and the value of s. x is taken at full width: callers feed
// rates shifted down from 32 bits, which may still exceed 16 bits; rnd clamps the result.
constexpr int32_t scaledApply(ScaledValue s, int64_t x)
{
    return rnd(shiftAcc(int64_t{s.mantissa} * x * 2, s.exponent));
}

constexpr ScaledValue scaledPow4(ScaledValue s)
{
    ScaledValue p = scaledOne;
    for (int i = 0; i < 4; ++i)
        p = scaledMul(p, s);
    return p;
}

// --- Shapes ------------------------------------------------------------------------

struct Reciprocal {
    int32_t r = 0;     // 16-bit mantissa
    int32_t shift = 0; // r x 2^shift / 32768 = k / inc
};

constexpr Reciprocal reciprocal(int32_t inc, int32_t k)
{
    const int32_t shift = norm(inc);
    int32_t c = wrap16(int64_t{inc} << shift);
    if (c == 0)
        c = 1;
    return {wrap16((int64_t{k} * 32768) / c), shift};
}

// A phase moved by `ticks` steps of inc, as that many wrapping 16-bit additions move it.
constexpr uint16_t advancedPhase(uint16_t phase, int32_t inc, int64_t ticks)
{
    return static_cast<uint16_t>(phase + static_cast<uint32_t>(ticks) * static_cast<uint32_t>(inc));
}

// Sawtooth falling at phase 0 with a squared correction on both sides of the jump.
constexpr int32_t blSaw(int32_t phase, int32_t r, int32_t shift)
{
    const int32_t p = wrap16(phase);
    const int32_t t = shiftRound(int64_t{p} * r * 2, -shift);
    const int32_t d = wrap16(32767 - t);
    const int32_t g = rnd(int64_t{d} * d * 2);
    return wrap16(p >= 0 ? p + g - 32768 : p - g - 32768);
}

// Triangle between -2^30 and 2^30 with corrections at both corners scaled by b.
constexpr int64_t blTriangle(int32_t phase, int32_t b, int32_t r, int32_t shift)
{
    const int32_t p = wrap16(phase);
    const int32_t g1 = wrap16(32767 - shiftRound(int64_t{p} * r * 2, -shift));
    const int64_t m = rnd(int64_t{g1} * g1 * 2);
    const int32_t g2 =
        wrap16(32767 - shiftRound(int64_t{r} * (int64_t{wrapU16(phase)} - 32768) * 2, -shift));
    const int32_t v = rnd(std::max<int64_t>(2 * (m * 32768 - int64_t{g2} * g2), accMin));
    const int32_t w = fmul(b, v);
    return sat40(int64_t{w} * 65536 + int64_t{p < 0 ? -p : p} * 65536 - (int64_t{1} << 30));
}

// --- Filters -----------------------------------------------------------------------

// Four one-pole stages on 16-bit states; a = 32767 - f, c = f. Returns the last stage
// before rounding.
constexpr int64_t lowpass4(std::array<int32_t, 4>& y, int32_t x, int32_t a, int32_t c)
{
    int32_t in = x;
    for (size_t i = 0; i < 3; ++i) {
        y[i] = rnd(sat40((int64_t{a} * y[i] + int64_t{c} * in) * 2));
        in = y[i];
    }
    const int64_t acc = sat40((int64_t{a} * y[3] + int64_t{c} * in) * 2);
    y[3] = rnd(acc);
    return acc;
}

// The same cascade on word states, fed by an accumulator.
constexpr int64_t lowpass4w(std::array<int32_t, 4>& w, int64_t acc, int32_t a, int32_t c)
{
    int64_t e = sat40(wmul(acc, c) + wmul(w[0], a));
    w[0] = pack(e);
    for (size_t i = 1; i < 4; ++i) {
        e = wmul(w[i - 1], c) + wmul(w[i], a);
        w[i] = pack(e);
    }
    return sat40(e);
}

// --- Table readers -----------------------------------------------------------------

// Sine table entry phase >> 5, the phase read unsigned.
inline int32_t sineAt(int32_t phase) { return engineTables().sine[wrapU16(phase) >> 5]; }

// Sine interpolated between entries phase >> 5 and the next one, truncated to 16 bits.
inline int32_t sineInterpolated(int32_t phase)
{
    const uint32_t p = wrapU16(phase);
    const auto& sine = engineTables().sine;
    const int32_t s0 = sine[p >> 5], s1 = sine[(p >> 5) + 1];
    return wrap16(s0 + ((wrap16(s1 - s0) * static_cast<int32_t>(p & 31)) >> 5));
}

// The reciprocal curve interpolated at x (unsigned 16-bit): an exponential decay
// multiplier. Callers pass rounded values up to 32767; larger ones read the last segment.
inline int32_t reciprocalCurveAt(int32_t x)
{
    const uint32_t v = wrapU16(x);
    const uint32_t i = std::min<uint32_t>(v >> 5, 1023);
    const auto& curve = engineTables().reciprocalCurve;
    const int32_t t0 = wrap16(curve[i]), t1 = wrap16(curve[i + 1]);
    return t0 + ((wrap16(t1 - t0) * static_cast<int32_t>(v & 31)) >> 5);
}

// 655 x step for a parameter step 0..50, 32767 at 50.
constexpr int32_t stepLevel(int32_t step) { return step >= 50 ? 32767 : 655 * step; }

// The square of stepLevel as a Q15 value.
constexpr int32_t stepSquare(int32_t step)
{
    const int64_t y = stepLevel(step);
    return rnd(y * y * 2);
}

// The decay knee of a tone_timb_dec step divided by 32, rounded (ties to even).
inline int32_t kneeIndex(int32_t step)
{
    const int32_t knee = engineTables().decayKnee[static_cast<size_t>(std::clamp(step, 0, 50))];
    int32_t q = knee >> 5;
    const int32_t rest = knee & 31;
    if (rest > 16 || (rest == 16 && (q & 1) != 0))
        ++q;
    return q;
}

// A scaled-down linear rate as a word: x x 512 below 17621 (x unsigned 16-bit), else the cap.
constexpr int32_t rateWord(int32_t x)
{
    const uint32_t v = wrapU16(x);
    return v < 17621u ? static_cast<int32_t>(v * 512u) : 9021634;
}

// --- Strike helpers ----------------------------------------------------------------

// A new hit of amplitude a on an oscillator ringing at amplitude b: returns the new
// amplitude (at most limit, at least 1) and moves the phase so that the oscillator's
// present output continues without a jump, on the same side of the waveform.
inline int32_t retune(int32_t a, int32_t b, uint16_t& phase, int32_t limit, bool flag)
{
    const auto& sine = engineTables().sine;
    int32_t e = wrap16(a - b);
    if (e < 0)
        e = ~e;
    const int64_t p = wrap16(phase);
    const int64_t scaledPhase = flag ? p * 65535 : p * 32768;
    const auto k = static_cast<size_t>(wrapU16(scaledPhase >> 16) >> 6);
    int32_t h = sine[512 + k];
    if (h < 0)
        h = ~h;
    const int32_t s = wrap16(b - e + a);
    const int32_t o = rnd(sat40(2 * (int64_t{e} * 32768 + int64_t{h} * s)));
    int32_t amplitude = std::min(o, limit);
    if (amplitude == 0)
        amplitude = 1;

    const int32_t v = rnd(int64_t{b} * sine[phase >> 5] * 2);
    int64_t q = int64_t{v < 0 ? -v : v} * 32768 / (amplitude < 0 ? -amplitude : amplitude);
    if ((v < 0) != (amplitude < 0))
        q = -q;
    if (q < -32768 || q > 32767)
        q = 32767;
    const int32_t c = toneTables().arcsine[static_cast<size_t>(512 + (q >> 6))];
    const int32_t magnitude = p < 0 ? ~static_cast<int32_t>(p) : static_cast<int32_t>(p);
    int32_t next = c;
    if (!((!flag && b <= 260) || magnitude < 16384))
        next = c >= 0 ? 32767 - c : -32768 - c;
    phase = static_cast<uint16_t>(wrapU16(next));
    return amplitude;
}

// Restarts an area's two envelope words at the retuned amplitude of a new hit: wordA is
// the punch part (it counts twice in the output), wordB the body; depth decides how much
// of the amplitude goes to the punch part. base is the family's level term.
inline void strike(int32_t level, int32_t depth, int64_t base, int32_t& wordA, int32_t& wordB, int32_t& exponent,
                   uint16_t& phase, int32_t limit)
{
    const int64_t h = level >> 1;
    const int32_t f = sat16(rnd(sat40(h * h * 4)));
    const int64_t g = sat40(int64_t{depth} * f * 4);
    const int32_t m = sat16(rnd18(g));
    const int32_t t = sat16(rnd18(sat40(base + g)));
    const int64_t present = sat40(int64_t{highHalf(wordB)} * 65536 + int64_t{highHalf(wordA)} * 131072);
    const int32_t presentAmplitude = sat16(rnd18(shiftAcc(present, exponent)));
    const int32_t amplitude = retune(t, presentAmplitude, phase, limit, false);

    int64_t share = int64_t{m < 0 ? -m : m} * 32768 / std::max(t < 0 ? -t : t, 1);
    if (int64_t{m} * t < 0)
        share = -share;
    if (share < -32768 || share > 32767)
        share = 32767;
    wordA = withHigh(wordA, rnd(sat40(int64_t{amplitude} * share * 4)));
    wordB = withHigh(wordB, rnd(sat40(4 * sat40(int64_t{amplitude} * (65536 - 2 * share)))));
    exponent = 0;
}

} // namespace zarvo
