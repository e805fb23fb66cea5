#include "engine/ToneArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace zarvo;

namespace {

double valueOf(ScaledValue s) { return s.mantissa / 32768.0 * std::ldexp(1.0, -s.exponent); }

} // namespace

TEST(ToneArithmetic, RoundingAndShifts)
{
    EXPECT_EQ(rnd(0x18000), 2); // ties to even
    EXPECT_EQ(rnd(0x28000), 2);
    EXPECT_EQ(rnd(0x7FFFFFFFFF), 32767);
    EXPECT_EQ(rnd17(0x30000), 2);  // 1.5 ties to even
    EXPECT_EQ(rnd17(0x10001), 0);  // just above one half still counts as a tie (lowest bit ignored)
    EXPECT_EQ(rnd18(0x20003), 0);
    EXPECT_EQ(rnd18(0x60000), 2);
    EXPECT_EQ(sat16(40000), 32767);
    EXPECT_EQ(sat16(-40000), -32768);

    EXPECT_EQ(shiftAcc(0x100000, 4), 0x10000);
    EXPECT_EQ(shiftAcc(-0x100000, 30), -0x10);     // clamped to 16
    EXPECT_EQ(shiftAcc(0x10, -4), 0x100);
    EXPECT_EQ(shiftAcc(int64_t{1} << 30, -16), accMax); // saturates
    EXPECT_EQ(shiftAcc(-(int64_t{1} << 30), -40), accMin);
    EXPECT_EQ(shiftRound(0x30000, 1), 2); // 1.5 -> 2
    EXPECT_EQ(shiftRound(0x8000, -1), 1);
    EXPECT_EQ(shiftRound(0x7FFFFFFFFFFF, 70), 0);

    const std::pair<int32_t, int32_t> norms[] = {{0, 15},      {-1, 15},     {1, 14},     {0x4000, 0},
                                                 {0x7FFF, 0},  {-0x8000, 0}, {0x2000, 1}, {-0x2001, 1},
                                                 {0x12345, 1}}; // 16 bits of 0x12345 = 0x2345
    for (auto [x, expected] : norms)
        EXPECT_EQ(norm(x), expected) << x;
}

TEST(ToneArithmetic, WordsAndDecaySteps)
{
    EXPECT_EQ(dbl(0x12345678), 0x2468ACF0);
    EXPECT_EQ(dbl(0x40000000), 0x7FFF0000);                     // high half saturates, low half wraps
    EXPECT_EQ(dbl(0x4000C000), static_cast<int32_t>(0x7FFF8000));
    EXPECT_EQ(dbl(-0x40000001), static_cast<int32_t>(0x8000FFFE));
    EXPECT_EQ(dbl(0x00800000), 0x01000000);
    EXPECT_EQ(dblHigh(0x1234ABCD), 0x2468ABCD);
    EXPECT_EQ(withHigh(0x1234ABCD, -1), static_cast<int32_t>(0xFFFFABCD));

    EXPECT_EQ(linearDecayStep(0x00050000, 0x00048000), 0x8000);
    EXPECT_EQ(linearDecayStep(0x00050000, 0x00060000), 0);  // below zero: low 16 bits of -0x10000
    EXPECT_EQ(linearDecayStep(0x10, 0x20), 0xFFF0);         // low 16 bits of -0x10
    EXPECT_EQ(exponentialDecayStep(0x40000000, 1024), 0x3F000000); // loses 1/64
    EXPECT_EQ(exponentialDecayStep(0x7FFFFFFF, 65535), 0x7FFFFFFF - 0x7FFF * 65535);
}

TEST(ToneArithmetic, ScaledValues)
{
    const ScaledValue product = scaledMul(scaledOne, scaledOne);
    EXPECT_EQ(product, (ScaledValue{-2, 8192})); // still 1.0
    // A product is renormalised before rounding, so small mantissas keep their precision.
    const ScaledValue tiny = scaledMul({0, 300}, {0, -500});
    EXPECT_NEAR(valueOf(tiny), (300 / 32768.0) * (-500 / 32768.0), 1e-7);
    EXPECT_GE(std::abs(tiny.mantissa), 16384);

    EXPECT_EQ(scaledApply(scaledOne, 1234), 1234);
    EXPECT_EQ(scaledApply({0, 16384}, 1001), 500); // 500.5 ties to even
    EXPECT_EQ(scaledApply({-1, 16384}, -20000), -20000);
    EXPECT_EQ(scaledApply({-2, 16384}, 20000), 32767); // x 2, clamped
    EXPECT_EQ(scaledApply({-1, 16384}, 110000), 32767); // wide operands clamp instead of wrapping

    EXPECT_NEAR(valueOf(scaledPow4({0, 16384})), 1.0 / 16.0, 1e-9);
    EXPECT_NEAR(valueOf(scaledPow4({-3, 20000})), std::pow(20000 / 32768.0 * 8.0, 4), 1e-2);
}

