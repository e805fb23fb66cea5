#include "engine/MixGains.h"

#include "engine/FixedPoint.h"

namespace zarvo {

int32_t toneMixGain(int32_t mix)
{
    if (mix > 20)
        return 32767;
    const int32_t g = mix == 20 ? 32767 : mix * 1638;
    return fmul(g, g);
}

int32_t noiseMixGain(int32_t mix, int32_t filterType)
{
    const int32_t c = mix <= 20 ? 32767 : 65520 - mix * 1638;
    // The single-stage types (LP12, BP6, HP12) fade out with a square law.
    const bool singleStage = filterType == 0 || filterType == 2 || filterType == 4;
    return singleStage ? 2 * fmul(c, c) : 2 * c;
}

} // namespace zarvo
