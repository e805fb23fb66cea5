#include "engine/VelocityCurve.h"

#include "engine/EngineTables.h"

#include <algorithm>

namespace zarvo {

int32_t velocityLevel(int32_t curve, int32_t velocity)
{
    const int32_t k = std::clamp(curve, 0, numVelocityCurves - 1);
    const int32_t v = std::clamp(velocity, 1, 127);
    if (k == 0)
        return v * 256;
    const int32_t* points = engineTables().velocityCurves.data() + (k - 1) * 33;
    const int32_t i = v / 4;
    const int32_t f = v % 4;
    const int32_t step = points[i + 1] - points[i];
    // Floor division: the interpolation rounds down whichever way the curve runs.
    const int32_t num = step * f;
    return points[i] + (num >= 0 ? num / 4 : -((-num + 3) / 4));
}

} // namespace zarvo
