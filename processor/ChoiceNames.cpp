/*
 * Maps a parameter or row id to the display texts of its values. Short lists are written out here,
 * while the filter type and wave lists are copied from the engine's tables, so those texts have a
 * single source. The lists are static locals of choiceNames: the first call builds them all,
 * whatever id it asks for, and later calls only pick one and return a reference to it.
 */
#include "processor/ChoiceNames.h"

#include "engine/NoiseFilterTypes.h"
#include "engine/ParamInfo.h"
#include "engine/WaveCodes.h"
#include "processor/ParamDef.h"

namespace zarvo::host {
namespace {

using Names = std::vector<std::string>;

// Each prefix followed by each digit 1..9: "CLP" gives CLP1 .. CLP9.
void appendNumbered(Names& names, std::initializer_list<const char*> prefixes)
{
    // The prefix loop is the outer one, so the nine names of a prefix stay together and keep
    // consecutive values.
    for (const char* prefix : prefixes)
        for (char digit = '1'; digit <= '9'; ++digit)
            names.push_back(std::string { prefix } + digit);
}

Names attackModeNames()
{
    Names names { "AD", "LFO1", "LFO2", "LFO3" };
    // A name's position is its value: AD is 0, LFO1 to LFO3 are 1 to 3 and CLP1 to CLP9 are 4 to
    // 12. Inserting a name shifts the meaning of those after it.
    appendNumbered(names, { "CLP" });
    return names;
}

Names clickTypeNames()
{
    Names names;
    // Gives 36 names: N1 starts at value 0, P1 at 9, PH1 at 18 and C1 at 27.
    appendNumbered(names, { "N", "P", "PH", "C" });
    return names;
}

Names filterTypeNames()
{
    Names names;
    for (const NoiseFilterType& type : noiseFilterTypes)
        names.emplace_back(type.name);
    return names;
}

Names waveListNames()
{
    return { waveNames.begin(), waveNames.end() };
}

} // namespace

const std::vector<std::string>& choiceNames(int32_t id)
{
    // Callers get a reference, so even the empty list needs static lifetime.
    static const Names none;
    static const Names filterTypes = filterTypeNames();
    static const Names attackModes = attackModeNames();
    static const Names noiseDecayTypes { "EXP", "LIN", "GATE" };
    static const Names distortionTypes { "DRIVE", "S&H", "RING" };
    static const Names waves = waveListNames();
    static const Names punches { "OFF", "L1", "L2", "L3", "UP", "DOWN" };
    static const Names toneDecayTypes { "EXP", "LIN" };
    static const Names clickTypes = clickTypeNames();
    static const Names offOn { "OFF", "ON" };
    static const Names divisions { "1/2", "1/4 D", "1/4", "1/4 T", "1/8 D", "1/8",
                                   "1/8 T", "1/16 D", "1/16", "1/16 T", "1/32" };
    switch (id) {
    case param::noise_filter_type: return filterTypes;
    case param::noise_atk_mode: return attackModes;
    case param::noise_decay_type: return noiseDecayTypes;
    case param::dist_type: return distortionTypes;
    case param::tone_wave: return waves;
    case param::tone_punch: return punches;
    case param::tone_decay_type: return toneDecayTypes;
    case param::click_type: return clickTypes;
    case param::mute_group:
    case row::mute:
    case row::solo:
    case row::noise_independent:
    case row::echo_sync: return offOn;
    case row::echo_division: return divisions;
    default: return none;
    }
}

} // namespace zarvo::host
