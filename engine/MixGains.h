#pragma once

#include <cstdint>

namespace zarvo {

// Q15 gain of the tone from `mix` 0..40: a square-law fade in up to 20, full above.
int32_t toneMixGain(int32_t mix);

// Unsigned 16-bit (Q16) gain of the noise from `mix` and `noise_filter_type`.
int32_t noiseMixGain(int32_t mix, int32_t filterType);

} // namespace zarvo
