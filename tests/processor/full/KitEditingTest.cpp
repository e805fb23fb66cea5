/*
 * Checks the edit history and what counts as part of a kit. Changes made between beginEdit and
 * endEdit become one undo step, recorded when the outermost edit closes and only if something
 * differs. Undo and redo move between whole snapshots of the kit state, while settings such as the
 * MIDI note stay outside them. Most tests use the pitch of the first channel, which starts at 120,
 * as a simple value to follow.
 */
#include "ProcessorFixture.h"

using KitEditing = ProcessorFixture;

namespace {

void setPitch(PluginProcessor& p, int value)
{
    zarvo::host::setIntValue(p.channelParam(0, zarvo::param::tone_pitch), value);
}

int pitch(PluginProcessor& p) { return zarvo::host::getIntValue(p.channelParam(0, zarvo::param::tone_pitch)); }

} // namespace

TEST_F(KitEditing, UndoKeepsTwoHundredSteps)
{
    // Each round changes the pitch, the first from 120 to 0, so 201 steps are offered and the
    // oldest one falls out of the history.
    for (int i = 0; i < 201; ++i) {
        processor->beginEdit();
        setPitch(*processor, i);
        processor->endEdit();
    }
    int undone = 0;
    // Undoing ends at 0, the state after the dropped step, rather than at the initial 120.
    while (processor->canUndo()) {
        processor->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 200);
    EXPECT_EQ(pitch(*processor), 0); // the first edit (120 -> 0) can no longer be undone
}

TEST_F(KitEditing, NestedEditsRecordOneStepAndNoOpsRecordNone)
{
    processor->beginEdit();
    // Only the outer pair records. The change to 11 follows the inner endEdit but still belongs to
    // the same step, so a single undo goes from 11 back to 120.
    processor->beginEdit();
    setPitch(*processor, 10);
    processor->endEdit();
    setPitch(*processor, 11);
    processor->endEdit();
    processor->endEdit(); // unbalanced: ignored
    processor->undo();
    EXPECT_EQ(pitch(*processor), 120);
    EXPECT_FALSE(processor->canUndo());
    EXPECT_TRUE(processor->canRedo());

    // Start and end are compared, not the values in between, so nothing is recorded.
    processor->beginEdit(); // a drag that returns to its start value
    setPitch(*processor, 50);
    setPitch(*processor, 120);
    processor->endEdit();
    EXPECT_FALSE(processor->canUndo());
    EXPECT_TRUE(processor->canRedo()); // a no-op keeps redo

    processor->beginEdit();
    setPitch(*processor, 99);
    processor->endEdit();
    EXPECT_FALSE(processor->canRedo()); // a real edit clears it
}

TEST_F(KitEditing, UndoWaitsForAnOpenEdit)
{
    processor->beginEdit();
    setPitch(*processor, 10);
    processor->endEdit();
    // While this edit is open, undo does nothing. It then closes without a change and adds no
    // step, so the next undo reverts the change to 10.
    processor->beginEdit();
    processor->undo();
    EXPECT_EQ(pitch(*processor), 10);
    processor->endEdit();
    processor->undo();
    EXPECT_EQ(pitch(*processor), 120);
}

TEST_F(KitEditing, UndoRestoresKitStateButNotSettings)
{
    // The outer edit makes applying the kit a single step, even with the setting change that
    // follows it.
    processor->beginEdit();
    Kit kit;
    kit.name = "FAT KIT";
    kit.channelNames[2] = "snare";
    kit.velocityCurve[1] = 9; // clamped to 5
    kit.channels[0][zarvo::param::echo_bpm] = 300; // not part of a kit's sound
    kit.channels[0][zarvo::param::tone_pitch] = 77;
    kit.echoTempo = 200;
    processor->applyKit(kit, PresetPosition { 0, 3, false });
    processor->setChannelSetting(ChannelSetting::midiNote, 0, 60);
    processor->endEdit();

    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::velocityCurve, 1), 5);
    EXPECT_EQ(processor->getKitName(), "FAT KIT");
    EXPECT_EQ(processor->getChannelName(2), "snare");
    // The kit passed in had curve 9 and echo_bpm 300, yet both sides agree. The loaded kit is
    // therefore kept in its cleaned form; otherwise the kit would look edited right after loading.
    EXPECT_EQ(processor->captureKit(), processor->getLoadedKit());
    EXPECT_EQ(processor->captureKit().channels[0][zarvo::param::echo_bpm], 90);
    EXPECT_EQ(zarvo::host::getIntValue(processor->echoTempoParam()), 200);

    processor->undo();
    EXPECT_EQ(processor->getKitName(), "INIT");
    EXPECT_EQ(processor->getChannelName(2), "");
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::velocityCurve, 1), 0);
    // The preset position travels with the snapshot, so undo clears it and redo brings index 3
    // back.
    EXPECT_EQ(processor->getPresetPosition().bank, -1);
    EXPECT_EQ(pitch(*processor), 120);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 0), 60); // settings stay

    processor->redo();
    EXPECT_EQ(processor->getKitName(), "FAT KIT");
    EXPECT_EQ(processor->getPresetPosition().index, 3);
}

TEST_F(KitEditing, SettingsAndNamesAreCleanedAndClamped)
{
    processor->setChannelSetting(ChannelSetting::chromaticChannel, 0, 40);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::chromaticChannel, 0), 16);
    processor->setChannelSetting(ChannelSetting::midiNote, 9, 1); // ignored
    // Writing to a channel out of range is ignored, but reading clamps to the last channel, whose
    // default note is 36 + 5 = 41.
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 7), 41); // reads channel 6
    // Blanks and the line break at the ends are removed and the length is limited to 16. The cut
    // must not leave a blank at the end, which the comparison with trim() checks.
    processor->setChannelName(1, "  a very long channel name\n");
    EXPECT_LE(processor->getChannelName(1).length(), 16);
    EXPECT_EQ(processor->getChannelName(1), processor->getChannelName(1).trim());
    // Names differ from settings here: a channel out of range gives an empty name, not that of the
    // last channel.
    EXPECT_EQ(processor->getChannelName(8), "");
    processor->setMidiChannel(99);
    EXPECT_EQ(processor->getMidiChannel(), 16);

    // A default-constructed snapshot does not have the expected number of values, so it is refused
    // and the kit stays as it was.
    EditSnapshot wrongSize;
    processor->applySnapshot(wrongSize); // refused
    EXPECT_EQ(processor->getKitName(), "INIT");
}