TEST(ToneArithmetic, ReciprocalOfAnIncrement)
{
    for (int32_t inc : {14, 450, 757, 5000, 22217}) {
        for (int32_t k : {8192, 16384}) {
            const Reciprocal rc = reciprocal(inc, k);
            EXPECT_NEAR(rc.r * std::ldexp(1.0, rc.shift) / 32768.0, double(k) / inc, double(k) / inc * 1e-3)
                << inc << " " << k;
        }
    }
    EXPECT_EQ(reciprocal(16384, 16384).r, -32768); // the 16-bit quotient wraps
    EXPECT_EQ(reciprocal(0, 8192).shift, 15);       // zero counts as one
}

// A saw at increment 450: exact ramps away from the jump, and the jump spread over a few
// samples instead of one full-scale step.
TEST(ToneArithmetic, BandLimitedSaw)
{
    const int32_t inc = 450;
    const Reciprocal rc = reciprocal(inc, 16384);
    EXPECT_EQ(blSaw(10000, rc.r, rc.shift), wrap16(10000 - 32768));
    EXPECT_EQ(blSaw(-10000, rc.r, rc.shift), wrap16(-10000 + 32768));
    EXPECT_EQ(blSaw(3 * inc, rc.r, rc.shift), wrap16(3 * inc - 32768)); // |t| saturated beyond two increments

    int32_t largest = 0;
    int32_t previous = blSaw(0, rc.r, rc.shift);
    for (int32_t p = inc; p < 4 * 65536; p += inc) {
        const int32_t s = blSaw(p, rc.r, rc.shift);
        largest = std::max(largest, std::abs(s - previous));
        previous = s;
    }
    EXPECT_LT(largest, 40000);
    EXPECT_GT(largest, 16000); // the saw still falls within a few samples
}

TEST(ToneArithmetic, BandLimitedTriangle)
{
    const int32_t inc = 757;
    const Reciprocal rc = reciprocal(inc, 8192);
    for (int32_t p : {-32768, -20000, -1, 0, 1, 16384, 32767})
        EXPECT_EQ(blTriangle(p, 0, rc.r, rc.shift), int64_t{std::abs(p)} * 65536 - (int64_t{1} << 30)) << p;
    // Away from the corners the correction vanishes even with the increment as its scale.
    for (int32_t p : {-20000, -5000, 5000, 20000})
        EXPECT_EQ(blTriangle(p, inc, rc.r, rc.shift), int64_t{std::abs(p)} * 65536 - (int64_t{1} << 30)) << p;
    int64_t largest = 0;
    int64_t previous = blTriangle(0, inc, rc.r, rc.shift);
    for (int32_t p = inc; p < 4 * 65536; p += inc) {
        const int64_t v = blTriangle(p, inc, rc.r, rc.shift);
        EXPECT_LE(std::abs(v), (int64_t{1} << 30) + (int64_t{1} << 25)) << p;
        largest = std::max(largest, std::abs(v - previous));
        previous = v;
    }
    EXPECT_LE(largest, int64_t{inc} * 65536 + (int64_t{1} << 20)); // no step steeper than the ramp
}

TEST(ToneArithmetic, LowpassCascadesSettleAtTheirInput)
{
    std::array<int32_t, 4> y{};
    int64_t out = 0;
    for (int i = 0; i < 2000; ++i)
        out = lowpass4(y, 10000, 32767 - 4000, 4000);
    // Each stage passes c / (32768 - a) = 4000/4001 and stops within its rounding dead band.
    EXPECT_NEAR(rnd(out), 10000, 30);
    EXPECT_NEAR(y[3], 10000, 30);

    std::array<int32_t, 4> w{};
    for (int i = 0; i < 2000; ++i)
        out = lowpass4w(w, int64_t{10000} << 16, 32767 - 4000, 4000);
    EXPECT_NEAR(out >> 16, 9990, 2); // word states keep their fraction: only the gain is lost
    EXPECT_EQ(w[3], pack(out));

    std::array<int32_t, 4> rising{};
    for (int i = 0; i < 100; ++i)
        out = lowpass4w(rising, accMax, 32767, 32767); // a gain above 1 clamps, never wraps
    for (int32_t state : rising)
        EXPECT_EQ(highHalf(state), 32767);
    EXPECT_GT(out, int64_t{1} << 31);
}

