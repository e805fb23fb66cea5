/*
 * Turns parameter values into the texts shown for them, and levels and gains into display units.
 * Wave codes and names are cut from one list entry, while captions and group names come from two
 * separate tables keyed by the wave index. Values outside a table get a fallback instead of an
 * out-of-range read. The functions keep no changing state, so they can be called in any order.
 */
#include "ui/ValueTexts.h"

#include "engine/ParamInfo.h"
#include "processor/ChoiceNames.h"
#include "processor/ValueFormat.h"
#include "ui/AsciiCase.h"
#include "ui/TextDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace ui {
namespace {

using zarvo::param::click_type;
using zarvo::param::dist_type;
using zarvo::param::noise_atk_mode;
using zarvo::param::noise_decay_type;
using zarvo::param::noise_filter_type;
using zarvo::param::tone_decay_type;
using zarvo::param::tone_punch;
using zarvo::param::tone_spectra;
using zarvo::param::tone_timb_dec;
using zarvo::param::tone_timb_env;
using zarvo::param::tone_timbre;
using zarvo::param::tone_wave;

// The wave list entry ("A1 Sine"), or nothing outside the list.
std::optional<juce::String> waveEntry(int wave)
{
    const auto& names = zarvo::host::choiceNames(tone_wave);
    // The negative test comes first, because the cast would turn a negative index into a huge one.
    if (wave < 0 || static_cast<size_t>(wave) >= names.size())
        return std::nullopt;
    return juce::String(names[static_cast<size_t>(wave)]);
}

// A text from a table by value, or the fallback when the value is outside it.
template <size_t N>
juce::String fromTable(const std::array<const char*, N>& table, int value, const juce::String& fallback)
{
    if (value < 0 || static_cast<size_t>(value) >= N)
        return fallback;
    return table[static_cast<size_t>(value)];
}

// Punch settings and click families, as the description reads them; the short texts show them in capitals.
constexpr std::array<const char*, 6> punchNames { "Off", "Level 1", "Level 2", "Level 3", "Octave up", "Octave down" };
constexpr std::array<const char*, 4> clickFamilies { "Noise", "Pulse", "Pulse HP", "Chirp" };

// Click types come in four families of nine: the family's name and the number in it.
juce::String clickTypeText(int value)
{
    const int v = std::max(value, 0);
    // Value 13 gives 13 / 9 = 1 and 13 % 9 + 1 = 5, so "Pulse 5". Negative values read as "Noise
    // 1", and the family index stops at 3, so values from 36 up stay in "Chirp" instead of leaving
    // the table.
    return juce::String(clickFamilies[static_cast<size_t>(std::min(v / 9, 3))]) + " " + juce::String(v % 9 + 1);
}

} // namespace

juce::String noteName(int note)
{
    return zarvo::host::formatNoteName(std::clamp(note, 0, 127));
}

juce::String waveCode(int wave)
{
    const auto entry = waveEntry(wave);
    if (!entry)
        return "?";
    // An entry without a blank is returned whole as the code, while waveNameAsWritten gives an
    // empty name for it.
    return entry->upToFirstOccurrenceOf(" ", false, false);
}

juce::String waveNameAsWritten(int wave)
{
    const auto entry = waveEntry(wave);
    if (!entry || !entry->containsChar(' '))
        return {};
    return entry->fromFirstOccurrenceOf(" ", false, false);
}

juce::String waveName(int wave)
{
    return toUpperAscii(waveNameAsWritten(wave));
}

// The result indexes the caption table in toneParamName, so a new family number needs a row there
// too. Families differ from the groups of waveFamilyName: wave 37 is listed under "Cymbal" but
// takes the captions of family 5, the FM ones.
int waveFamily(int wave)
{
    // Families by wave index, from index 0 up to 37; every wave above belongs to family 9.
    static constexpr std::array<int, 38> families {
        0, 1, 1, 1, 1, 2, 3, 3, 4, 5, 5, 5, 6, 5, 5, 7, 8, 8, 8,
        8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10, 5,
    };
    if (wave < 0)
        return 1;
    if (static_cast<size_t>(wave) >= families.size())
        return 9;
    return families[static_cast<size_t>(wave)];
}

juce::String waveFamilyName(int wave)
{
    struct Group {
        int lastWave;
        const char* name;
    };
    // The limits must rise, since the first group whose last wave is not below the index wins.
    // Wave 9 passes 5 and 8 and stops at 14, "FM". Negative indexes fall into the first group,
    // those above 37 into the final return.
    static constexpr std::array<Group, 7> groups { {
        { 5, "Analog" },
        { 8, "Ring and T-bridge" },
        { 14, "FM" },
        { 21, "Harmonic" },
        { 25, "Tuned percussion" },
        { 34, "Drum head" },
        { 37, "Cymbal" },
    } };
    for (const auto& group : groups)
        if (wave <= group.lastWave)
            return group.name;
    return "Drum head (extra)";
}

