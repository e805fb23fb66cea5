/*
 * Holds the fixed rows that describe the channel sound parameters and limits values by them.
 * DrumEngine::setParam passes an edit through the clamp before storing it, so the stored value
 * stays within its row's range.
 */
#include "engine/ParamInfo.h"

#include <algorithm>

namespace zarvo {

// Rows must stay in enum order, since paramInfo() indexes by position and does not search the id
// column. Bit fields must not overlap, though gaps between them occur.
const std::array<ParamInfo, numParams> paramInfos{{
    {0, "noise_filter_type", 30, 2, 3, 6, 0},
    {1, "noise_filter_freq", 31, 5, 6, 50, 25},
    {2, "noise_filter_res", 32, 11, 5, 20, 0},
    {3, "noise_attack", 35, 22, 6, 50, 0},
    {4, "noise_atk_mode", 34, 30, 4, 12, 0},
    {5, "noise_decay_type", 37, 34, 2, 2, 0},
    {6, "noise_decay", 36, 36, 6, 50, 25},
    {7, "noise_dec_lo", 38, 42, 6, 51, 0},
    {8, "dist_amount", 60, 48, 6, 50, 0},
    {9, "dist_type", 61, 57, 2, 2, 0},
    {10, "eq_gain", 71, 59, 6, 48, 24},
    {11, "eq_freq", 70, 65, 6, 50, 25},
    {12, "echo_bpm", -1, 71, 10, 570, 90},
    {13, "echo_feedback", 80, 81, 5, 29, 0},
    {14, "echo_amount", 81, 86, 5, 20, 0},
    {15, "level", 90, 91, 6, 50, 50},
    {16, "tone_wave", 0, 102, 6, 39, 26},
    {17, "tone_spectra", 1, 108, 7, 99, 50},
    {18, "tone_timb_env", 3, 115, 6, 50, 25},
    {19, "tone_timbre", 2, 121, 6, 50, 0},
    {20, "tone_timb_dec", 4, 127, 6, 50, 25},
    {21, "tone_punch", 5, 136, 3, 5, 0},
    {22, "tone_decay_type", 7, 139, 2, 1, 0},
    {23, "tone_decay", 6, 141, 6, 50, 25},
    {24, "tone_dec_lo", 8, 147, 6, 51, 0},
    {25, "tone_pitch", 9, 153, 8, 255, 120},
    {26, "tone_bend", 10, 161, 7, 100, 50},
    {27, "tone_bend_time", 11, 168, 6, 50, 25},
    {28, "click_level", 50, 174, 6, 50, 0},
    {29, "click_type", 51, 180, 6, 35, 0},
    {30, "mix", 20, 186, 6, 40, 20},
    {31, "mute_group", 92, 192, 1, 1, 0},
    {32, "noise_filter_env", 33, 193, 7, 100, 50},
    {33, "pan", 91, 200, 6, 40, 20},
}};

// The id is not checked here, so callers validate it first, as setParam does with isValidParamId.
int32_t clampParam(int32_t id, int32_t value)
{
    // For tone_wave, 45 becomes 39 and -3 becomes 0.
    return std::clamp(value, 0, paramInfo(id).maximum);
}

} // namespace zarvo
