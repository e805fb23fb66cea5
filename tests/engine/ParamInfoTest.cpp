/*
 * Checks the parameter table and the wave index to code mapping against literal values and against
 * each other. The defaults a fresh channel holds are compared with a fixed list, the table rows
 * are checked for consistency, and clamping is tried just outside both ends. Every wave index must
 * map to a distinct code that maps back to it.
 */
#include "engine/ChannelParams.h"
#include "engine/ParamInfo.h"
#include "engine/WaveCodes.h"

#include <gtest/gtest.h>

#include <set>

using namespace zarvo;

TEST(ParamInfo, DefaultChannelHoldsTableDefaultsInIdOrder)
{
    const int32_t expected[numParams] = {0, 25, 0, 0, 0, 0, 25, 0, 0, 0, 24, 25, 90, 0, 0, 50, 26,
                                         50, 25, 0, 25, 0, 0, 25, 0, 120, 50, 25, 0, 0, 20, 0, 50, 20};
    const ChannelParams params;
    for (int32_t id = 0; id < numParams; ++id)
        EXPECT_EQ(params[id], expected[id]) << paramInfo(id).key;
}

TEST(ParamInfo, RowsAreConsistent)
{
    // One bit per storage position, in 7 words of 32, so 224 bits. Bit 37 of a field is word 1,
    // mask 1 << 5, and finding it already set means two fields share it.
    std::set<std::string_view> keys;
    uint32_t usedBits[7] = {};
    for (int32_t id = 0; id < numParams; ++id) {
        const auto& row = paramInfo(id);
        EXPECT_EQ(row.id, id);
        EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
        // The field must hold the maximum itself: 50 needs 6 bits since 50 < 64, and 570 needs 10.
        EXPECT_LT(row.maximum, 1 << row.bitWidth) << row.key << " does not fit its field";
        EXPECT_LE(row.defaultValue, row.maximum) << row.key;
        for (int32_t bit = row.bitOffset; bit < row.bitOffset + row.bitWidth; ++bit) {
            // An assertion that ends the test, because bit 224 would index past the seventh word
            // below.
            ASSERT_LT(bit, 224);
            const uint32_t mask = 1u << (bit % 32);
            EXPECT_EQ(usedBits[bit / 32] & mask, 0u) << row.key << " overlaps at bit " << bit;
            usedBits[bit / 32] |= mask;
        }
    }
}

TEST(ParamInfo, MaximaThatDifferFromFifty)
{
    struct Case { int32_t id; int32_t maximum; };
    const Case cases[] = {{param::noise_dec_lo, 51}, {param::tone_dec_lo, 51}, {param::eq_gain, 48},
                          {param::echo_feedback, 29}, {param::tone_spectra, 99}, {param::tone_pitch, 255},
                          {param::echo_bpm, 570}, {param::mute_group, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(paramInfo(c.id).maximum, c.maximum) << paramInfo(c.id).key;
        EXPECT_EQ(clampParam(c.id, c.maximum + 1), c.maximum);
        EXPECT_EQ(clampParam(c.id, -5), 0);
    }
}

TEST(WaveCodes, IndexAndCodeRoundTrip)
{
    std::set<int32_t> codes;
    for (int32_t index = 0; index < numWaves; ++index) {
        const int32_t code = waveCodeForIndex(index);
        // Out-of-range input gives -1, so a negative code ends the test before it is used for the
        // lookup back.
        ASSERT_GE(code, 0);
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " used twice";
        EXPECT_EQ(waveIndexForCode(code), index);
    }
    EXPECT_EQ(waveCodeForIndex(26), 7);
    EXPECT_EQ(waveNames[26], "d1 Drum head 1");
    EXPECT_EQ(waveCodeForIndex(40), -1);
    EXPECT_EQ(waveCodeForIndex(-1), -1);
    EXPECT_EQ(waveIndexForCode(40), -1);
    EXPECT_EQ(waveIndexForCode(-1), -1);
}
