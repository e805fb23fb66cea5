/*
 * Checks the actions behind the editor's buttons and browser: stepping through kits, loading
 * sounds, the title with its changed mark, and the stored interface settings. A test opens an
 * editor on the fixture's processor, runs actions and then reads the result from the processor,
 * mostly as a preset position of bank and index. Loads count as undo steps, while setParam()
 * writes past them. The edition switch picks the tests, because the full edition steps through
 * kits and the single one through sounds.
 */
#include "EditorFixture.h"

#include "content/FactoryLibrary.h"

namespace {

using Actions = EditorFixture;

const FactoryLibrary& library() { return FactoryLibrary::instance(); }

// Writes channel 0's host parameter directly, outside any edit, so it can make a kit count as
// changed without adding an undo step.
void setParam(PluginProcessor& processor, int id, int value)
{
    zarvo::host::setIntValue(processor.channelParam(0, id), value);
}

} // namespace

#if !ZARVO_SINGLE_EDITION

TEST_F(Actions, KitSteppingWrapsWithOneUndoStepPerStep)
{
    auto& shown = open();
    auto& actions = shown.getActions();
    const int last = static_cast<int>(library().banks()[0].kits.size()) - 1;

    actions.stepKit(-1); // from no position: the first bank's last kit
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{0, last, false}));
    // The last kit is followed by kit 0, so stepping wraps at both ends of the bank.
    actions.stepKit(1);
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{0, 0, false}));
    EXPECT_EQ(processor->getKitName(), library().banks()[0].kits[0].kit.name);
    actions.stepKit(2);
    actions.stepKit(0); // nothing
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{0, 2, false}));
    EXPECT_FALSE(actions.isKitModified());

    // Three steps come from the moves by -1, 1 and 2; the move by 0 loads nothing. Counting undoes
    // them, so the position has to be checked before this line, and afterwards it is empty again.
    EXPECT_EQ(undoSteps(*processor), 3);
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{}));
}

TEST_F(Actions, UserSteppingLoadsFilledSlotsOnly)
{
    Kit three;
    three.name = "THREE";
    Kit ninetyEight;
    ninetyEight.name = "NINETY EIGHT";
    ASSERT_TRUE(processor->getUserBank().store(3, three));
    ASSERT_TRUE(processor->getUserBank().store(98, ninetyEight));

    auto& actions = open().getActions();
    editor->getBrowserActions().loadKit(PluginProcessor::kPresetBankUser, 98);
    EXPECT_EQ(processor->getKitName(), "NINETY EIGHT");
    // Only slots 3 and 98 are filled, so one step on from 98 passes the end of the bank and lands
    // on 3.
    actions.stepKit(1);
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{PluginProcessor::kPresetBankUser, 3, false}));
    EXPECT_EQ(processor->getKitName(), "THREE");
    actions.stepKit(2); // round trip to slot 3: nothing to load
    // The load of slot 98 and the step to slot 3. The move by 2 goes from 3 to 98 and back to 3,
    // and adds no step.
    EXPECT_EQ(undoSteps(*processor), 2);
}

TEST_F(Actions, TitleAndChangedMarkFollowThePosition)
{
    auto& actions = open().getActions();
    const auto& bank = library().banks()[0];
    editor->getBrowserActions().loadKit(0, 2);
    // The title counts from 1, so index 2 shows as 3.
    EXPECT_EQ(actions.kitTitle(),
              bank.name + " " + juce::String::fromUTF8("\xc2\xb7") + " 3 / " + juce::String(bank.kits.size()));
    EXPECT_FALSE(actions.isKitModified());

    setParam(*processor, zarvo::param::echo_bpm, 400); // stands for nothing in a kit
    EXPECT_FALSE(actions.isKitModified());
    // The new value differs from whatever the kit holds: an even pan becomes 1 and an odd one
    // becomes 0. A pan of 26 gives 27 % 2 = 1.
    setParam(*processor, zarvo::param::pan, (bank.kits[2].kit.channels[0][zarvo::param::pan] + 1) % 2);
    EXPECT_TRUE(actions.isKitModified());

    processor->markRandomKit();
    // The pan still differs from the kit, but a random kit has no position to be judged against
    // and starts as unchanged.
    EXPECT_FALSE(actions.isKitModified());
    EXPECT_EQ(actions.kitTitle(), "");

    // No position: judged against the kit as loaded.
    editor->getBrowserActions().loadKit(0, 2);
    processor->setPresetPosition({});
    EXPECT_FALSE(actions.isKitModified());
    setParam(*processor, zarvo::param::tone_pitch, 3);
    EXPECT_TRUE(actions.isKitModified());
}

