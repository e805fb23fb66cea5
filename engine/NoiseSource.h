#pragma once

#include <array>
#include <cstdint>

namespace zarvo {

// The noise shared by the six channels: seven linear congruential lanes stepped once per
// tick. Lane 0 is the shared lane; lanes 1..6 are the channels' own lanes when the kit
// asks for independent noise.
struct NoiseSource {
    NoiseSource();

    void step();                                             // all lanes once per tick
    void advance(uint64_t steps);                            // as `steps` calls of step()
    int32_t sample(int32_t channel, bool independent) const; // signed 16-bit value

    std::array<uint32_t, 7> lanes{};
};

} // namespace zarvo