juce::String toneParamName(int controlId, int wave)
{
    // Captions by family, in the order tone_spectra, tone_timb_env, tone_timbre, tone_timb_dec.
    using Captions = std::array<const char*, 4>;
    static constexpr std::array<Captions, 11> captions { {
        { "SPECTRA", "TIMBRE ENV", "TIMBRE", "TIMBRE DECAY" },
        { "DETUNE", "FILTER ENV", "FILTER", "FILTER DECAY" },
        { "PULSE WIDTH", "FILTER ENV", "FILTER", "FILTER DECAY" },
        { "MOD PITCH", "FILTER ENV", "FILTER", "FILTER DECAY" },
        { "OSC 2 PITCH", "MIX VELOCITY", "OSC MIX", "OSC 2 DECAY" },
        { "FM RATIO", "FM ENV", "FM AMOUNT", "FM DECAY" },
        { "SPREAD", "FM ENV", "FM AMOUNT", "FM DECAY" },
        { "PARTIAL PITCH", "BRIGHTNESS", "PARTIALS", "UPPER DECAY" },
        { "STRETCH", "BRIGHTNESS", "PARTIALS", "UPPER DECAY" },
        { "OVERTONE TUNE", "BRIGHTNESS", "PARTIALS", "UPPER DECAY" },
        { "RESONANCE", "FILTER ENV", "FILTER", "FILTER DECAY" },
    } };
    // The column is the distance from tone_spectra, so the four ids must stay consecutive. Wave 12
    // with tone_timbre reads row 6, column 2: "FM AMOUNT".
    static_assert(tone_timb_env == tone_spectra + 1 && tone_timbre == tone_spectra + 2
                  && tone_timb_dec == tone_spectra + 3);
    if (controlId < tone_spectra || controlId > tone_timb_dec)
        return {};
    return captions[static_cast<size_t>(waveFamily(wave))][static_cast<size_t>(controlId - tone_spectra)];
}

bool isToneParamUsed(int controlId, int wave)
{
    // Only wave 0 is in family 0. Other control ids count as used for every wave.
    return !(waveFamily(wave) == 0 && controlId >= tone_spectra && controlId <= tone_timb_dec);
}

juce::String shortValueText(int controlId, int value, const juce::String& parameterText)
{
    switch (controlId) {
    case noise_atk_mode:
        // 0 is "AD", 2 is "LFO 2" and 4 is "CLAP 1". Negative values keep the parameter's own
        // text, whereas valueDescription treats them as 0.
        if (value == 0)
            return "AD";
        if (value >= 1 && value <= 3)
            return "LFO " + juce::String(value);
        if (value >= 4)
            return "CLAP " + juce::String(value - 3);
        return parameterText;
    case tone_punch: {
        // The empty fallback marks a value outside the table; no entry in it is empty.
        const auto punch = fromTable(punchNames, value, {});
        return punch.isEmpty() ? parameterText : toUpperAscii(punch);
    }
    case click_type:
        return parameterText + " " + separatorDot + " " + toUpperAscii(clickTypeText(value));
    default:
        return parameterText;
    }
}

juce::String valueDescription(int controlId, int value, const juce::String& parameterText)
{
    switch (controlId) {
    case noise_filter_type: {
        static constexpr std::array<const char*, 7> types {
            "Low-pass 12 dB",  "Low-pass 24 dB",  "Band-pass 6 dB", "Band-pass 12 dB",
            "High-pass 12 dB", "High-pass 24 dB", "High-pass 24 dB with high cut",
        };
        return fromTable(types, value, parameterText);
    }
    case noise_atk_mode: {
        static constexpr std::array<const char*, 4> modes { "Attack-decay", "LFO saw down", "LFO saw up",
                                                            "LFO triangle" };
        // Claps are numbered from 4 up without a limit here, so they are taken before the table,
        // which ends at 3.
        if (value >= 4)
            return "Clap " + juce::String(value - 3);
        return fromTable(modes, std::max(value, 0), parameterText);
    }
    case noise_decay_type:
    case tone_decay_type: {
        static constexpr std::array<const char*, 3> types { "Exponential", "Linear", "Gate" };
        return fromTable(types, value, parameterText);
    }
    case dist_type: {
        static constexpr std::array<const char*, 3> types { "Drive", "Sample and hold", "Ring modulator" };
        return fromTable(types, value, parameterText);
    }
    case tone_punch:
        return fromTable(punchNames, value, parameterText);
    case click_type:
        return parameterText + " " + clickTypeText(value);
    default:
        return parameterText;
    }
}

juce::String levelText(int level)
{
    // Zero has no logarithm, so it is caught before the division and shown as off.
    if (level <= 0)
        return "OFF";
    // Level 127 gives 0 dB and level 64 gives 40 log10(64 / 127), about -11.9 dB.
    return zarvo::host::formatFixed(40.0 * std::log10(level / 127.0), 1) + " dB";
}

float meterPosition(float gain)
{
    if (gain <= 0.0f)
        return 0.0f;
    // A gain of 1 gives 1 and 0.5, about -6 dB, gives 0.87. Gains at or below -48 dB stay at 0 and
    // those above 1 stay at 1.
    return std::clamp((20.0f * std::log10(gain) + 48.0f) / 48.0f, 0.0f, 1.0f);
}

} // namespace ui
