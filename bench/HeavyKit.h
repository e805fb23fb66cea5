#pragma once

#include "engine/ChannelParams.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo::bench {

// The benchmarks' most expensive kit: 16-partial and cymbal waves, resonant noise
// filters with filter envelope, DRIVE, EQ, click and echo feedback 29 on every channel.
// The benchmarks put channel 0 on the main bus and channels 1..5 on aux buses 1..5.
inline ChannelParams heavyChannel(int32_t channel)
{
    // Wave list indexes: d1 and d5 drum heads, H2 harmonic, C1 and C2 cymbals, P1 tuned perc.
    constexpr std::array<int32_t, 6> waves{26, 16, 30, 35, 36, 22};
    // Noise filter types LP24, BP12, HP24, BP6, LP12, HP12.
    constexpr std::array<int32_t, 6> filters{1, 3, 5, 2, 0, 4};
    const auto c = static_cast<size_t>(channel);
    namespace p = zarvo::param;
    ChannelParams params;
    const std::array<std::array<int32_t, 2>, 19> values{{
        {p::tone_wave, waves[c]},
        {p::tone_timbre, 50},
        {p::tone_timb_env, 40},
        {p::tone_decay, 45},
        {p::tone_dec_lo, 40},
        {p::tone_bend, 70},
        {p::noise_filter_type, filters[c]},
        {p::noise_filter_res, 20},
        {p::noise_filter_env, 90},
        {p::noise_decay, 40},
        {p::dist_type, 0}, // DRIVE
        {p::dist_amount, 30},
        {p::eq_gain, 40},
        {p::eq_freq, 30},
        {p::click_level, 40},
        {p::click_type, 10},
        {p::echo_feedback, 29},
        {p::echo_amount, 15},
        {p::mix, 20},
    }};
    for (const auto& [id, value] : values)
        params[id] = value;
    return params;
}

} // namespace zarvo::bench
