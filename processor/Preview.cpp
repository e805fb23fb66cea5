/*
 * Renders one engine sample of an audition per call: it triggers the channels that are due, mixes
 * the private engine's main pair into the caller's and decides when the preview has finished.
 */
#include "processor/Preview.h"

#include <cstdlib>

namespace zarvo {

void Preview::render(int64_t now, float& left, float& right)
{
    while (nextChannel < channelCount && now >= startTime + nextChannel * hitSpacing) {
        holder.trigger(nextChannel, hitVelocity);
        ++nextChannel;
    }

    std::array<int32_t, numOutputs> out {};
    holder.tick(out);
    constexpr float scale = 1.0f / 2147483648.0f;
    left += static_cast<float>(out[0]) * scale * gain;
    right += static_cast<float>(out[1]) * scale * gain;

    if (fadeStep > 0.0f) {
        gain -= fadeStep;
        if (gain <= 0.0f) {
            gain = 0.0f;
            finished = true;
        }
    }

    // Silence and elapsed time count only once the last channel has been hit, so a quiet gap
    // between a kit's hits cannot end it.
    if (nextChannel < channelCount)
        return;

    const bool quiet = std::abs(static_cast<int64_t>(out[0])) < quietThreshold
                    && std::abs(static_cast<int64_t>(out[1])) < quietThreshold && !holder.hasPendingEvents();
    if (quiet) {
        if (++quietCount >= quietTime)
            finished = true;
    } else {
        quietCount = 0;
    }
    if (++elapsed > timeLimit)
        startFade();
}

} // namespace zarvo
