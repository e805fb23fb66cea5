#include "engine/Equalizer.h"

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <algorithm>

namespace zarvo {

namespace {

constexpr int32_t firstBoostCoefStep = 18; // gain steps from here on use the C/D coefficients

} // namespace

Equalizer::Equalizer() { set(25, 24); }

void Equalizer::set(int32_t frequencyStep, int32_t gainStep)
{
    const EngineTables& t = engineTables();
    const auto f = static_cast<size_t>(std::clamp(frequencyStep, 0, 50));
    const auto k = static_cast<size_t>(std::clamp(gainStep, 0, 48));
    const bool cut = k < firstBoostCoefStep;
    centreCoef = cut ? t.eqCoefA[f] : t.eqCoefC[f];
    widthCoef = cut ? t.eqCoefB[f] : t.eqCoefD[f];
    dryGain = t.eqGainLevel[k];
    bandGain = rnd(int64_t{4} * widthCoef * t.eqGainCoef[k]);
}

int64_t Equalizer::process(int64_t x)
{
    const int32_t c = centreCoef;
    const int32_t q = widthCoef;
    const int64_t m = sat40(low + sat40(2 * wmul(band, c)));
    const int64_t u = sat40(sat40(2 * wmul(band, q)) + m);
    const int64_t bandNext = sat40(sat40(2 * wmul(sat40(x - u), c)) + band);
    const int64_t y = sat40(wmul(sat40(band + bandNext), bandGain) + wmul(x, dryGain));
    low = pack(m);
    band = pack(bandNext);
    return pack(y);
}

} // namespace zarvo
