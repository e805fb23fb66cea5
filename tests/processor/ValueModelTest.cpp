/*
 * Checks the conversion of stepped parameter values to display texts and back, together with the
 * physical formulas and number formats behind those texts. Two tables pair inputs with expected
 * results, and one shared function runs both, first in the current locale and again under a
 * decimal-comma locale. A sweep then sends the steps of the paramInfos rows through text and back,
 * which covers values the tables leave out. The last two tests call the formula and format
 * functions directly, so a wrong text can be traced to the conversion, the formula or the
 * rounding.
 */
#include "engine/ParamInfo.h"
#include "processor/ParamDef.h"
#include "processor/PhysicalValues.h"
#include "processor/ValueFormat.h"
#include "processor/ValueModel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace zarvo::host {
namespace {

// A context carries the other settings a text depends on, because one stored value can read
// differently. Value 0 of noise_attack is "0.12 ms" in the plain context but "15.0 Hz" in lfo, and
// dist_amount 50 is "50 (155 Hz)" under sampleHold but "50 (2.09 kHz)" under ring.
constexpr ConversionContext plain {};
constexpr ConversionContext sampleHold { 0, 0, 1 };
constexpr ConversionContext ring { 0, 0, 2 };
constexpr ConversionContext lfo { 0, 1, 0 };
// The 5 is the noise_filter_type step that the text "hp24" parses to. It changes the cut-off shown
// for a given noise_filter_freq step.
constexpr ConversionContext highPass24 { 5, 0, 0 };

// One row demands that valueToText gives exactly this text, including sign, blanks and decimals.
// Rows at both ends of a range and around a format change matter most, such as tone_pitch 166 and
// 167, where Hz turns into kHz.
struct TextCase {
    int32_t id;
    int32_t value;
    ConversionContext context;
    const char* text;
};

// Expected texts come from the documented examples and from the formulas evaluated
// independently (double precision, printf rounding).
const TextCase textCases[] {
    { param::tone_pitch, 120, plain, "C3 261.6 Hz" },
    { param::tone_pitch, 121, plain, "C3+50c 269.3 Hz" },
    { param::tone_pitch, 0, plain, "C-2 8.2 Hz" },
    { param::tone_pitch, 166, plain, "B4 987.8 Hz" },
    { param::tone_pitch, 167, plain, "B4+50c 1.02 kHz" },
    { param::tone_pitch, 255, plain, "G8+50c 12.9 kHz" },
    { param::level, 25, plain, "-12.0 dB (25)" },
    { param::level, 0, plain, "OFF" },
    { param::level, 50, plain, "0.0 dB (50)" },
    { param::level, 1, plain, "-68.0 dB (1)" },
    { row::master_level, 127, plain, "0.0 dB (127)" },
    { row::master_level, 100, plain, "-4.2 dB (100)" },
    { param::eq_gain, 24, plain, "0 dB" },
    { param::eq_gain, 30, plain, "+6 dB" },
    { param::eq_gain, 0, plain, "-24 dB" },
    { param::pan, 0, plain, "L20" },
    { param::pan, 20, plain, "C" },
    { param::pan, 40, plain, "R20" },
    { param::mix, 0, plain, "T 0 / N 20" },
    { param::mix, 30, plain, "T 20 / N 10" },
    { param::mix, 40, plain, "T 20 / N 0" },
    { param::echo_feedback, 25, plain, "REP 5" },
    { param::echo_feedback, 20, plain, "20" },
    { param::noise_filter_freq, 0, plain, "50.0 Hz" },
    { param::noise_filter_freq, 25, plain, "1.94 kHz" },
    { param::noise_filter_freq, 50, plain, "17.1 kHz" },
    { param::noise_filter_res, 0, plain, "0 (Q 0.50)" },
    { param::noise_filter_res, 10, plain, "10 (Q 0.90)" },
    { param::noise_filter_res, 12, plain, "12 (Q 1.07)" },
    { param::noise_filter_res, 20, plain, "20 (Q 4.57)" },
    { param::noise_decay, 0, plain, "2.0 ms" },
    { param::noise_decay, 25, plain, "500 ms" },
    { param::tone_decay, 50, plain, "8.00 s" },
    { param::noise_dec_lo, 0, plain, "OFF" },
    { param::tone_dec_lo, 26, plain, "500 ms" },
    { param::noise_attack, 0, plain, "0.12 ms" },
    { param::noise_attack, 1, plain, "2.2 ms" },
    { param::noise_attack, 50, plain, "2.00 s" },
    { param::noise_attack, 0, lfo, "15.0 Hz" },
    { param::noise_attack, 50, lfo, "200 Hz" },
    { param::eq_freq, 0, plain, "49.4 Hz" },
    { param::eq_freq, 25, plain, "1.36 kHz" },
    { param::eq_freq, 50, plain, "11.9 kHz" },
    { param::dist_amount, 0, sampleHold, "OFF" },
    { param::dist_amount, 10, plain, "10" },
    { param::dist_amount, 1, sampleHold, "1 (18.3 kHz)" },
    { param::dist_amount, 50, sampleHold, "50 (155 Hz)" },
    { param::dist_amount, 25, ring, "25 (99.4 Hz)" },
    { param::dist_amount, 50, ring, "50 (2.09 kHz)" },
    { param::tone_bend, 50, plain, "0" },
    { param::tone_bend, 100, plain, "+50" },
    { param::noise_filter_env, 0, plain, "-50" },
    { param::tone_bend_time, 0, plain, "1.6 ms" },
    { param::tone_bend_time, 25, plain, "50 ms" },
    { param::tone_bend_time, 50, plain, "2.90 s" },
    { param::click_level, 0, plain, "OFF" },
    { param::echo_amount, 7, plain, "7" },
    { param::tone_spectra, 99, plain, "99" },
    { row::echo_tempo, 90, plain, "120 BPM" },
    { row::echo_tempo, 470, plain, "500 BPM" },
    { row::echo_tempo, 520, plain, "600 BPM" },
    { row::echo_tempo, 540, plain, "700 BPM" },
    { row::echo_tempo, 570, plain, "1000 BPM" },
    { param::noise_filter_type, 3, plain, "BP12" },
    { param::noise_filter_type, 7, plain, "7" },
    { param::tone_wave, -1, plain, "-1" },
    { row::echo_division, 10, plain, "1/32" },
    { row::mute, 1, plain, "ON" },
};

// The reverse of a TextCase: what a user may type and the step it must give. The row holds no
// maximum, since maximumOf supplies it from the id.
struct ParseCase {
    int32_t id;
    const char* text;
    ConversionContext context;
    int32_t value;
};

// The rows show an order of attempts. A match with a display text wins, ignoring case and blanks,
// and may be just the part before the first blank: "6" for eq_gain is step 30, not step 6.
// Otherwise the leading number is taken and clamped to the range, so "999" for level gives 50 and
// "-5" gives 0. Text without a number gives 0, and a number too long for 64 bits still ends at the
// maximum instead of wrapping.
const ParseCase parseCases[] {
    { param::eq_gain, "+6dB", plain, 30 },
    { param::eq_gain, " -24 DB ", plain, 0 },
    { param::eq_gain, "6", plain, 30 },          // the part before the blank of "+6 dB"
    { param::level, "off", plain, 0 },
    { param::level, "999", plain, 50 },
    { param::level, "-12.0 dB (25)", plain, 25 },
    { param::level, "-5", plain, 0 },
    { param::level, "99999999999999999999", plain, 50 },
    { param::tone_pitch, "C3", plain, 120 },
    { param::tone_pitch, "c3+50c", plain, 121 },
    { param::noise_filter_res, "12", plain, 12 },
    { param::noise_filter_freq, "1.94 kHz", plain, 25 },
    { param::noise_filter_freq, "14.5khz", highPass24, 50 }, // HP24 scales the cut-off down
    { param::noise_filter_freq, "17.1khz", highPass24, 17 }, // no such text: the leading number
    { param::tone_spectra, "abc", plain, 0 },
    { param::tone_spectra, "  42xyz", plain, 42 },
    { param::noise_filter_type, "hp24", plain, 5 },
    { param::noise_attack, "2.00 s", plain, 50 },
    { param::noise_attack, "200 Hz", lfo, 50 },
    { param::pan, "l5", plain, 15 },
    { param::pan, "C", plain, 20 },
    { param::mix, "T 20 / N 10", plain, 30 },
    { param::echo_feedback, "rep 5", plain, 25 },
    { row::echo_tempo, "120 BPM", plain, 90 },
    { row::master_level, "", plain, 0 },
};

// textToValue needs the upper limit to clamp typed numbers, and the two kinds of id keep theirs in
// different tables.
int32_t maximumOf(int32_t id)
{
    // The check comes first so that paramInfo is asked only about ids it covers; row ids such as
    // echo_tempo go on to the search below.
    if (isValidParamId(id))
        return paramInfo(id).maximum;
    for (const auto& def : globalParamDefs)
        if (def.id == id)
            return def.maximum;
    return 1; // mute, solo
}

// Uses EXPECT, so one wrong row does not hide the rest, and the streamed id with its value or text
// tells which row failed.
void expectTextsAndParses()
{
    for (const auto& c : textCases)
        EXPECT_EQ(valueToText(c.id, c.value, c.context), c.text) << "id " << c.id << " value " << c.value;
    for (const auto& c : parseCases)
        EXPECT_EQ(textToValue(c.id, maximumOf(c.id), c.text, c.context), c.value)
            << "id " << c.id << " text '" << c.text << "'";
}

TEST(ValueModel, TextsAndParsing)
{
    expectTextsAndParses();
}

// Number formatting and parsing in the C library follow the process locale. Under a German one
// "1.94 kHz" would become "1,94 kHz" and a parser could stop at the point, so the same tables must
// pass unchanged.
TEST(ValueModel, TextsAndParsingIgnoreADecimalCommaLocale)
{
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale is switched.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A null result means the locale was left as it was, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
    char probe[16];
    // Proves that the switch took effect. Without this probe the tables could pass simply because
    // the decimal point was still in use.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale is in force";
    expectTextsAndParses();
    // The locale belongs to the whole process, so it has to be put back or later tests would run
    // under it. The checks above are EXPECTs, which do not return early, so this line is reached
    // after a failed comparison too.
    std::setlocale(LC_ALL, previous.c_str());
}

// The round trip need not return the same step, only one with the same text that is not higher. If
// steps 3 and 4 shared a text, both would have to parse back to 3.
TEST(ValueModel, EveryDisplayedTextParsesBackToItsStep)
{
    // The sweep is repeated per context because a text made in one context may not be found in
    // another.
    const ConversionContext contexts[] { plain, sampleHold, ring, lfo, highPass24 };
    for (const auto& context : contexts) {
        for (const auto& row : paramInfos) {
            for (int32_t v = 0; v <= row.maximum; ++v) {
                const auto text = valueToText(row.id, v, context);
                const auto back = textToValue(row.id, row.maximum, text, context);
                // Neighbouring steps may share a rounded text; the first of them is found.
                EXPECT_EQ(valueToText(row.id, back, context), text) << row.key << " " << v;
                // Together with the text comparison this rules out a later duplicate being picked:
                // step 3 coming back as 4 would pass the first check but fail here.
                EXPECT_LE(back, v) << row.key << " " << v;
            }
        }
    }
}

TEST(PhysicalValues, DocumentedExamples)
{
    EXPECT_NEAR(filterFreqHz(0, 0), 50.0, 1e-9);
    EXPECT_NEAR(filterFreqHz(25, 0), 1935.7, 0.05);
    EXPECT_NEAR(filterFreqHz(50, 0), 17100.0, 1e-6);
    // A tolerance of 0.0 asks for exact equality, so type 99 must go through the same calculation
    // as type 6. The next line asks the same at the lower end, where -3 counts as 0.
    EXPECT_NEAR(filterFreqHz(50, 99), filterFreqHz(50, 6), 0.0) << "types above 6 count as 6";
    EXPECT_EQ(filterFreqHz(25, -3), filterFreqHz(25, 0));
    EXPECT_NE(filterFreqHz(25, 1), filterFreqHz(25, 0)) << "LP24 shifts the cut-off";
    EXPECT_NEAR(decayTimeSeconds(25), 0.4998, 1e-4);
    EXPECT_NEAR(decayTimeSeconds(50), 8.0, 1e-3);
    EXPECT_NEAR(modulationRateHz(0), 15.0, 1e-9);
    EXPECT_NEAR(modulationRateHz(50), 200.0, 1e-9);
    EXPECT_NEAR(eqFreqHz(25), 1361.0, 0.1);
    EXPECT_NEAR(resonanceQ(20), 4.57, 0.005);
    // Pitch steps are half semitones, so step 138 is MIDI note 69, the 440 Hz reference. Step 120
    // lies 18 steps lower: 440 x 2^(-18/24) = 261.6 Hz, the frequency in the "C3" text.
    EXPECT_NEAR(noteFrequencyHz(138), 440.0, 1e-9);
}

TEST(ValueFormat, RangesSwitchFormats)
{
    // Decimals shrink as the number grows: one below 100 Hz, none up to 1 kHz, then two in kHz and
    // one from 10 kHz. The inputs sit at the limits, and 99.94 still rounds to 99.9 on its own
    // side.
    EXPECT_EQ(formatHz(99.94), "99.9 Hz");
    EXPECT_EQ(formatHz(100.0), "100 Hz");
    EXPECT_EQ(formatHz(999.4), "999 Hz");
    EXPECT_EQ(formatHz(1000.0), "1.00 kHz");
    EXPECT_EQ(formatHz(10000.0), "10.0 kHz");
    // Times follow the same idea: two decimals below 1 ms, one below 10 ms, none below 1 s, then
    // seconds with two.
    EXPECT_EQ(formatTime(0.0009), "0.90 ms");
    EXPECT_EQ(formatTime(0.001), "1.0 ms");
    EXPECT_EQ(formatTime(0.01), "10 ms");
    EXPECT_EQ(formatTime(1.0), "1.00 s");
    EXPECT_EQ(formatFixed(2.5, 0), "2") << "ties go to the even neighbour as printf does";
    // The value rounds to zero but keeps its sign, as printf does.
    EXPECT_EQ(formatFixed(-0.04, 1), "-0.0");
}

} // namespace
} // namespace zarvo::host
