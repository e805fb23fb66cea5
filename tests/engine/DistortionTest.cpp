/*
 * Exercises one distortion unit on its own and checks its output against worked-out fixed-point
 * values. A test first calls set with an amount and a type, which loads the coefficients, then
 * feeds process one accumulator value per tick. The hold and ring types carry state from tick to
 * tick, so their tests run thousands of ticks on one object and measure when the output changes.
 */
#include "engine/Distortion.h"

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zarvo;

TEST(Distortion, AmountZeroPassesEveryTypeUnchanged)
{
    for (int32_t type = 0; type <= 2; ++type) {
        Distortion dist;
        dist.set(0, type);
        for (int64_t x : {int64_t{0}, int64_t{12345678}, -int64_t{1} << 30, accMax, accMin})
            EXPECT_EQ(dist.process(x), x) << "type " << type;
    }
    // Coefficients load only when the amount becomes non-zero.
    Distortion dist;
    dist.set(0, Distortion::ring);
    EXPECT_EQ(dist.ringIncrement, 0u);
    dist.set(0, Distortion::sampleHold);
    EXPECT_EQ(dist.holdRate, 0u);
    // Only the chosen type's coefficient loads, so the ring increment stays 0.
    dist.set(50, Distortion::sampleHold);
    EXPECT_EQ(dist.holdRate, 267u);
    EXPECT_EQ(dist.ringIncrement, 0u);
}

TEST(Distortion, SampleAndHoldAtAmount50HoldsFor245Or246Ticks)
{
    Distortion dist;
    dist.set(50, Distortion::sampleHold);
    std::vector<int> taken;
    for (int tick = 0; tick < 100000; ++tick) {
        // The input has no fraction and does not repeat within 30000 ticks, far longer than a
        // hold, so output equals input only on ticks that take a new sample.
        const int64_t x = (int64_t{tick % 30000} + 1) << 16;
        if (dist.process(x) == x)
            taken.push_back(tick);
    }
    ASSERT_GT(taken.size(), 300u);
    int previous = 0;
    for (size_t i = 1; i < taken.size(); ++i) {
        const int interval = taken[i] - taken[i - 1];
        ASSERT_TRUE(interval == 245 || interval == 246) << interval;
        ASSERT_FALSE(interval == 246 && previous == 246); // 65536 / 267 = 245.45 ticks
        previous = interval;
    }
    // One tick of error at the ends shifts a mean over some 400 intervals by about 0.0025, well
    // inside the tolerance.
    const double mean = double(taken.back() - taken.front()) / double(taken.size() - 1);
    EXPECT_NEAR(mean, 65536.0 / 267.0, 0.01);
}

TEST(Distortion, SampleAndHoldRepeatsTheTakenValue)
{
    Distortion dist;
    dist.set(25, Distortion::sampleHold);
    int64_t held = 0;
    for (int tick = 0; tick < 5000; ++tick) {
        // The low half is always 0x1234, while a held value has a zero low half, so y == x marks a
        // fresh sample and cannot be a repeat.
        const int64_t x = (int64_t{tick} * 37 % 60000 - 30000) * 65536 + 0x1234;
        const int64_t y = dist.process(x);
        if (y == x)
            held = (x >> 16) * 65536; // the fraction is not kept
        else
            ASSERT_EQ(y, held);
    }
}

TEST(Distortion, RingAtAmount1ModulatesAt1Point16Hz)
{
    Distortion dist;
    dist.set(1, Distortion::ring);
    ASSERT_EQ(dist.ringIncrement, 2u);
    const int64_t x = int64_t{1} << 30;
    std::vector<int> crossings;
    bool positive = true;
    for (int tick = 0; tick < 100000; ++tick) {
        // Half the input passes unmodulated; taking it off leaves the part whose sign follows the
        // ring oscillator.
        const int64_t modulated = dist.process(x) - (x >> 1);
        if ((modulated > 0) != positive && modulated != 0) {
            positive = modulated > 0;
            crossings.push_back(tick);
        }
    }
    ASSERT_GE(crossings.size(), 4u);
    for (size_t i = 1; i < crossings.size(); ++i)
        EXPECT_NEAR(crossings[i] - crossings[i - 1], 16384, 1); // half a cycle of 32768 ticks
    EXPECT_NEAR(38085.9375 / 32768.0, 1.16, 0.01);
}

TEST(Distortion, OverdrivenDriveStaysWithinTheCurve)
{
    const auto& curve = engineTables().driveCurve;
    const int64_t lowest = *std::min_element(curve.begin(), curve.end());
    const int64_t highest = *std::max_element(curve.begin(), curve.end());
    for (int32_t amount = 1; amount <= 50; ++amount) {
        Distortion dist;
        dist.set(amount, Distortion::drive);
        // The curve's extremes, scaled to the accumulator and passed through the makeup gain,
        // bound the output however far the input is overdriven.
        const int64_t floor = wmul(lowest * 65536, dist.driveMakeup);
        const int64_t ceiling = wmul(highest * 65536, dist.driveMakeup);
        for (int64_t x = accMin; x <= accMax - (int64_t{1} << 33); x += (int64_t{1} << 33) + 12345) {
            const int64_t y = dist.process(x);
            ASSERT_GE(y, floor) << "amount " << amount << " x " << x;
            ASSERT_LE(y, ceiling) << "amount " << amount << " x " << x;
        }
        // With enough gain, hard negative drive reaches the bottom of the curve while positive
        // drive flattens near a third of it.
        if (dist.driveGain >= 2048) {
            EXPECT_LE(dist.process(accMin), wmul(int64_t{curve[1]} * 65536, dist.driveMakeup)) << amount;
            // floor is negative, so -floor / 2 is half the depth of the negative side.
            EXPECT_LT(dist.process(accMax), -floor / 2) << amount;
        }
    }
}
