/*
 * Checks the rows that describe host parameters, the text lists of their choices, and the JUCE
 * parameter objects built from them. Expected ids and names are put together from two hand-written
 * tables, global rows first and channel rows after, then compared as a whole, so a moved row fails
 * as well as a renamed one. The single edition is derived from the same tables by leaving rows
 * out. A fixture builds parameters by key and gives them a callback into its own conversion
 * context, which tests change between calls to see the texts follow it.
 */
#include "engine/ParamInfo.h"
#include "engine/WaveCodes.h"
#include "processor/ChoiceNames.h"
#include "processor/HostParamLayout.h"
#include "processor/ParamDef.h"

#include <gtest/gtest.h>

#include <set>

namespace zarvo::host {
namespace {

// The channel rows' keys and names in display order, as the host lists them.
const std::vector<std::pair<std::string, std::string>> displayOrder {
    { "tone_pitch", "Tone Pitch" },         { "tone_bend", "Tone Bend" },
    { "tone_decay", "Tone Decay" },         { "mix", "Mix" },
    { "noise_filter_freq", "Noise Filter Freq" }, { "noise_decay", "Noise Decay" },
    { "click_level", "Click Level" },       { "dist_amount", "Dist Amount" },
    { "tone_wave", "Tone Wave" },           { "tone_spectra", "Tone Spectra" },
    { "tone_timbre", "Tone Timbre" },       { "tone_timb_env", "Tone Timbre Env" },
    { "tone_timb_dec", "Tone Timbre Decay" }, { "tone_punch", "Tone Punch" },
    { "tone_decay_type", "Tone Decay Type" }, { "tone_dec_lo", "Tone Dec Lo" },
    { "tone_bend_time", "Tone Bend Time" }, { "noise_filter_type", "Noise Filter Type" },
    { "noise_filter_res", "Noise Filter Res" }, { "noise_filter_env", "Noise Filter Env" },
    { "noise_atk_mode", "Noise Env Mode" }, { "noise_attack", "Noise Attack" },
    { "noise_decay_type", "Noise Decay Type" }, { "noise_dec_lo", "Noise Dec Lo" },
    { "click_type", "Click Type" },         { "dist_type", "Dist Type" },
    { "eq_freq", "EQ Freq" },               { "eq_gain", "EQ Gain" },
    { "echo_feedback", "Echo Feedback" },   { "echo_amount", "Echo Amount" },
    { "level", "Level" },                   { "pan", "Pan" },
    { "mute_group", "Mute Group" },         { "mute", "Mute" },
    { "solo", "Solo" },
};

// These precede the channel rows in both editions; the single edition lacks noise_independent.
const std::vector<std::pair<std::string, std::string>> globals {
    { "master_level", "Master Level" }, { "noise_independent", "Independent Noise" },
    { "echo_sync", "Echo Sync" },       { "echo_tempo", "Echo Tempo" },
    { "echo_division", "Echo Division" },
};

std::vector<std::pair<std::string, std::string>> idsAndNames(Edition edition)
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& row : hostParamRows(edition))
        result.emplace_back(hostParamId(edition, row.channel, *row.def).toStdString(),
                            hostParamName(edition, row.channel, *row.def).toStdString());
    return result;
}

TEST(HostParams, FullEditionHas215IdsAndNamesInHostOrder)
{
    auto expected = globals;
    // Keys are repeated per channel with a one-based prefix, as in c1_tone_pitch and "1 Tone
    // Pitch": 5 globals and 6 times 35 rows make 215.
    for (int channel = 1; channel <= 6; ++channel)
        for (const auto& [key, name] : displayOrder)
            expected.emplace_back("c" + std::to_string(channel) + "_" + key, std::to_string(channel) + " " + name);
    ASSERT_EQ(expected.size(), 215u);
    EXPECT_EQ(idsAndNames(Edition::full), expected);
    EXPECT_EQ(numHostParams(Edition::full), 215);
}

TEST(HostParams, SingleEditionHas37PlainIdsAndNames)
{
    std::vector<std::pair<std::string, std::string>> expected;
    // Leaving out one global and the two rows mute and solo gives 4 + 33 = 37. The remaining keys
    // and names stay without a channel prefix.
    for (const auto& entry : globals)
        if (entry.first != "noise_independent")
            expected.push_back(entry);
    for (const auto& entry : displayOrder)
        if (entry.first != "mute" && entry.first != "solo")
            expected.push_back(entry);
    ASSERT_EQ(expected.size(), 37u);
    EXPECT_EQ(idsAndNames(Edition::single), expected);
}

