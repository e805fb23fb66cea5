#include "engine/NoiseSource.h"

namespace zarvo {

namespace {

constexpr uint32_t laneSeedStep = 0x9E3779B9u;
constexpr uint32_t lcgMultiplier = 196314165u;
constexpr uint32_t lcgIncrement = 907633515u;

int32_t highHalf(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v >> 16)); }
int32_t lowHalf(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFFu)); }

} // namespace

NoiseSource::NoiseSource()
{
    for (uint32_t k = 0; k < lanes.size(); ++k)
        lanes[k] = k * laneSeedStep;
}

void NoiseSource::step()
{
    for (auto& lane : lanes)
        lane = lane * lcgMultiplier + lcgIncrement;
}

// n steps of x -> a x + c are one step of x -> A x + C, composed by squaring (mod 2^32).
void NoiseSource::advance(uint64_t steps)
{
    uint32_t totalMultiplier = 1, totalIncrement = 0;
    uint32_t multiplier = lcgMultiplier, increment = lcgIncrement;
    for (; steps != 0; steps >>= 1) {
        if ((steps & 1) != 0) {
            totalMultiplier *= multiplier;
            totalIncrement = totalIncrement * multiplier + increment;
        }
        increment = increment * (multiplier + 1);
        multiplier *= multiplier;
    }
    for (auto& lane : lanes)
        lane = lane * totalMultiplier + totalIncrement;
}

int32_t NoiseSource::sample(int32_t channel, bool independent) const
{
    const uint32_t c = static_cast<uint32_t>(channel) < 6u ? static_cast<uint32_t>(channel) : 0u;
    if (independent)
        return highHalf(lanes[c + 1]);
    // Even channels take the shared lane's high half; odd channels a folded variant of it,
    // so neighbouring channels do not play the very same noise.
    const uint32_t shared = lanes[0];
    return (c & 1u) == 0 ? highHalf(shared) : lowHalf(shared ^ (shared >> 16));
}

} // namespace zarvo
