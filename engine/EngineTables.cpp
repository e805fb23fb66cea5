/*
 * Computes the engine's lookup tables from formulas in double precision, rounded to integers, and
 * evaluates decay coefficients in fixed point. buildEngineTables() runs builders that fill
 * separate arrays and read none of each other's, so their order is free; inside a builder,
 * correct() must follow the loop whose entries it adjusts. decayCoefficient() works from the
 * finished tables for small steps and from a power series for the rest.
 */
#include "engine/EngineTables.h"
#include "engine/EngineLayout.h"

#include "engine/FixedPoint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace zarvo {
namespace {

constexpr double pi = 3.14159265358979323846;

// Nearest integer, ties to even (the default rounding mode).
int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Chebyshev series of the first kind, sum of c[n] * T_n(x).
template <size_t N>
double chebyshev(const std::array<double, N>& c, double x)
{
    // Runs the recurrence T_n = 2x * T_(n-1) - T_(n-2). Callers map their index range into -1..1,
    // where each T_n stays within -1..1 too.
    double tPrev = 1.0, t = x;
    double sum = c[0] * tPrev + (N > 1 ? c[1] * t : 0.0);
    for (size_t n = 2; n < N; ++n) {
        const double tNext = 2.0 * x * t - tPrev;
        tPrev = t;
        t = tNext;
        sum += c[n] * t;
    }
    return sum;
}

constexpr std::array<double, 12> seriesC1{19146.95857, 16693.29019, -2877.342, -1063.032314, 675.9523549,
                                          -89.55592925, -50.87945517, 29.25663926, -5.190640424,
                                          -1.249605838, 1.033718603, -0.2559861529};
constexpr std::array<double, 12> seriesC2{9.104272681, -0.3693533518, 0.2765255212, -0.1731968567,
                                          0.09221348489, -0.04237338077, 0.017066243, -0.006095500431,
                                          0.001949024805, -0.0005710990321, 0.0001421883172, -4.572888152e-05};
constexpr std::array<double, 13> seriesC3{-20469.16757, 16663.43832, 4477.030735, -318.7485792,
                                          -362.1561828, 55.46384026, -35.7294652, -19.77686622,
                                          5.978651644, 5.257940435, -0.5667521488, -1.274272819, 0.7092044569};
constexpr std::array<double, 13> seriesC4{7829.540008, 4081.421534, -2334.613414, 1137.973537,
                                          -417.7393178, -22.32973337, 100.6769, -62.50561442,
                                          -56.03388549, -14.3527688, -1.875720614, -0.1178960566, 0.1384225406};

// Moves the listed entries by one unit after rounding. It changes the table in place, so a second
// run would shift them again.
template <size_t N>
void correct(std::array<int32_t, N>& table, std::initializer_list<int> up, std::initializer_list<int> down)
{
    for (int i : up)
        ++table[static_cast<size_t>(i)];
    for (int i : down)
        --table[static_cast<size_t>(i)];
}

// Coefficients run from the constant term upwards.
double polynomial(std::initializer_list<double> c, double x)
{
    double sum = 0.0, power = 1.0;
    for (double coefficient : c) {
        sum += coefficient * power;
        power *= x;
    }
    return sum;
}

void buildSine(EngineTables& t)
{
    // Only the first quarter is computed. Its peak at 512 would be 32768, one more than int16_t
    // holds, hence the clamp.
    for (int i = 0; i <= 512; ++i) {
        const double v = std::floor(32768.0 * std::sin(2.0 * pi * i / 2048.0));
        t.sine[static_cast<size_t>(i)] = static_cast<int16_t>(std::min(v, 32767.0));
    }
    for (int i = 0; i <= 512; ++i)
        t.sine[static_cast<size_t>(1024 - i)] = t.sine[static_cast<size_t>(i)];
    // Negating the first half instead of flooring negative sines keeps both halves symmetric: the
    // trough is -32767, and entry 2048 is 0 like entry 0.
    for (int i = 0; i <= 1024; ++i)
        t.sine[static_cast<size_t>(1024 + i)] = static_cast<int16_t>(-t.sine[static_cast<size_t>(1024 - i)]);
}

void buildDistortion(EngineTables& t)
{
    for (int i = 1; i <= 50; ++i)
        t.ringIncrement[static_cast<size_t>(i)] = roundEven(std::pow(1.1274458, i) * 8.96453 - 8.37823);

    // Maps 1..50 onto -1..1, the range of the series.
    for (int i = 1; i <= 50; ++i)
        t.driveGain[static_cast<size_t>(i)] = roundEven(chebyshev(seriesC1, (i - 1) / 24.5 - 1.0));
    correct(t.driveGain, {}, {4});

    // The fit below starts at index 2, so this entry is set directly. The series there gives the
    // logarithm, and exp turns it into the gain.
    t.driveMakeup[1] = 32767;
    for (int i = 2; i <= 50; ++i)
        t.driveMakeup[static_cast<size_t>(i)] = roundEven(std::exp(chebyshev(seriesC2, (i - 2) / 24.0 - 1.0)));
    correct(t.driveMakeup, {}, {12});

    for (int i = 1; i <= 50; ++i) {
        // At 50 the line would still give 17; using 0 removes the product term altogether.
        const int32_t c = i == 50 ? 0 : 32767 - 655 * i;
        const int64_t k = fmul(c, c);
        t.sampleHoldRate[static_cast<size_t>(i)] = rnd(k * 65000) + 267;
    }

    // Two fits share the curve. Index 128 belongs to the first, at argument 1; the second begins
    // at 129 with -0.984375.
    for (int i = 0; i <= 128; ++i)
        t.driveCurve[static_cast<size_t>(i)] = roundEven(chebyshev(seriesC3, i / 64.0 - 1.0));
    for (int i = 129; i <= 256; ++i)
        t.driveCurve[static_cast<size_t>(i)] = roundEven(chebyshev(seriesC4, (i - 128) / 64.0 - 1.0));
    correct(t.driveCurve, {54, 85, 130, 151}, {48, 120, 155, 176, 189, 225, 227});
}

void buildEqualizer(EngineTables& t)
{
    for (int i = 0; i <= 50; ++i) {
        const size_t n = static_cast<size_t>(i);
        // Angular frequency per tick, from about 49.4 Hz at step 0 to about 11.85 kHz at step 50.
        // It never reaches 0, so the division by q below is defined.
        const double w = (std::pow(1.0867358333, i) * 187.358977 - 137.953441) * 2.0 * pi / engineRate;
        const double s = std::sin(w);
        const double a = 1.0 + s;
        const double q = 2.0 * std::sin(w / 2.0) / std::sqrt(a);
        // Q14 rather than Q15, because q exceeds 1 at the upper steps, reaching about 1.19.
        t.eqCoefA[n] = roundEven(q * 16384.0);
        t.eqCoefB[n] = roundEven(2.0 * s / (a * q) * 16384.0);

        // Same form with a quarter of the sine and slightly different constants, so this pair
        // cannot be derived from the first.
        const double w2 = (std::pow(1.086735, i) * 187.3628 - 137.9309) * 2.0 * pi / engineRate;
        const double s2 = 0.25 * std::sin(w2);
        const double a2 = 1.0 + s2;
        const double q2 = 2.0 * std::sin(w2 / 2.0) / std::sqrt(a2);
        t.eqCoefC[n] = roundEven(q2 * 16384.0);
        t.eqCoefD[n] = roundEven(2.0 * s2 / (a2 * q2) * 16384.0);
    }
    correct(t.eqCoefC, {31, 47, 50}, {5, 32});

    for (int i = 0; i <= 48; ++i) {
        // Each piece covers 12 steps with its own argument from 0; only the last reaches 1, at
        // index 48. Index 24 gives -0.47, which rounds to 0.
        double v;
        if (i < 12)
            v = polynomial({-3856.137363, -1.705294706, 1082.085914, -311.1608392}, i / 12.0);
        else if (i < 24)
            v = polynomial({-3087.010989, 1234.027972, 1852.939061}, (i - 12) / 12.0);
        else if (i < 36)
            v = polynomial({-0.4734970913, 4958.957278, 3884.083093, -3504.098725, 849.7836281}, (i - 24) / 12.0);
        else
            v = polynomial({6187.871041, 5596.020156, 14458.34019, -16707.29494, 7043.323734, -1278.407239},
                           (i - 36) / 12.0);
        t.eqGainCoef[static_cast<size_t>(i)] = roundEven(v);
        // 8231 is 32768 * 10^-0.6, so the falling part joins the flat one; from there each step
        // takes off 0.5 dB, 12 dB at index 48.
        t.eqGainLevel[static_cast<size_t>(i)] =
            i <= 24 ? 8231 : roundEven(32768.0 * std::pow(10.0, -0.6 - (i - 24) / 40.0));
    }
    correct(t.eqGainCoef, {19, 29, 34, 45}, {25, 31});
}

void buildEnvelopes(EngineTables& t)
{
    for (int i = 0; i <= 50; ++i) {
        const size_t n = static_cast<size_t>(i);
        // Length in ticks; step 0 gives 38.0859375, one millisecond at engineRate. decayStep is
        // its reciprocal scaled by 2^32, so about b additions of it span the 32-bit range.
        const double b = (std::pow(1.1146037952, i) - 1.0) * 673.91886 + 38.0859375;
        t.decayLength[n] = roundEven(b);
        t.decayLengthSixteenth[n] = roundEven(b * 0.0625);
        t.decayStep[n] = roundEven(4294967296.0 / b);
        t.decayKnee[n] = roundEven(std::min(0.2150915 * b, 32767.0));
    }

    // The formula would give about 64820 at 0, so this entry is capped by hand; index 1 gives
    // 1753.
    t.reciprocalCurve[0] = 3500;
    for (int i = 1; i <= 1024; ++i)
        t.reciprocalCurve[static_cast<size_t>(i)] = roundEven(1802.0 / (i + 0.0278));

    // Not a point of the curve below, which would give about 451 million at 0.
    t.attackRate[0] = 980612377;
    for (int i = 1; i <= 50; ++i)
        t.attackRate[static_cast<size_t>(i)] =
            roundEven(2147483648.0 / ((std::pow(1.096478190142, i) - 1.0) * 384.65847 + 4.7607421875));

    for (int i = 0; i <= 50; ++i) {
        // The quotient scales the exponential to run exactly from 15 to 200. The period then falls
        // from 1270 to 95 control steps.
        const double a = (std::pow(1.05, i) - 1.0) * 185.0 / (std::pow(1.05, 50) - 1.0) + 15.0;
        t.lfoIncrement[static_cast<size_t>(i)] = roundEven(a * 2147483648.0 / controlRate);
        t.lfoPeriod[static_cast<size_t>(i)] = roundEven(controlRate / a);
    }

    // Index 0 has no formula, as it would divide by zero. For the others, i multiplications by the
    // coefficient give 10^-1.8, a drop of 36 dB.
    t.decaySmall[0] = 1;
    for (int i = 1; i <= 4; ++i)
        t.decaySmall[static_cast<size_t>(i)] = roundEven(32768.0 * std::pow(10.0, -1.8 / i));
}

void buildNoiseFilter(EngineTables& t)
{
    for (int i = 0; i < 512; ++i) {
        // Runs from 50 Hz to 17100 Hz, below half of engineRate, so the tangent stays positive and
        // finite; the loops below would not end otherwise.
        const double f = (std::pow(64.0, i / 511.0) - 1.0) * 270.63492063492066 + 50.0;
        const double tangent = std::tan(f * pi / engineRate);
        int e = 0;
        // Scales the tangent into 0.5..1 so that the mantissa keeps its full precision. At 50 Hz
        // it is about 0.00412, and e = 7 brings it to about 0.528; the tangent is the mantissa
        // times 2^-e.
        while (std::ldexp(tangent, e) >= 1.0)
            --e;
        while (std::ldexp(tangent, e) < 0.5)
            ++e;
        t.filterFreqExponent[static_cast<size_t>(i)] = e;
        t.filterFreqMantissa[static_cast<size_t>(i)] = roundEven(std::ldexp(tangent, e) * 32768.0);
    }
    for (int i = 0; i <= 512; ++i)
        t.resonanceDamping[static_cast<size_t>(i)] =
            roundEven(std::min(32768.0 / std::sqrt(1.0 + i * 0.125), 32767.0));
}

void buildVelocityAndEcho(EngineTables& t)
{
    for (int curve = 0; curve < 5; ++curve) {
        for (int p = 0; p <= 32; ++p) {
            // Point 32 repeats point 31, so each curve has 33 entries and an index one past the
            // top still reads the top value.
            const double x = std::min(p, 31) / 31.0;
            double v = 0.0;
            switch (curve) {
                // Every curve reaches 1 at x = 1, where the scaled value is clamped to 32767. The
                // logarithmic ones start at 0, the linear ones at 0.3 and 0.6.
                case 0: v = std::log(1.0 + 5.0 * x) / std::log(6.0); break;
                case 1: v = std::log(1.0 + 40.0 * x) / std::log(41.0); break;
                case 2: v = std::log(1.0 + 450.0 * x) / std::log(451.0); break;
                case 3: v = 0.3 + 0.7 * x; break;
                default: v = 0.6 + 0.4 * x; break;
            }
            t.velocityCurves[static_cast<size_t>(curve * 33 + p)] = roundEven(std::min(32768.0 * v, 32767.0));
        }
    }
    // Rises from 4000 at index 1 to about 27850 at 20, or 0.85 in Q15, so even the strongest
    // setting loses level with each repeat.
    for (int i = 1; i <= 20; ++i)
        t.echoFeedbackGain[static_cast<size_t>(i)] = roundEven(28622.2782 - std::pow(0.833259, i) * 29549.8399);
}

} // namespace

