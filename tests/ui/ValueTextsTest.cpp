/*
 * Pins the texts that the ui functions make from parameter values: note names, wave codes and
 * names, timbre captions, value descriptions, levels and the meter scale. Each test walks a table
 * of inputs and expected results, chosen at the ends of a range and, in several tables, beyond
 * them. The calls depend on their arguments alone, except that the upper-case test switches the
 * process locale for a moment and puts it back.
 */
#include "engine/ParamInfo.h"
#include "ui/AsciiCase.h"
#include "ui/ValueTexts.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace zarvo::param;

TEST(ValueTexts, NoteNamesClampToTheMidiRange)
{
    // The octave is note / 12 - 2 and the remainder picks the name: 60 gives 5 - 2 = 3 and
    // remainder 0, so C3; 127 gives 10 - 2 = 8 and remainder 7, so G8. Notes below 0 or above 127
    // take the text of the nearest end.
    const std::pair<int, const char*> cases[] = {
        {-5, "C-2"}, {0, "C-2"}, {1, "C#-2"}, {36, "C1"}, {60, "C3"}, {69, "A3"}, {127, "G8"}, {200, "G8"},
    };
    for (const auto& [note, text] : cases)
        EXPECT_EQ(ui::noteName(note), juce::String(text)) << note;
}

TEST(ValueTexts, WaveCodesAndNamesAtBothEndsAndOutside)
{
    struct Case {
        int wave;
        const char* code;
        const char* name;
        const char* asWritten;
    };
    // Waves run from 0 to 39. Outside them the code is "?" and both names are empty, rather than
    // the nearest wave's. Codes keep their lower-case letters, as in "t1" and "d11", while
    // waveName is in capitals throughout.
    const Case cases[] = {
        {0, "A1", "SINE", "Sine"},
        {8, "t1", "T-BRIDGE", "T-bridge"},
        {37, "C3", "CYMBAL 3 (FM)", "Cymbal 3 (FM)"},
        {39, "d11", "DRUM HEAD 11", "Drum head 11"},
        {-1, "?", "", ""},
        {40, "?", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::waveCode(c.wave), juce::String(c.code)) << c.wave;
        EXPECT_EQ(ui::waveName(c.wave), juce::String(c.name)) << c.wave;
        EXPECT_EQ(ui::waveNameAsWritten(c.wave), juce::String(c.asWritten)) << c.wave;
    }
}