TEST(HostParams, GlobalRowsCarryTheirRangesAndDefaults)
{
    struct Row {
        int32_t id, number, maximum, defaultValue;
        bool isChoice;
        const char* shortLabel;
    };
    // Entries follow the order of globalParamDefs, and the loop indexes both by the same i, so a
    // global added there needs an entry here too.
    const Row expected[] { { 102, 1, 127, 127, false, "MASTER" },
                           { 103, 2, 1, 0, true, "INDEPENDENT NOISE" },
                           { 104, 3, 1, 1, true, "SYNC" },
                           { 105, 4, 570, 90, false, "TEMPO" },
                           { 106, 5, 10, 2, true, "DIVISION" } };
    for (size_t i = 0; i < globalParamDefs.size(); ++i) {
        const auto& def = globalParamDefs[i];
        EXPECT_EQ(def.id, expected[i].id);
        EXPECT_EQ(def.number, expected[i].number);
        EXPECT_EQ(def.maximum, expected[i].maximum);
        EXPECT_EQ(def.defaultValue, expected[i].defaultValue);
        EXPECT_EQ(def.isChoice, expected[i].isChoice);
        EXPECT_EQ(def.shortLabel, expected[i].shortLabel);
    }
}

TEST(HostParams, ChannelRowsCopyTheParameterTableAndEndWithMuteAndSolo)
{
    const auto& defs = channelParamDefs();
    // A set drops duplicates, so a size of 35 at the end means 35 distinct ids.
    std::set<int32_t> ids;
    for (const auto& def : defs) {
        ids.insert(def.id);
        // Ids from numParams up are not in the parameter table, so paramInfo is not asked about
        // them.
        if (def.id >= numParams)
            continue;
        const auto& info = paramInfo(def.id);
        EXPECT_EQ(def.key, info.key);
        EXPECT_EQ(def.number, info.number);
        EXPECT_EQ(def.maximum, info.maximum);
        EXPECT_EQ(def.defaultValue, info.defaultValue);
    }
    EXPECT_EQ(ids.size(), 35u);
    EXPECT_EQ(ids.count(param::echo_bpm), 0u);
    // Mute and solo are the last two of the 35 rows, at indexes 33 and 34. They have no table
    // entry to compare with, so their values are spelled out.
    for (const auto& def : { defs[33], defs[34] }) {
        EXPECT_TRUE(def.isChoice);
        EXPECT_EQ(def.maximum, 1);
        EXPECT_EQ(def.defaultValue, 0);
    }
    EXPECT_EQ(defs[33].number, 93);
    EXPECT_EQ(defs[34].number, 94);
}

TEST(ChoiceNames, ListsMatchTheirRows)
{
    std::vector<const ParamDef*> rows;
    for (const auto& def : globalParamDefs)
        rows.push_back(&def);
    for (const auto& def : channelParamDefs())
        rows.push_back(&def);
    for (const auto* def : rows) {
        const auto& names = choiceNames(def->id);
        // Values run from 0 to maximum, so a choice needs maximum + 1 names: echo_division has a
        // maximum of 10 and 11 names.
        if (def->isChoice)
            EXPECT_EQ(names.size(), static_cast<size_t>(def->maximum + 1)) << def->key;
        else
            EXPECT_TRUE(names.empty()) << def->key;
    }
    EXPECT_TRUE(choiceNames(param::echo_bpm).empty());
    EXPECT_TRUE(choiceNames(-1).empty());
}

TEST(ChoiceNames, Texts)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(choiceNames(0), (List { "LP12", "LP24", "BP6", "BP12", "HP12", "HP24", "HPHC" }));
    EXPECT_EQ(choiceNames(4), (List { "AD", "LFO1", "LFO2", "LFO3", "CLP1", "CLP2", "CLP3", "CLP4", "CLP5",
                                      "CLP6", "CLP7", "CLP8", "CLP9" }));
    EXPECT_EQ(choiceNames(5), (List { "EXP", "LIN", "GATE" }));
    EXPECT_EQ(choiceNames(9), (List { "DRIVE", "S&H", "RING" }));
    EXPECT_EQ(choiceNames(21), (List { "OFF", "L1", "L2", "L3", "UP", "DOWN" }));
    EXPECT_EQ(choiceNames(22), (List { "EXP", "LIN" }));
    EXPECT_EQ(choiceNames(106), (List { "1/2", "1/4 D", "1/4", "1/4 T", "1/8 D", "1/8", "1/8 T", "1/16 D",
                                        "1/16", "1/16 T", "1/32" }));
    for (const int id : { 31, 100, 101, 103, 104 })
        EXPECT_EQ(choiceNames(id), (List { "OFF", "ON" })) << id;

    // The names run in groups of nine, and the picked indexes are edges: N1 at 0, P1 at 9, PH1 to
    // PH9 at 18 to 26, C9 last at 35.
    const auto& clicks = choiceNames(29);
    ASSERT_EQ(clicks.size(), 36u);
    EXPECT_EQ(clicks[0], "N1");
    EXPECT_EQ(clicks[9], "P1");
    EXPECT_EQ(clicks[18], "PH1");
    EXPECT_EQ(clicks[26], "PH9");
    EXPECT_EQ(clicks[35], "C9");

    const auto& waves = choiceNames(16);
    ASSERT_EQ(waves.size(), 40u);
    EXPECT_EQ(waves.front(), "A1 Sine");
    EXPECT_EQ(waves[26], "d1 Drum head 1");
    EXPECT_EQ(waves.back(), "d11 Drum head 11");
    // Comparing addresses shows that repeated calls return the same list, not equal copies.
    EXPECT_EQ(&choiceNames(16), &waves) << "one shared list";
}

