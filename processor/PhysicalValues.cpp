/*
 * Computes frequencies, times and quality factors from raw steps with closed formulas, so that
 * displayed values agree with what is heard.
 */
#include "processor/PhysicalValues.h"

#include "engine/EchoTiming.h"
#include "engine/FixedPoint.h"
#include "engine/NoiseFilterTypes.h"

#include <algorithm>
#include <cmath>

namespace zarvo::host {

double echoTempoBpm(int32_t step)
{
    // The tempo the engine's echoes run at for this step.
    return zarvo::echoTempoForStep(step);
}

double filterFreqHz(int32_t step, int32_t filterType)
{
    // The cut-off control as the noise filter derives it for this type.
    const NoiseFilterType& type = noiseFilterType(filterType);
    // The top step is set to full scale directly, because 50 * 655 would stop at 32750.
    const int32_t control = step >= 50 ? 32767 : std::max(step, 0) * 655;
    const int32_t level = std::clamp(fmul(control, type.scale) + type.offset, 0, 32767);
    const int32_t index = std::min(level / 64, 511);
    // The index runs 0..511 and the power 1..64, so the result spans 50 Hz to 17100 Hz.
    return (std::pow(64.0, index / 511.0) - 1.0) * 270.63492063492066 + 50.0;
}

double resonanceQ(int32_t step)
{
    // Damping reaches 0 at step 20, as 1638 * 20 is 32760; the 3584 added below keeps the divisor
    // above zero.
    const int32_t damping = step <= 0 ? 32767 : 32760 - 1638 * std::min(step, 20);
    const int32_t f = rnd(int64_t { damping } * 58368);
    return 1.0 / ((f + 3584) * 2.0 / 32768.0);
}

double eqFreqHz(int32_t step)
{
    return std::pow(1.0867358333, step) * 187.358977 - 137.953441;
}

double decayTimeSeconds(int32_t step)
{
    return ((std::pow(1.1146037952, step) - 1.0) * 673.91886 + 38.0859375) / controlRateHz;
}

double attackTimeSeconds(int32_t step)
{
    if (step == 0)
        return 0.000115;
    return ((std::pow(1.096478190142, step) - 1.0) * 384.65847 + 4.7607421875) / controlRateHz;
}

double modulationRateHz(int32_t step)
{
    // Scaled so that step 0 gives 15 Hz and step 50 gives 200 Hz.
    return (std::pow(1.05, step) - 1.0) * 185.0 / (std::pow(1.05, 50) - 1.0) + 15.0;
}

double bendTimeSeconds(int32_t step)
{
    const double k = std::nearbyint(1654.93 - 32.771 * step + std::pow(0.831761, step) * 24876.17);
    // Step 0 gives k = 26531. The logarithm of a fraction below 1 is negative, hence the minus
    // sign.
    return -32.0 / (std::log(1.0 - k / 65536.0) * engineRateHz);
}

double noteFrequencyHz(int32_t step)
{
    return 440.0 * std::pow(2.0, (step * 0.5 - 69.0) / 12.0);
}

} // namespace zarvo::host
