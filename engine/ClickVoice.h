#pragma once

#include <cstdint>

namespace zarvo {

// A channel's attack transient. Silent placeholder with the final interface until
// the click unit lands.
struct ClickVoice {
    void setup(int32_t type, int32_t level); // at every hit and echo hit
    void trigger(int32_t hitLevel);
    int32_t tick(int32_t noiseSample);       // after the mixer; returns output
    void stepA();                            // stage counter odd
    void stepB();                            // mod 4 == 2
    void stepC();                            // mod 16 == 8

    int32_t output = 0; // Q15, computed in the previous tick
};

} // namespace zarvo