// Parameters made with a context source that the test can change between calls.
class HostParameters : public testing::Test {
protected:
    // Read through the callback at each call, not copied at creation. The callback captures this,
    // so a parameter must not outlive the fixture.
    ConversionContext context;

    // Looks a key up among the globals first, then among the channel rows, and returns null if
    // neither has it. A global ignores channel and is made with -1; channel is zero-based, so 0
    // yields "1 Tone Pitch".
    std::unique_ptr<juce::RangedAudioParameter> make(const char* key, int channel)
    {
        for (const auto& def : globalParamDefs)
            if (def.key == key)
                return createHostParameter(Edition::full, -1, def, [this](int) { return context; });
        for (const auto& def : channelParamDefs())
            if (def.key == key)
                return createHostParameter(Edition::full, channel, def, [this](int) { return context; });
        return nullptr;
    }
};

TEST_F(HostParameters, ShortLabelsAnswerShortNameRequests)
{
    const auto pitch = make("tone_pitch", 0);
    EXPECT_EQ(pitch->getName(100), "1 Tone Pitch");
    // The full name has 12 characters and is used while it fits. Below that the short label takes
    // over, and at 4 it is cut in turn.
    EXPECT_EQ(pitch->getName(12), "1 Tone Pitch");
    EXPECT_EQ(pitch->getName(11), "PITCH");
    EXPECT_EQ(pitch->getName(5), "PITCH");
    EXPECT_EQ(pitch->getName(4), "PITC");
    const auto independent = make("noise_independent", -1);
    EXPECT_EQ(independent->getName(8), "INDEPEND");
    EXPECT_EQ(make("solo", 5)->getName(3), "SOL");
    EXPECT_EQ(make("solo", 5)->getName(6), "6 Solo");
}

TEST_F(HostParameters, DefaultsAndRangesFollowTheRows)
{
    for (const auto& row : hostParamRows(Edition::full)) {
        const auto parameter = createHostParameter(Edition::full, row.channel, *row.def, {});
        // The default is held normalised, so it is converted back to steps, and rounding absorbs
        // the float error: tempo 90 of 570 is about 0.158.
        const auto defaultStep = parameter->convertFrom0to1(parameter->getDefaultValue());
        EXPECT_EQ(juce::roundToInt(defaultStep), row.def->defaultValue) << row.def->key;
        EXPECT_EQ(parameter->getNormalisableRange().end, static_cast<float>(row.def->maximum));
        EXPECT_EQ(parameter->getNumSteps(), row.def->maximum + 1) << row.def->key;
        EXPECT_EQ(dynamic_cast<juce::AudioParameterChoice*>(parameter.get()) != nullptr, row.def->isChoice);
    }
    const auto division = make("echo_division", -1);
    EXPECT_EQ(division->getCurrentValueAsText(), "1/4");
}

TEST_F(HostParameters, TextsUseTheChannelsContextAtTheMomentOfConversion)
{
    const auto amount = make("dist_amount", 2);
    const float fifty = amount->convertTo0to1(50.0f);
    EXPECT_EQ(amount->getText(fifty, 64), "50");
    // Only the context changes here. The same parameter and value now give another text, so the
    // text cannot have been fixed at creation.
    context.distortionType = 1;
    EXPECT_EQ(amount->getText(fifty, 64), "50 (155 Hz)");
    context.distortionType = 2;
    EXPECT_EQ(amount->getText(fifty, 64), "50 (2.09 kHz)");
    // Text with the bracketed frequency must still read back as step 50.
    EXPECT_EQ(amount->convertFrom0to1(amount->getValueForText("50 (2.09 kHz)")), 50.0f);

    const auto attack = make("noise_attack", 0);
    // The mode decides the unit, so it is set before parsing: 200 Hz in mode 1 and 2.00 s in mode
    // 0 both mean step 50.
    context.attackMode = 1;
    EXPECT_EQ(attack->convertFrom0to1(attack->getValueForText("200 Hz")), 50.0f);
    context.attackMode = 0;
    EXPECT_EQ(attack->convertFrom0to1(attack->getValueForText("2.00 s")), 50.0f);
}

} // namespace
} // namespace zarvo::host
