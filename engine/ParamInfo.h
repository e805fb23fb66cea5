#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zarvo {

// Ids of the 34 channel sound parameters; the id is the index into ChannelParams.
namespace param {
enum : int32_t {
    noise_filter_type = 0,
    noise_filter_freq,
    noise_filter_res,
    noise_attack,
    noise_atk_mode,
    noise_decay_type,
    noise_decay,
    noise_dec_lo,
    dist_amount,
    dist_type,
    eq_gain,
    eq_freq,
    echo_bpm,
    echo_feedback,
    echo_amount,
    level,
    tone_wave,
    tone_spectra,
    tone_timb_env,
    tone_timbre,
    tone_timb_dec,
    tone_punch,
    tone_decay_type,
    tone_decay,
    tone_dec_lo,
    tone_pitch,
    tone_bend,
    tone_bend_time,
    click_level,
    click_type,
    mix,
    mute_group,
    noise_filter_env,
    pan,
    count
};
} // namespace param

// One row of the fixed table of channel sound parameters. The table is the only
// place that defines a parameter's range, default, JSON key and packed-program field.
struct ParamInfo {
    int32_t id;
    std::string_view key;
    int32_t number;    // external parameter number, -1 for echo_bpm
    int32_t bitOffset; // in a packed 224-bit channel record, bit 0 = MSB of byte 0
    int32_t bitWidth;
    int32_t maximum;   // the minimum is always 0
    int32_t defaultValue;
};

inline constexpr int32_t numParams = param::count;

extern const std::array<ParamInfo, numParams> paramInfos;

// The caller guarantees 0 <= id < numParams.
inline const ParamInfo& paramInfo(int32_t id) { return paramInfos[static_cast<size_t>(id)]; }

inline constexpr bool isValidParamId(int32_t id) { return id >= 0 && id < numParams; }

// Clamps a raw value into 0..maximum of its parameter.
int32_t clampParam(int32_t id, int32_t value);

} // namespace zarvo
