/*
 * Checks the starting values of the kit records and that the channel setting defaults lie within
 * their own bounds. The tests share no state: each builds its records on the stack and compares
 * them with literal values, so a changed default fails here.
 */
#include "content/ChannelSetting.h"
#include "content/EditSnapshot.h"
#include "content/Kit.h"

#include <gtest/gtest.h>

namespace {

TEST(KitRecords, DefaultKitIsAnUnnamedInitKit)
{
    const Kit kit;
    EXPECT_EQ(kit.name, "INIT");
    EXPECT_EQ(kit.name, kInitKitName);
    EXPECT_EQ(kit.echoTempo, 90);
    for (size_t c = 0; c < Kit::numChannels; ++c) {
        EXPECT_EQ(kit.channels[c], zarvo::ChannelParams {});
        EXPECT_EQ(kit.velocityCurve[c], 0);
        EXPECT_TRUE(kit.channelNames[c].isEmpty());
    }
    EXPECT_EQ(kRandomKitName, "RANDOM KIT");
}

TEST(KitRecords, MovedFromKitStaysUsable)
{
    Kit source;
    source.name = "MOVED";
    source.channelNames[2] = "Hat";
    Kit target { std::move(source) };
    EXPECT_EQ(target.name, "MOVED");
    EXPECT_EQ(target.channelNames[2], "Hat");
    // After the move, source is valid but its content is unspecified. It is therefore assigned a
    // fresh kit before it is compared, which shows that a moved-from kit can be reused.
    source = Kit {};
    EXPECT_EQ(source, Kit {});
}

TEST(KitRecords, DefaultSnapshotHasNoValuesAndNoPreset)
{
    const EditSnapshot snapshot;
    EXPECT_TRUE(snapshot.values.empty());
    EXPECT_EQ(snapshot.presetBank, -1);
    EXPECT_EQ(snapshot.presetIndex, -1);
    EXPECT_FALSE(snapshot.presetRandom);
    EXPECT_TRUE(snapshot.kitName.isEmpty());
}

TEST(KitRecords, ChannelSettingDefaultsAndBounds)
{
    for (int c = 0; c < Kit::numChannels; ++c) {
        // Notes run upward from 36 and chromatic channels from 1, so index 2 gives note 38 and
        // chromatic channel 3.
        EXPECT_EQ(channelSettingDefault(ChannelSetting::midiNote, c), 36 + c);
        EXPECT_EQ(channelSettingDefault(ChannelSetting::chromaticChannel, c), c + 1);
        for (const auto setting : { ChannelSetting::velocityCurve, ChannelSetting::chromatic, ChannelSetting::output })
            EXPECT_EQ(channelSettingDefault(setting, c), 0);
        // The cast needs the enumerators to run from 0 to numChannelSettings - 1 without gaps.
        for (int s = 0; s < numChannelSettings; ++s) {
            const auto setting = static_cast<ChannelSetting>(s);
            const auto value = channelSettingDefault(setting, c);
            EXPECT_GE(value, boundsOf(setting).minimum);
            EXPECT_LE(value, boundsOf(setting).maximum);
        }
    }
    EXPECT_EQ(boundsOf(ChannelSetting::midiNote).maximum, 127);
    EXPECT_EQ(boundsOf(ChannelSetting::velocityCurve).maximum, 5);
    EXPECT_EQ(boundsOf(ChannelSetting::chromaticChannel).minimum, 1);
    EXPECT_EQ(boundsOf(ChannelSetting::chromaticChannel).maximum, 16);
    EXPECT_EQ(boundsOf(ChannelSetting::output).maximum, 6);
    EXPECT_STREQ(channelSettingName(ChannelSetting::chromaticChannel), "chromaticChannel");
}

} // namespace
