/*
 * Adds noise to the tone and runs the sum through distortion, click and equalizer, keeping each
 * stage's value. The click joins after the distortion and stays undistorted.
 */
#include "engine/ChannelPath.h"

#include "engine/FixedPoint.h"

#include <algorithm>

namespace zarvo {

int64_t noiseTerm(int32_t n, int32_t shift)
{
    // Capping at 63 keeps huge shifts defined. A negative shift amplifies: -2 turns 100 into 400
    // << 16.
    if (shift >= 0)
        return (int64_t{n} << 16) >> std::min(shift, 63);
    // Past 2^24 any non-zero sample saturates; the cap keeps the shift defined.
    return sat40((int64_t{n} << std::min(-static_cast<int64_t>(shift), int64_t{24})) << 16);
}

ChannelStages channelPath(int64_t tone, int32_t noise, int32_t shift, int32_t click, Distortion& distortion,
                          Equalizer& equalizer)
{
    ChannelStages s;
    s.sum = sat40(tone + noiseTerm(noise, shift));
    s.shaped = s.sum >> 2;
    s.distorted = distortion.process(s.shaped);
    s.clicked = pack(s.distorted + (int64_t{click} << 16));
    s.output = equalizer.process(s.clicked);
    return s;
}

} // namespace zarvo
