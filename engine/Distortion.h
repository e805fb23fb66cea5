#pragma once

#include <cstdint>

namespace zarvo {

// A channel's distortion (DRIVE, S&H, RING). Placeholder with the final interface
// until the distortion unit lands: it passes the signal through, as amount 0 does.
struct Distortion {
    void set(int32_t amount, int32_t type);
    int64_t process(int64_t x); // accumulator in, accumulator out
};

} // namespace zarvo
