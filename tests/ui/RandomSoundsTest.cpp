/*
 * Checks the random channel and random kit actions by comparing whole kits captured before and
 * after them. The generator is seeded first, so the results repeat from run to run. Both actions
 * must be undoable in one step, and each test ends up comparing complete kits, which also reveals
 * changes in places no single check names.
 */
#include "EditorFixture.h"

namespace {

using RandomSounds = EditorFixture;
namespace param = zarvo::param;

void setParam(PluginProcessor& processor, int channel, int id, int value)
{
    zarvo::host::setIntValue(processor.channelParam(channel, id), value);
}

} // namespace

TEST_F(RandomSounds, RandomChannelKeepsMixingNameAndCurveInOneUndoStep)
{
    auto& shown = open();
    shown.getRandom().setSeed(7);
    setParam(*processor, 0, param::level, 77);
    setParam(*processor, 0, param::pan, 3);
    setParam(*processor, 0, param::mute_group, 2);
    processor->setChannelName(0, "MY KICK");
    processor->setChannelSetting(ChannelSetting::velocityCurve, 0, 4);
    // Captured after the settings above, so that undoing the random action must bring them back
    // too.
    const auto before = processor->captureKit();

    shown.getActions().randomChannel(0);
    const auto after = processor->captureKit();
    EXPECT_NE(after.channels[0], before.channels[0]);
    for (const int kept : { param::level, param::pan, param::mute_group })
        EXPECT_EQ(after.channels[0][kept], before.channels[0][kept]) << kept;
    EXPECT_EQ(after.channelNames[0], "MY KICK");
    EXPECT_EQ(after.velocityCurve[0], 4);
    EXPECT_EQ(after.name, before.name);

    EXPECT_EQ(undoSteps(*processor), 1);
    // No undo() is called here: this relies on undoSteps() having undone what it counted.
    EXPECT_EQ(processor->captureKit(), before);
}

TEST_F(RandomSounds, RandomKitIsOneUndoStepAndTheSameSeedGivesTheSameKit)
{
    auto& shown = open();
    shown.loadKit(0, 1);
    const auto loaded = processor->captureKit();
    const auto position = processor->getPresetPosition();

    shown.getRandom().setSeed(1234);
    shown.getActions().randomKit();
    const auto first = processor->captureKit();
    EXPECT_EQ(first.name, "RANDOM KIT");
    // The position keeps its bank and index; only the flag is set.
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { position.bank, position.index, true }));
    EXPECT_EQ(shown.kitTitle(), "");
    EXPECT_FALSE(shown.isKitModified());
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        EXPECT_NE(first.channels[static_cast<size_t>(c)], loaded.channels[static_cast<size_t>(c)]) << c;

    // A single undo has to restore the kit and the preset position together.
    processor->undo();
    EXPECT_EQ(processor->captureKit(), loaded);
    EXPECT_EQ(processor->getPresetPosition(), position);

    // The same seed is applied to the same loaded kit, so the result must match in full.
    shown.getRandom().setSeed(1234);
    shown.getActions().randomKit();
    EXPECT_EQ(processor->captureKit(), first);
    shown.getActions().randomKit(); // the source moves on
    EXPECT_NE(processor->captureKit(), first);
}
