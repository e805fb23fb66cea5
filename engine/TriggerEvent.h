#pragma once

#include <cstdint>

namespace zarvo {

// A hit waiting for the next control step.
struct TriggerEvent {
    int32_t channel = 0;     // 0..5
    int32_t velocity = 0;    // 1..127
    int32_t pitchOffset = 0; // tone pitch steps of 50 cents; 0 unless played chromatically
};

} // namespace zarvo