TEST(ValueTexts, UpperCaseIgnoresTheTurkishLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text its returned
    // pointer leads to.
    const std::string saved = previous != nullptr ? previous : "C";
    // A failed setlocale leaves the locale as it was, so skipping here has nothing to restore.
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr)
        GTEST_SKIP() << "tr_TR.UTF-8 is not installed";
    EXPECT_EQ(ui::waveName(1), "TRIANGLE");
    // Letters outside ASCII pass through unchanged: the accented e stays small while "kick ii"
    // becomes capitals.
    EXPECT_EQ(ui::toUpperAscii(juce::String::fromUTF8("kick ii \xc3\xa9")), juce::String::fromUTF8("KICK II \xc3\xa9"));
    // The EXPECT checks above don't return on failure, so the later tests get their locale back
    // either way.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(ValueTexts, FamiliesDecideTheTimbreCaptions)
{
    struct Case {
        int wave;
        int family;
        const char* spectra;
        const char* timbreEnv;
        const char* timbre;
        const char* timbreDecay;
    };
    // Family numbers don't follow wave order: wave 12 is family 6 and wave 13 family 5. Distant
    // waves can share one, as 13 and 37 share 5, and 22 and 39 share 9. A negative wave such as -3
    // gets family 1, not the family 0 of wave 0.
    const Case cases[] = {
        {0, 0, "SPECTRA", "TIMBRE ENV", "TIMBRE", "TIMBRE DECAY"},
        {4, 1, "DETUNE", "FILTER ENV", "FILTER", "FILTER DECAY"},
        {5, 2, "PULSE WIDTH", "FILTER ENV", "FILTER", "FILTER DECAY"},
        {7, 3, "MOD PITCH", "FILTER ENV", "FILTER", "FILTER DECAY"},
        {8, 4, "OSC 2 PITCH", "MIX VELOCITY", "OSC MIX", "OSC 2 DECAY"},
        {13, 5, "FM RATIO", "FM ENV", "FM AMOUNT", "FM DECAY"},
        {12, 6, "SPREAD", "FM ENV", "FM AMOUNT", "FM DECAY"},
        {15, 7, "PARTIAL PITCH", "BRIGHTNESS", "PARTIALS", "UPPER DECAY"},
        {21, 8, "STRETCH", "BRIGHTNESS", "PARTIALS", "UPPER DECAY"},
        {22, 9, "OVERTONE TUNE", "BRIGHTNESS", "PARTIALS", "UPPER DECAY"},
        {36, 10, "RESONANCE", "FILTER ENV", "FILTER", "FILTER DECAY"},
        {37, 5, "FM RATIO", "FM ENV", "FM AMOUNT", "FM DECAY"},
        {39, 9, "OVERTONE TUNE", "BRIGHTNESS", "PARTIALS", "UPPER DECAY"},
        {-3, 1, "DETUNE", "FILTER ENV", "FILTER", "FILTER DECAY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::waveFamily(c.wave), c.family) << c.wave;
        EXPECT_EQ(ui::toneParamName(tone_spectra, c.wave), juce::String(c.spectra)) << c.wave;
        EXPECT_EQ(ui::toneParamName(tone_timb_env, c.wave), juce::String(c.timbreEnv)) << c.wave;
        EXPECT_EQ(ui::toneParamName(tone_timbre, c.wave), juce::String(c.timbre)) << c.wave;
        EXPECT_EQ(ui::toneParamName(tone_timb_dec, c.wave), juce::String(c.timbreDecay)) << c.wave;
        // Family 0 is the one where these four parameters have no effect, though they still have
        // captions there.
        for (int id : {tone_spectra, tone_timb_env, tone_timbre, tone_timb_dec})
            EXPECT_EQ(ui::isToneParamUsed(id, c.wave), c.family != 0) << c.wave << " " << id;
    }
    // Pitch doesn't change its meaning with the wave, so it has no caption here, yet it counts as
    // used even for wave 0.
    EXPECT_EQ(ui::toneParamName(tone_pitch, 0), "");
    EXPECT_TRUE(ui::isToneParamUsed(tone_pitch, 0));
    EXPECT_TRUE(ui::isToneParamUsed(tone_decay, 0));
}

TEST(ValueTexts, ListGroupsOfTheWaves)
{
    // The rows are the first and last wave of each group, so a shifted boundary shows up. These
    // groups are not the families above: wave 37 shares family 5 with wave 13 but is listed under
    // Cymbal, not FM.
    const std::pair<int, const char*> cases[] = {
        {0, "Analog"},   {5, "Analog"},           {6, "Ring and T-bridge"}, {8, "Ring and T-bridge"},
        {9, "FM"},       {14, "FM"},              {15, "Harmonic"},         {21, "Harmonic"},
        {22, "Tuned percussion"}, {25, "Tuned percussion"}, {26, "Drum head"}, {34, "Drum head"},
        {35, "Cymbal"},  {37, "Cymbal"},          {38, "Drum head (extra)"}, {39, "Drum head (extra)"},
    };
    for (const auto& [wave, name] : cases)
        EXPECT_EQ(ui::waveFamilyName(wave), juce::String(name)) << wave;
}

TEST(ValueTexts, ShortAndLongValueTexts)
{
    const juce::String dot = juce::String::fromUTF8(" \xc2\xb7 ");
    struct Case {
        int id;
        int value;
        const char* parameterText;
        juce::String shortText;
        juce::String description;
    };
    // A value without wording of its own gives back the parameter text, as tone_punch 6 does. The
    // attack mode differs: at -1 its short text is the one passed in, but its description is that
    // of value 0. The click types fit runs of nine per letter code: 13 is 9 + 4, the fifth of the
    // second run, hence P5.
    const Case cases[] = {
        {noise_atk_mode, 0, "AD", "AD", "Attack-decay"},
        {noise_atk_mode, 2, "LFO2", "LFO 2", "LFO saw up"},
        {noise_atk_mode, 3, "LFO3", "LFO 3", "LFO triangle"},
        {noise_atk_mode, 4, "CLP1", "CLAP 1", "Clap 1"},
        {noise_atk_mode, 7, "CLP4", "CLAP 4", "Clap 4"},
        {noise_atk_mode, -1, "t", "t", "Attack-decay"},
        {tone_punch, 0, "OFF", "OFF", "Off"},
        {tone_punch, 5, "DOWN", "OCTAVE DOWN", "Octave down"},
        {tone_punch, 6, "t", "t", "t"},
        {click_type, 0, "N1", "N1" + dot + "NOISE 1", "N1 Noise 1"},
        {click_type, 13, "P5", "P5" + dot + "PULSE 5", "P5 Pulse 5"},
        {click_type, 26, "PH9", "PH9" + dot + "PULSE HP 9", "PH9 Pulse HP 9"},
        {click_type, 35, "C9", "C9" + dot + "CHIRP 9", "C9 Chirp 9"},
        {noise_filter_type, 0, "LP12", "LP12", "Low-pass 12 dB"},
        {noise_filter_type, 6, "HPHC", "HPHC", "High-pass 24 dB with high cut"},
        {noise_filter_type, 7, "t", "t", "t"},
        {noise_decay_type, 2, "GATE", "GATE", "Gate"},
        {tone_decay_type, 1, "LIN", "LIN", "Linear"},
        {dist_type, 1, "S&H", "S&H", "Sample and hold"},
        {dist_type, 3, "t", "t", "t"},
        {tone_pitch, 48, "C1 65.4 Hz", "C1 65.4 Hz", "C1 65.4 Hz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::shortValueText(c.id, c.value, c.parameterText), c.shortText) << c.id << " " << c.value;
        EXPECT_EQ(ui::valueDescription(c.id, c.value, c.parameterText), c.description) << c.id << " " << c.value;
    }
}

TEST(ValueTexts, LevelsAndMeterPositions)
{
    // The decibels follow the square of level / 127: 64 gives 40 * log10(64 / 127) = -11.9 dB, and
    // 1 gives -84.2 dB. Level 0 has no logarithm, so it and anything below read OFF.
    const std::pair<int, const char*> levels[] = {
        {-3, "OFF"}, {0, "OFF"}, {127, "0.0 dB"}, {64, "-11.9 dB"}, {1, "-84.2 dB"},
    };
    for (const auto& [level, text] : levels)
        EXPECT_EQ(ui::levelText(level), juce::String(text)) << level;

    // The scale is linear in decibels from -48 to 0, so position = (dB + 48) / 48. A gain of 0.5
    // is -6.02 dB and lands at 41.98 / 48 = 0.8746, within the tolerance. The gain 0.00398 is -48
    // dB, the bottom; quieter or negative gains stay at 0 and gains above 1 stay at 1.
    const std::pair<float, float> meter[] = {
        {0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.001f, 0.0f}, {0.0039810717f, 0.0f},
        {0.063095734f, 0.5f}, // -24 dB, half way
        {0.5f, 0.8745f},
    };
    for (const auto& [gain, position] : meter)
        EXPECT_NEAR(ui::meterPosition(gain), position, 1e-4f) << gain;
}
