/*
 * Fills the integer tables in double precision from closed formulas, then rounds or floors each
 * result to 32 bits. Each builder owns its tables and reads nothing from another, so their order
 * is free; within the pitch rows the C3 limit needs the C3 increment of the same step. Three
 * builders finish with small integer corrections, which belong to exactly these coefficients and
 * roundings: change a formula and they no longer fit. Since ToneVoice indexes the tables with
 * clamped setup values, the loop bounds here must cover those parameter ranges.
 */
#include "engine/ToneTables.h"
#include "engine/EngineLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zarvo {
namespace {

// Fails the build when a table is resized or a scaled value gains padding.
static_assert(sizeof(ToneTables) == 3870 * sizeof(int32_t), "tone tables are one block of 3870 entries");

constexpr double pi = 3.14159265358979323846;

// Conversion to 32 bits as the processor does it: a value outside the range becomes INT32_MIN.
int32_t toInt32(double v)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends here; casting
    // such values would be undefined.
    if (!(v >= -2147483648.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Nearest integer, ties to even (the default rounding mode).
int32_t rint32(double v) { return toInt32(std::nearbyint(v)); }
int32_t floor32(double v) { return toInt32(std::floor(v)); }

// 2^((i/2 - 69)/12): the frequency factor of tone_pitch step i against 440 Hz.
double pitchFactor(int i) { return std::pow(2.0, (i / 2.0 - 69.0) / 12.0); }

// Sum of c[m] x^m, powers accumulated from the lowest term.
double polynomial(std::initializer_list<double> c, double x)
{
    double sum = 0.0, power = 1.0;
    for (double coefficient : c) {
        sum += coefficient * power;
        power *= x;
    }
    return sum;
}

// The deltas are added, not assigned, so this must run once, after the table is filled.
template <size_t N>
void addCorrections(std::array<int32_t, N>& table, std::initializer_list<std::pair<int, int>> corrections)
{
    for (auto [index, delta] : corrections)
        table[static_cast<size_t>(index)] += delta;
}

template <size_t N>
void addMantissaCorrections(std::array<ScaledValue, N>& table, std::initializer_list<std::pair<int, int>> corrections)
{
    for (auto [index, delta] : corrections)
        table[static_cast<size_t>(index)].mantissa += delta;
}

void buildPitchRows(ToneTables& t)
{
    for (int i = 0; i < 256; ++i) {
        const auto k = static_cast<size_t>(i);
        const double g = pitchFactor(i);
        // 28835840 is 440 x 65536, so the result is the fraction of a cycle per tick in 65536ths;
        // step 138 has g = 1, and 24 steps more double it.
        t.pitchIncrement[0][k] = rint32(g * 28835840.0 / engineRate);
        // Linear from 224 at step 0 to 1024 at step 255.
        t.pitchIncrement[1][k] = rint32(i * 800.0 / 255.0 + 224.0);
        t.pitchIncrement[2][k] = rint32(std::pow(2.0, i / 64.0) * std::pow(2.0, -5.0 / 12.0) * 28835840.0 / engineRate);
        // Needs the row 2 entry just stored. This is the bend that brings the increment to 32768,
        // half a cycle per tick, in the units of a bend mantissa at exponent 0: an increment of
        // 1024 gives (32 - 1) x 32 = 992. It turns negative above 32768, and updateBendDepth
        // ignores it then.
        t.c3Limit[k] = rint32((32768.0 / t.pitchIncrement[2][k] - 1.0) * 32.0);
        t.pitchCoefficient[k] = floor32((1.0 - std::exp(-2.0 * pi * 440.0 * g / engineRate)) * 32768.0);
    }
}

// The first exponent n = 16, 15, ... whose mantissa fits 16 bits; 0 when none does before -40.
ScaledValue scaledFrom(double f)
{
    // Counting down finds the largest usable exponent first, which keeps the most mantissa bits.
    // For 511/1024, n = 2 gives 65408, too big, and n = 1 gives 32704, so the result is {1,
    // 32704}.
    for (int n = 16; n > -40; --n) {
        const double m = std::nearbyint(std::ldexp(32768.0, n) * f);
        if (m >= -32767.0 && m <= 32767.0)
            return {n, static_cast<int32_t>(m)};
    }
    return {};
}

void buildBend(ToneTables& t)
{
    for (int j = 0; j <= 100; ++j) {
        // Without the skip, scaledFrom(0) would store exponent 16 with a zero mantissa.
        if (j == 50)
            continue; // exactly no bend
        const double d = std::abs(50 - j) / 50.0;
        const double octaves = j < 50 ? -4.0 * std::pow(d, 1.55) : 9.0 * std::pow(d, 1.551);
        // Stores the relative change of the increment, from -15/16 (four octaves down) to +511
        // (nine up). Dividing by 1024 brings it below 1; incrementInputs takes 10 off the exponent
        // to undo that.
        t.bend[static_cast<size_t>(j)] = scaledFrom((std::pow(2.0, octaves) - 1.0) / 1024.0);
    }
}

void buildDecayCurves(ToneTables& t)
{
    for (int i = 0; i <= 50; ++i) {
        const auto k = static_cast<size_t>(i);
        t.decayMultiplier[k] = rint32(std::pow(0.831761, i) * 24876.17 + 1654.93 - 32.771 * i);
        // Runs from 2 ms at 0 to 200 ms at 50; the rate below covers 2^32 in that time at
        // controlRate steps per second.
        const double seconds = (std::pow(2.0, 0.08 * i) - 1.0) * 0.198 / 15.0 + 0.002;
        t.linearRate[k] = rint32(4294967296.0 / (seconds * controlRate));
    }
}

void buildArcsine(ToneTables& t)
{
    // The factor is 32768 / pi, so a full cycle is 65536: entry 0 is -16384, a quarter cycle back,
    // and entry 768 (sine 0.5) is 5461.
    for (int i = 0; i < 1024; ++i)
        t.arcsine[static_cast<size_t>(i)] = rint32(std::asin((i - 512) / 512.0) * 10430.378350470453);
}

// Semitone steps at both ends and much finer ones around 50, where the ratio is 1. The pieces meet
// one semitone either side of it, at 35 and 64, so a change to one must keep those joins.
double detuneFactor(int i)
{
    if (i <= 35)
        return std::pow(2.0, i / 12.0) / 8.0;
    if (i <= 50)
        return std::pow(2.0, (i - 50) / 180.0);
    if (i <= 64)
        return std::pow(2.0, (i - 50) / 168.0);
    return std::pow(2.0, (i - 63) / 12.0);
}

// Zero at 50, negative below and positive above, where a square term bends the line up: 99 gives e
// = 4011, plus 491, so 4502.
int32_t stretchEntry(int i)
{
    if (i < 50)
        return floor32((50 - i) * -431.0 * 0.25);
    const double e = std::floor((655.0 * i - 32750.0) * 0.125);
    return rint32(e + std::nearbyint(2.0 * e * e / 65536.0));
}

void buildSpectraCurves(ToneTables& t)
{
    for (int i = 0; i < 100; ++i) {
        const auto k = static_cast<size_t>(i);
        // Entry 99 is a ratio of 8, or 32768, one more than 16 bits hold.
        t.detuneRatio[k] = std::min(rint32(detuneFactor(i) * 4096.0), 32767);
        // Q10 change relative to the increment: 0 at 50, and 1024 at 74, which raises it by an
        // octave.
        t.tbridgePitch[k] = rint32((std::pow(2.0, (i - 50) / 24.0) - 1.0) * 1024.0);
        t.stretch[k] = stretchEntry(i);
        t.fmRatio[k] = rint32(std::pow(2.0, (i - 50) / 12.0) * 1024.0);
        t.ringRatio[k] = rint32(std::pow(2.0, (i - 50) / 24.0) * 4096.0);
        const double h = i / 99.0;
        t.cymbalFreqA[k] = rint32(5134.946 + 11.8 * h + 19315.906 * h * h + 791.464 * std::pow(h, 3)
                                  - 6050.954 * std::pow(h, 4) + 1888.2 * std::pow(h, 5));
        t.cymbalFreqB[k] = rint32(9347.446 - 23.276 * h - 2430.844 * h * h - 698.693 * std::pow(h, 3)
                                  - 163.486 * std::pow(h, 4) - 124.815 * std::pow(h, 5));
    }
    addCorrections(t.cymbalFreqA, {{55, 1}, {57, 1}, {77, -1}, {88, 1}, {90, 1}, {98, -1}});
    addCorrections(t.cymbalFreqB, {{7, 1}, {8, 1}, {14, 1}, {23, -1}, {25, -1}, {40, 1}, {46, 1}, {47, 1},
                                   {68, -1}, {69, -1}, {77, -1}, {78, -1}, {89, 1}, {90, 1}, {92, 1}});
}

void buildPartialGain(ToneTables& t)
{
    for (int i = 0; i < 128; ++i) {
        ScaledValue& g = t.partialGain[static_cast<size_t>(i)];
        // Rises from -6 dB towards 0 dB. Above 64 the gain exceeds 1, so those entries keep half
        // the mantissa and exponent -1 doubles it back.
        if (i < 64)
            g = {0, floor32(std::pow(10.0, (i - 64) * 6.0 / 64.0 / 20.0) * 32768.0)};
        else if (i == 64)
            g = {0, 32767};
        else
            g = {-1, floor32(std::pow(10.0, (i - 64) * 1.5 / 64.0 / 20.0) * 16384.0)};
    }
}

// h(i) = 2^s(i): the decay scale of tone_timb_dec, 2^-6 at 0 up to 1.0 at 50.
double decayScale(int i)
{
    // Each piece has its own variable starting at 0, and its value at 1 lands within about 0.0001
    // of the next piece's constant term, so the curve has no audible-size jump in its exponent.
    double s;
    if (i <= 11)
        s = polynomial({-5.999993, 4.06763, 0.373193, -0.117519, 0.093623, -0.334173, 0.064745}, i / 12.0);
    else if (i <= 29)
        s = polynomial({-1.852472, 5.328175, -3.784412, -5.294851, 0.368211, 29.869897, -49.388106, 32.597068,
                        -8.047081},
                       (i - 12) / 18.0);
    else
        s = polynomial({-0.203455, 0.199036, -0.016791, 0.03437, -0.013189}, (i - 30) / 20.0);
    return std::pow(2.0, s);
}

// The exponent r for which 32768 x 2^r / h, rounded, lies in 16384..32767.
int decayScaleExponent(double h)
{
    auto value = [h](int r) { return std::nearbyint(std::ldexp(32768.0, r) / h); };
    int r = 0;
    // Each step of r doubles or halves the value, so the two loops settle on one r; h = 1 gives
    // 32768 at r = 0, just too big, hence r = -1 and 16384.
    while (value(r) > 32767.0)
        --r;
    while (value(r) < 16384.0)
        ++r;
    return r;
}

void buildDecayScales(ToneTables& t)
{
    for (int i = 0; i <= 50; ++i) {
        const auto k = static_cast<size_t>(i);
        const double h = decayScale(i);
        const int r = decayScaleExponent(h);
        // The two exponents sum to -2 and the unrounded mantissas multiply to 2^28, so scaling up
        // and then down cancels.
        t.decayScaleUp[k] = {-r - 2, std::min(rint32(std::ldexp(32768.0, -r - 2) * h), 32767)};
        t.decayScaleDown[k] = {r, rint32(std::ldexp(32768.0, r) / h)};
    }
    addMantissaCorrections(t.decayScaleUp, {{5, 1},   {10, 1},  {11, -1}, {15, -1}, {18, 1},  {20, -1}, {22, 1},
                                            {23, 1},  {25, -1}, {27, 1},  {28, 1},  {29, -1}, {30, -1}, {31, 1},
                                            {32, 1},  {35, -1}, {37, -1}, {38, -1}, {40, 1},  {42, 1},  {47, -1}});
    addMantissaCorrections(t.decayScaleDown, {{1, 1},   {2, 1},   {4, -1},  {5, -1},  {9, -1},  {12, 1},  {13, -1},
                                              {16, -1}, {17, -1}, {19, 1},  {20, 1},  {22, -1}, {23, -1}, {25, 1},
                                              {28, -1}, {29, 1},  {30, 1},  {31, -1}, {32, -2}, {36, 1},  {40, -1},
                                              {41, -1}, {42, -1}, {44, -1}, {45, -1}});
}

void buildMixLevels(ToneTables& t)
{
    for (int i = 0; i <= 50; ++i) {
        const auto k = static_cast<size_t>(i);
        // Level A holds full scale up to 25, then falls 0.36 dB a step to -9 dB. Level B is silent
        // at 0, climbs from about -29 dB at 1 to -6 dB at 25, and reaches full scale at 50.
        t.mixLevelA[k] = i <= 25 ? 32767 : rint32(std::pow(10.0, (i - 25) * -0.36 / 20.0) * 32768.0);
        if (i == 0)
            t.mixLevelB[k] = 0;
        else if (i <= 25)
            t.mixLevelB[k] = rint32(std::pow(10.0, (-6.0 - (25 - i) * 0.96) / 20.0) * 32768.0);
        else
            t.mixLevelB[k] = std::min(rint32(std::pow(10.0, (50 - i) * -6.0 / 25.0 / 20.0) * 32768.0), 32767);
    }
}

} // namespace

std::unique_ptr<ToneTables> buildToneTables()
{
    auto t = std::make_unique<ToneTables>();
    buildPitchRows(*t);
    buildBend(*t);
    buildDecayCurves(*t);
    buildArcsine(*t);
    buildSpectraCurves(*t);
    buildPartialGain(*t);
    buildDecayScales(*t);
    buildMixLevels(*t);
    return t;
}

} // namespace zarvo
