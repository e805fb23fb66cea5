#pragma once

#include <cstdint>

namespace zarvo {

// A channel's one-band peaking equalizer. Placeholder with the final interface until
// the equalizer unit lands: it passes the signal through unchanged.
struct Equalizer {
    Equalizer(); // frequency 25, gain 24
    void set(int32_t frequencyStep, int32_t gainStep);
    int64_t process(int64_t word); // word in, word out
};

} // namespace zarvo
