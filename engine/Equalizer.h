#pragma once

#include <cstdint>

namespace zarvo {

// A channel's one-band peaking equalizer: a state-variable band around the centre
// frequency added to or taken from the dry signal. Gain step 24 is flat.
struct Equalizer {
    Equalizer(); // frequency 25, gain 24

    void set(int32_t frequencyStep, int32_t gainStep); // 0..50, 0..48
    int64_t process(int64_t word);                     // word in, word out
    bool atRest() const { return (low | band) == 0; }  // then 0 in gives 0 out

    int32_t centreCoef = 0;
    int32_t widthCoef = 0;
    int32_t bandGain = 0;
    int32_t dryGain = 0;
    int64_t low = 0;  // word
    int64_t band = 0; // word
};

} // namespace zarvo