TEST_F(Actions, LoadingASoundRenamesTheChannelAndKeepsThePosition)
{
    auto& browser = open().getBrowserActions();
    browser.loadKit(0, 1);
    const auto& sound = library().sounds()[5];
    browser.loadSound(sound, 4, 5);
    // The name is cut to 16 characters first and trimmed second, so a space left at the cut goes
    // too.
    EXPECT_EQ(processor->getChannelName(4), sound.channelName.substring(0, 16).trim());
    EXPECT_EQ(processor->captureKit().channels[4][zarvo::param::tone_wave], sound.params[zarvo::param::tone_wave]);
    // Loading a sound into one channel leaves the kit position alone, although the kit's content
    // changes.
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{0, 1, false}));
    EXPECT_EQ(undoSteps(*processor), 2);
}

#else

TEST_F(Actions, SingleSoundLoadsRecordTheirPosition)
{
    auto& shown = open();
    const auto& sounds = library().sounds();
    int fromPreset = -1, fromKit = -1;
    for (int s = 0; s < static_cast<int>(sounds.size()); ++s) {
        // The reference picks which of the two indices this sound may fill. It is written only
        // while still -1, so each ends up with the first sound of its kind; a presetIndex below 0
        // marks a sound that comes from a kit.
        auto& slot = sounds[static_cast<size_t>(s)].presetIndex >= 0 ? fromPreset : fromKit;
        if (slot < 0)
            slot = s;
    }
    ASSERT_GE(fromPreset, 0);
    ASSERT_GE(fromKit, 0);

    const auto& preset = sounds[static_cast<size_t>(fromPreset)];
    shown.getBrowserActions().loadSound(preset, 0, fromPreset);
    // A sound made from a channel preset is recorded under that preset's own index, not under its
    // place in the sound list.
    EXPECT_EQ(processor->getPresetPosition(),
              (PresetPosition{PluginProcessor::kPresetBankChannelPresets, preset.presetIndex, false}));
    EXPECT_EQ(shown.getActions().kitName(), library().presets()[static_cast<size_t>(preset.presetIndex)].name);
    EXPECT_FALSE(shown.getActions().isKitModified());

    const auto& kitSound = sounds[static_cast<size_t>(fromKit)];
    shown.getBrowserActions().loadSound(kitSound, 0, fromKit);
    // A sound without a preset is recorded by its place in the sound list instead, and its label
    // serves as the name.
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{PluginProcessor::kPresetBankSounds, fromKit, false}));
    EXPECT_EQ(shown.getActions().kitName(), kitSound.label());
    EXPECT_FALSE(shown.getActions().isKitModified());
    // The remainder keeps the value below 100 and always different from the old one: 99 becomes 0
    // and 120 becomes 21.
    setParam(*processor, zarvo::param::tone_pitch, (kitSound.params[zarvo::param::tone_pitch] + 1) % 100);
    EXPECT_TRUE(shown.getActions().isKitModified());

    shown.getActions().stepKit(1); // the next sound of the same role
    const auto at = processor->getPresetPosition();
    // The new index points into the same sound list, so its role can be compared directly.
    EXPECT_EQ(sounds[static_cast<size_t>(at.index)].role, kitSound.role);
    EXPECT_FALSE(shown.getActions().isKitModified());
    EXPECT_EQ(undoSteps(*processor), 3); // the pitch was set outside an edit
}

TEST_F(Actions, SingleUserPositionsLoadTheDefaultKit)
{
    auto& browser = open().getBrowserActions();
    browser.loadKit(0, 0);
    // The position is recorded as asked, with slot 7, while the sound falls back to the kit named
    // INIT.
    browser.loadKit(PluginProcessor::kPresetBankUser, 7);
    EXPECT_EQ(processor->getKitName(), "INIT");
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition{PluginProcessor::kPresetBankUser, 7, false}));
}

#endif

TEST_F(Actions, ThemeAndPreviewWritesKeepEachOther)
{
    auto& shown = open();
    shown.getBrowserActions().setPreview(false);
    shown.getActions().setTheme(ui::theme::white);
    // A new settings object reads the file itself. The fallback passed for the preview is true, so
    // a false can only come from the stored value, which the later theme write must have kept.
    InterfaceSettings stored(InterfaceSettings::defaultFile());
    EXPECT_FALSE(stored.getBool(InterfaceSettings::previewKey, true));
    EXPECT_EQ(stored.getString(InterfaceSettings::themeKey), "white");
}
