#pragma once

#include <cstdint>

namespace zarvo {

// The noise shared by the six channels: one shared lane and six independent ones.
// Silent placeholder with the final interface until the noise unit lands.
struct NoiseSource {
    void step();                                             // all lanes once per tick
    int32_t sample(int32_t channel, bool independent) const; // signed 16-bit value
};

} // namespace zarvo