std::unique_ptr<EngineTables> buildEngineTables()
{
    auto t = std::make_unique<EngineTables>();
    buildSine(*t);
    buildDistortion(*t);
    buildEqualizer(*t);
    buildEnvelopes(*t);
    buildNoiseFilter(*t);
    buildVelocityAndEcho(*t);
    return t;
}

int32_t decayCoefficient(int32_t step)
{
    // Small steps come from the table: 0 cannot divide, and at 4 the quotient below would be
    // -33953, outside Q15. At 5 it is -27162 and fits.
    if (step <= 4)
        return engineTables().decaySmall[static_cast<size_t>(std::max(step, 0))];

    // 135812 / 32768 is about 4.1447, the natural logarithm of 10^1.8, so x is the exponent behind
    // the decaySmall formula.
    const int32_t x = clampQ15(-135812 / step);
    const int32_t x2 = fmul(x, x);
    const int32_t x3 = fmul(x2, x);
    const int32_t x4 = fmul(x2, x2);
    const int32_t x5 = fmul(x3, x2);
    const int32_t x6 = fmul(x5, x);
    // y enters the sum unrounded, while x7, its rounded form, feeds only the last product.
    const int64_t y = int64_t{x6} * x * 2;
    const int32_t x7 = rnd(y);

    // 1 << 31 stands for 1.0, and 65536 lifts the Q15 x to that scale. The weights for x2 to x5
    // are 65536 over 2, 6, 24 and 120, rounded down.
    int64_t acc = sat40((int64_t{1} << 31) + int64_t{x} * 65536);
    acc = sat40(acc + int64_t{x2} * 32768);
    acc = sat40(acc + int64_t{x3} * 10922);
    acc = sat40(acc + int64_t{x4} * 2730);
    acc = sat40(acc + int64_t{x5} * 546);
    acc = sat40(acc + y);
    acc = sat40(acc + int64_t{x7} * x * 2);
    return rnd(acc);
}

} // namespace zarvo