TEST(ToneArithmetic, TableReaders)
{
    EXPECT_EQ(sineAt(16384), 32767);
    EXPECT_EQ(sineAt(-16384), -32767); // read unsigned: 49152
    EXPECT_EQ(sineInterpolated(16), (engineTables().sine[0] + engineTables().sine[1]) / 2);
    EXPECT_EQ(sineInterpolated(65535), engineTables().sine[2047] + ((engineTables().sine[2048] - engineTables().sine[2047]) * 31 >> 5));
    const auto& curve = engineTables().reciprocalCurve;
    EXPECT_EQ(reciprocalCurveAt(64), curve[2]);
    EXPECT_EQ(reciprocalCurveAt(80), curve[2] + ((curve[3] - curve[2]) * 16 >> 5));
    EXPECT_EQ(stepSquare(50), 32766);
    EXPECT_EQ(stepSquare(25), rnd(int64_t{16375} * 16375 * 2));
    EXPECT_EQ(rateWord(17620), 17620 * 512);
    EXPECT_EQ(rateWord(17621), 9021634);
    EXPECT_EQ(rateWord(-1), 9021634); // read unsigned
}

TEST(ToneArithmetic, RetuneFromSilence)
{
    for (int32_t start : {0, 5000, 16383, -16384, 20000, -20000}) {
        uint16_t phase = static_cast<uint16_t>(start);
        EXPECT_EQ(retune(12000, 0, phase, 8000, false), 8000);
        EXPECT_EQ(phase, 0) << start;
        phase = static_cast<uint16_t>(start);
        EXPECT_EQ(retune(0, 0, phase, 8000, true), 1); // never zero
        const bool inside = start >= -16384 && start <= 16383;
        EXPECT_EQ(phase, inside ? 0 : 32767) << start;
    }
}

// A new hit on a ringing oscillator keeps its output: A x sin(new phase) equals the old
// b x sin(old phase), on the same slope.
TEST(ToneArithmetic, RetuneKeepsTheOutputContinuous)
{
    const auto& sine = engineTables().sine;
    for (int32_t b : {3000, 12000}) {
        for (int32_t oldPhase = 0; oldPhase < 65536; oldPhase += 1531) {
            uint16_t phase = static_cast<uint16_t>(oldPhase);
            const int32_t before = rnd(int64_t{b} * sine[static_cast<size_t>(oldPhase >> 5)] * 2);
            const int32_t a = retune(20000, b, phase, 32767, false);
            EXPECT_GE(a, std::abs(before));
            const int32_t after = rnd(int64_t{a} * sine[phase >> 5] * 2);
            EXPECT_NEAR(after, before, a / 200 + 2) << b << " " << oldPhase;
            const bool risingBefore = wrap16(oldPhase) > -16384 && wrap16(oldPhase) < 16384;
            const bool risingAfter = wrap16(phase) >= -16384 && wrap16(phase) <= 16384;
            EXPECT_EQ(risingBefore, risingAfter) << b << " " << oldPhase;
        }
    }
}

TEST(ToneArithmetic, StrikeSplitsTheAmplitude)
{
    int32_t wordA = 0x00001234, wordB = 0x00005678, exponent = 3;
    uint16_t phase = 777;
    const int32_t level = 32767;
    const int64_t base = int64_t{level >> 1} * 65536;
    strike(level, 0, base, wordA, wordB, exponent, phase, 8192);
    EXPECT_EQ(highHalf(wordA), 0);
    EXPECT_EQ(wordA & 0xFFFF, 0x1234); // low halves kept
    EXPECT_EQ(highHalf(wordB), 4 * 4096); // t = level / 8, rounded
    EXPECT_EQ(wordB & 0xFFFF, 0x5678);
    EXPECT_EQ(exponent, 0);
    EXPECT_EQ(phase, 0);

    int32_t a2 = 0, b2 = 0, e2 = 0;
    uint16_t p2 = 0;
    strike(level, 32767, base, a2, b2, e2, p2, 24575);
    EXPECT_GT(highHalf(a2), 0);
    // 2 x punch + body = 4 x the new amplitude (min(t, limit) from silence).
    const int32_t t = sat16(rnd18(sat40(base + sat40(int64_t{32767} * 16383 * 4))));
    EXPECT_NEAR(2 * highHalf(a2) + highHalf(b2), 4 * std::min(t, 24575), 4);
}
