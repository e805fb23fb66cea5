/*
 * Checks how a UI context turns a channel and a control id into a host parameter, and what it
 * derives from that: values, gain, names, the silent state and the last touched parameter. A test
 * gets a new processor and context from the fixture, sets values with preset() and reads them back
 * through the context. Channels count from 0, with -1 for none. The tests under the edition switch
 * expect either plain keys for one channel or prefixed keys for six.
 */
#include "ControlFixture.h"
#include "ui/Knob.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace {

using Context = uitest::ControlFixture;
namespace row = zarvo::host::row;
namespace param = zarvo::param;

TEST_F(Context, GlobalRowsIgnoreTheChannelButKeepItInTheKey)
{
    auto* master = param(-1, row::master_level);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->getParameterID(), "master_level");
    // Pointers are compared, so channel 3 and no channel at all must reach the very same parameter
    // object.
    EXPECT_EQ(param(3, row::master_level), master);
    EXPECT_EQ(param(0, row::echo_tempo)->getParameterID(), "echo_tempo");
}

TEST_F(Context, UnknownIdsGiveNullAndNothingElse)
{
    for (int id : {12 /* echo_bpm has no host parameter */, 34, 99, 107, -1}) {
        // An unknown id is an ordinary answer here: the lookup gives null and the value reads as
        // 0, so callers can ask without checking the id first.
        EXPECT_EQ(param(0, id), nullptr) << id;
        EXPECT_EQ(context.paramValue(0, id), 0) << id;
    }
    EXPECT_FALSE(context.isSilent(-1));
    EXPECT_EQ(context.stateText(-1), "");
}

TEST_F(Context, StartsWithTonePitchOfChannelOneAsLastTouched)
{
    EXPECT_EQ(context.lastParam, param(0, param::tone_pitch));
    EXPECT_NE(context.lastParam, nullptr);
    EXPECT_EQ(context.lastChannel, 0);
    EXPECT_EQ(context.lastControlId, param::tone_pitch);
}

TEST_F(Context, LevelGainAndWaveName)
{
    struct Case {
        int level;
        float gain;
    };
    // The three points fit the square of level / 50: 25 / 50 is 0.5, and 0.5 * 0.5 is 0.25, where
    // a straight line would give 0.5.
    for (const auto& c : {Case {0, 0.0f}, Case {25, 0.25f}, Case {50, 1.0f}}) {
        preset(0, param::level, c.level);
        EXPECT_FLOAT_EQ(context.levelGain(0), c.gain) << c.level;
    }
    preset(0, param::tone_wave, 9);
    EXPECT_EQ(context.waveName(0), ui::waveName(9));
    EXPECT_FALSE(context.waveName(0).isEmpty());
}

TEST_F(Context, ControlsRegisterAndLeave)
{
    EXPECT_TRUE(context.controls.empty());
    {
        // The inner scope ends the controls' lives before the last check, so their destructors
        // must take them out of the list again.
        ui::Knob a(context, 0, param::tone_pitch, 50.0f);
        ui::Knob b(context, 0, param::tone_decay, 50.0f);
        ASSERT_EQ(context.controls.size(), 2u);
        EXPECT_EQ(context.controls[0], &a);
        EXPECT_EQ(context.controls[1], &b);
    }
    EXPECT_TRUE(context.controls.empty());
}

TEST_F(Context, SetValueRecordsTheLastTouchedParameter)
{
    // The context starts on tone_pitch, so a different parameter is needed to show that setValue()
    // moves the record.
    ui::Knob knob(context, 0, param::tone_decay, 50.0f);
    knob.setValue(3);
    EXPECT_EQ(context.lastParam, param(0, param::tone_decay));
    EXPECT_EQ(context.lastControlId, param::tone_decay);
    EXPECT_EQ(context.lastChannel, 0);
}

#if ZARVO_SINGLE_EDITION

TEST_F(Context, SingleLooksUpPlainKeysWhateverTheChannel)
{
    auto* wave = param(0, param::tone_wave);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getParameterID(), "tone_wave");
    EXPECT_EQ(param(3, param::tone_wave), wave);
    EXPECT_EQ(param(-1, param::tone_wave), wave);
    for (int id : {row::mute, row::solo, row::noise_independent}) {
        EXPECT_EQ(param(0, id), nullptr) << id;
        EXPECT_EQ(param(0, id), nullptr) << id; // the cached miss stays a miss
    }
}

TEST_F(Context, SingleChannelIsNeverSilent)
{
    EXPECT_FALSE(context.isSilent(0));
    EXPECT_EQ(context.stateText(0), "");
    EXPECT_EQ(context.stateColour(0), ui::theme::colours()[0]);
}

#else

TEST_F(Context, ChannelRowsNeedAChannel)
{
    // Channel 2 counts from 0 while the key counts from 1, hence "c3_".
    EXPECT_EQ(param(2, param::tone_pitch)->getParameterID(), "c3_tone_pitch");
    EXPECT_NE(param(2, param::tone_pitch), param(3, param::tone_pitch));
    EXPECT_EQ(param(-1, param::tone_pitch), nullptr);
    // Asked twice so that a remembered miss has to give null as well.
    EXPECT_EQ(param(-1, param::tone_pitch), nullptr);
    EXPECT_EQ(param(6, param::tone_pitch), nullptr);
}

TEST_F(Context, SoloSilencesTheOthersAndMuteWinsTheText)
{
    preset(2, row::solo, 1);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(context.isSilent(c), c != 2) << c;
    EXPECT_EQ(context.stateText(2), "SOLO");
    EXPECT_EQ(context.stateText(0), "SILENT");
    EXPECT_EQ(context.stateColour(0), ui::theme::colours()[3]);
    EXPECT_EQ(context.stateColour(2), ui::theme::colours()[0]);

    // Channel 2 is now both soloed and muted: the mute decides the text and silences it in spite
    // of the solo.
    preset(2, row::mute, 1);
    EXPECT_EQ(context.stateText(2), "MUTED");
    EXPECT_TRUE(context.isSilent(2));

    // With the solo gone the mute on channel 2 remains, but it must not silence channel 0.
    preset(2, row::solo, 0);
    EXPECT_EQ(context.stateText(0), "");
    EXPECT_FALSE(context.isSilent(0));
}

#endif

} // namespace
