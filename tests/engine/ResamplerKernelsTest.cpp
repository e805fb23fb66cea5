/*
 * Compares the resampler's vector kernels with plain scalar loops over pseudo-random taps and
 * samples. The fixed seeds make a failing case come back the same on the next run. Each test asks
 * for a kernel by frame count and register width, then takes from the returned group how many
 * frames that kernel really produced, and checks just those. Widths the processor lacks are passed
 * over, so a pass covers only what this machine can run.
 */
#include "engine/ResamplerKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace zarvo::resampling;

// Every kernel, narrow or wide, for every group size, gives each lane of each frame
// the float sum over taps in tap order starting at 0, bit for bit.
TEST(ResamplerKernels, EveryGroupSumsEachLaneInTapOrder)
{
    constexpr int32_t taps = 78; // an odd number of vector-width blocks
    constexpr int32_t stride = 16;
    std::vector<float> scratch(static_cast<size_t>(maxGroupFrames * taps));
    // The last window starts 3 * (maxGroupFrames - 1) rows in and reads taps rows, which leaves
    // three rows spare at the end.
    std::vector<float> ring(static_cast<size_t>((taps + maxGroupFrames * 3) * stride));
    uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(seed)) * 0x1p-31f;
    };
    for (float& v : scratch)
        v = next();
    for (float& v : ring)
        v = next();
    const float* windows[maxGroupFrames];
    for (int32_t f = 0; f < maxGroupFrames; ++f)
        windows[f] = ring.data() + static_cast<size_t>(f * 3 * stride); // overlapping windows

    for (const bool wide : {false, true}) {
        if (wide && !wideRegistersAvailable())
            continue;
        for (const int32_t lanes : {4, 8, 16}) {
            for (int32_t frames = 1; frames <= maxGroupFrames; ++frames) {
                SCOPED_TRACE(testing::Message() << "wide " << wide << " lanes " << lanes << " frames " << frames);
                // The kernel may take fewer frames than asked for, but at least one, so a caller
                // that loops over the remainder makes progress.
                const Group group = groupKernel(lanes, frames, wide);
                ASSERT_GE(group.frames, 1);
                ASSERT_LE(group.frames, frames);
                float sums[maxGroupFrames * sumStride];
                group.kernel(scratch.data(), taps, windows, stride, sums);
                for (int32_t f = 0; f < group.frames; ++f) {
                    for (int32_t c = 0; c < lanes; ++c) {
                        float expected = 0.0f;
                        for (int32_t j = 0; j < taps; ++j)
                            expected += scratch[static_cast<size_t>(f * taps + j)] * windows[f][j * stride + c];
                        // Exact equality is deliberate: float addition depends on order, so a
                        // kernel that added up partial sums would round differently.
                        ASSERT_EQ(sums[f * sumStride + c], expected) << "frame " << f << " lane " << c;
                    }
                }
            }
        }
    }
}

// The main-pair kernels, for every register count: each frame's left and right sums
// read its own tap column and its own input frame (by the step bits), in tap order.
TEST(ResamplerKernels, PairKernelsSumEachFrameOfEachRegisterInTapOrder) {
    if (!pairKernelAvailable())
        GTEST_SKIP() << "no main-pair kernels on this processor";
    constexpr int32_t taps = 64;
    constexpr int64_t tapStride = 71;
    uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    const auto value = [&next] { return static_cast<float>(static_cast<int32_t>(next())) * 0x1p-31f; };
    std::vector<float> tapTable(static_cast<size_t>(maxPairRegisters * taps * tapStride));
    std::vector<float> ring(static_cast<size_t>(2 * maxPairRegisters * (taps + 16)));
    for (float& v : tapTable)
        v = value();
    for (float& v : ring)
        v = value();

    for (const bool sixteen : {false, true}) {
        if (sixteen && !sixteenLanesAvailable())
            continue;
        for (int32_t frames = 1; frames <= maxPairFrames; ++frames) {
            SCOPED_TRACE(testing::Message() << "sixteen lanes " << sixteen << " frames " << frames);
            const PairGroup group = pairGroup(frames, sixteen);
            // Registers are filled whole, so a group may yield more frames than requested; it
            // yields fewer only when maxPairRegisters is the limit.
            ASSERT_GE(group.registers * group.perRegister, std::min(frames, maxPairRegisters * group.perRegister));
            ASSERT_LE(group.registers, maxPairRegisters);
            PairRegister registers[maxPairRegisters];
            // Register r starts r tables plus r columns into the taps and 16 * r frames into the
            // input, so a kernel that mixed up registers would read other numbers.
            for (int32_t r = 0; r < group.registers; ++r)
                registers[r] = {tapTable.data() + r * taps * tapStride + r, ring.data() + 2 * r * (taps / 4),
                                next() & 0xFFu};
            float sums[2 * maxPairFrames];
            group.kernel(registers, taps, tapStride, sums);
            for (int32_t r = 0; r < group.registers; ++r) {
                int32_t offset = 0;
                for (int32_t i = 0; i < group.perRegister; ++i) {
                    for (int32_t ch = 0; ch < 2; ++ch) {
                        float expected = 0.0f;
                        for (int32_t j = 0; j < taps; ++j)
                            expected +=
                                registers[r].taps[j * tapStride + i] * registers[r].window[2 * (j + offset) + ch];
                        // A register's left sums come first, then its right sums: with four frames
                        // per register, register 1, right, frame 2 is at 8 + 4 + 2 = 14.
                        ASSERT_EQ(sums[2 * group.perRegister * r + group.perRegister * ch + i], expected)
                            << "register " << r << " frame " << i << " channel " << ch;
                    }
                    // Bit i moves the frames after i on by one input frame: steps 0101 in binary
                    // give frames 0 to 3 the offsets 0, 1, 1, 2.
                    offset += static_cast<int32_t>((registers[r].steps >> i) & 1u);
                }
            }
        }
    }
}
