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

// The input, `low` and `band` are words (32 bits) and every coefficient is a Q15
// value, so a product of a word and a coefficient stays below 2^32 and the sums
// below 2^35: of the defining order's clamps only the high-half clamps of the two
// wider intermediate values and the high-half clamps of pack can engage.
int64_t Equalizer::process(int64_t x)
{
    if ((x | low | band) == 0)
        return 0; // at rest, and 0 in keeps it there
    const int32_t c = centreCoef;
    const int32_t q = widthCoef;
    const int64_t m = low + 2 * wordTimesQ15(band, c);
    const int64_t u = 2 * wordTimesQ15(band, q) + m;
    const int64_t bandNext = 2 * wmulQ15(x - u, c) + band;
    const int64_t y = wmulQ15(band + bandNext, bandGain) + wordTimesQ15(x, dryGain);
    low = packInRange(m);
    band = packInRange(bandNext);
    return packInRange(y);
}

} // namespace zarvo
