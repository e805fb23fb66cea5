#pragma once

#include "engine/Distortion.h"
#include "engine/Equalizer.h"

#include <cstdint>

namespace zarvo {

// The values one channel path passes through in a tick, in the order of the taps.
struct ChannelStages {
    int64_t sum = 0;       // tone plus noise
    int64_t shaped = 0;    // distortion input
    int64_t distorted = 0; // distortion output
    int64_t clicked = 0;   // after the click, as a word
    int64_t output = 0;    // after the equalizer, as a word
};

// The noise output in accumulator scale, undoing the noise channel's range shift.
int64_t noiseTerm(int32_t noise, int32_t shift);

// One channel's path from its unit outputs (tone accumulator, noise sample and shift,
// click output) through the distortion and the equalizer.
ChannelStages channelPath(int64_t tone, int32_t noise, int32_t shift, int32_t click, Distortion& distortion,
                          Equalizer& equalizer);

} // namespace zarvo
