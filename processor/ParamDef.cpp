/*
 * Describes the host parameters in two tables, one for the global rows and one for the channel
 * rows. The global rows are written out in full, while the sound rows take id, number, key,
 * maximum and default from the engine's ParamInfo, so those values have a single source.
 * Registration later uses the row ids to sort parameters into their lookup tables.
 */
#include "processor/ParamDef.h"

namespace zarvo::host {

// The maximum is also the highest step, so echo tempo has 571 steps, 0 to 570, and starts at 90.
const std::array<ParamDef, numGlobalParamDefs> globalParamDefs { {
    { row::master_level, 1, "master_level", "Master Level", "MASTER", 127, 127, false },
    { row::noise_independent, 2, "noise_independent", "Independent Noise", "INDEPENDENT NOISE", 1, 0, true },
    { row::echo_sync, 3, "echo_sync", "Echo Sync", "SYNC", 1, 1, true },
    { row::echo_tempo, 4, "echo_tempo", "Echo Tempo", "TEMPO", 570, 90, false },
    { row::echo_division, 5, "echo_division", "Echo Division", "DIVISION", 10, 2, true },
} };

ParamDef makeParamDef(int32_t paramId, std::string_view name, std::string_view shortLabel, bool isChoice)
{
    const auto& info = paramInfo(paramId);
    // The fields are filled by position, and neighbours of the same type, such as maximum and
    // default, could be swapped without a compile error. The texts are views, not copies, so the
    // strings passed in must outlive the table; literals do.
    return { info.id, info.number, info.key, name, shortLabel, info.maximum, info.defaultValue, isChoice };
}

const std::array<ParamDef, numChannelParamDefs>& channelParamDefs()
{
    // Being local to the function, the table is built at the first call and does not depend on the
    // order in which other static data is initialised. Its size is fixed at 33 sound rows plus
    // mute and solo: one row too many fails to compile, but raising numChannelParamDefs without
    // adding a row leaves an empty row at the end. Short labels repeat, DECAY for both tone and
    // noise, so rows must be told apart by id or key.
    static const std::array<ParamDef, numChannelParamDefs> defs { {
        makeParamDef(param::tone_pitch, "Tone Pitch", "PITCH", false),
        makeParamDef(param::tone_bend, "Tone Bend", "BEND", false),
        makeParamDef(param::tone_decay, "Tone Decay", "DECAY", false),
        makeParamDef(param::mix, "Mix", "MIX", false),
        makeParamDef(param::noise_filter_freq, "Noise Filter Freq", "FREQ", false),
        makeParamDef(param::noise_decay, "Noise Decay", "DECAY", false),
        makeParamDef(param::click_level, "Click Level", "LEVEL", false),
        makeParamDef(param::dist_amount, "Dist Amount", "AMOUNT", false),
        makeParamDef(param::tone_wave, "Tone Wave", "WAVE", true),
        makeParamDef(param::tone_spectra, "Tone Spectra", "SPECTRA", false),
        makeParamDef(param::tone_timbre, "Tone Timbre", "TIMBRE", false),
        makeParamDef(param::tone_timb_env, "Tone Timbre Env", "TIMBRE ENV", false),
        makeParamDef(param::tone_timb_dec, "Tone Timbre Decay", "TIMBRE DECAY", false),
        makeParamDef(param::tone_punch, "Tone Punch", "PUNCH", true),
        makeParamDef(param::tone_decay_type, "Tone Decay Type", "DECAY TYPE", true),
        makeParamDef(param::tone_dec_lo, "Tone Dec Lo", "DEC LO", false),
        makeParamDef(param::tone_bend_time, "Tone Bend Time", "BEND TIME", false),
        makeParamDef(param::noise_filter_type, "Noise Filter Type", "FILTER", true),
        makeParamDef(param::noise_filter_res, "Noise Filter Res", "RES", false),
        makeParamDef(param::noise_filter_env, "Noise Filter Env", "FILTER ENV", false),
        makeParamDef(param::noise_atk_mode, "Noise Env Mode", "MODE", true),
        makeParamDef(param::noise_attack, "Noise Attack", "ATTACK", false),
        makeParamDef(param::noise_decay_type, "Noise Decay Type", "DECAY TYPE", true),
        makeParamDef(param::noise_dec_lo, "Noise Dec Lo", "DEC LO", false),
        makeParamDef(param::click_type, "Click Type", "TYPE", true),
        makeParamDef(param::dist_type, "Dist Type", "TYPE", true),
        makeParamDef(param::eq_freq, "EQ Freq", "FREQ", false),
        makeParamDef(param::eq_gain, "EQ Gain", "GAIN", false),
        makeParamDef(param::echo_feedback, "Echo Feedback", "FEEDBACK", false),
        makeParamDef(param::echo_amount, "Echo Amount", "AMOUNT", false),
        makeParamDef(param::level, "Level", "LEVEL", false),
        makeParamDef(param::pan, "Pan", "PAN", false),
        makeParamDef(param::mute_group, "Mute Group", "MUTE GROUP", true),
        { row::mute, 93, "mute", "Mute", "MUTE", 1, 0, true },
        { row::solo, 94, "solo", "Solo", "SOLO", 1, 0, true },
    } };
    return defs;
}

} // namespace zarvo::host
