#pragma once

#include <cstdint>

namespace zarvo {

struct NoiseEnvelopeSetup {
    int32_t atkMode = 0, attack = 0, decay = 25, decayType = 0, decLo = 0;
};

// One channel's filtered, enveloped noise. Silent placeholder with the final
// interface until the noise unit lands.
struct NoiseChannel {
    void setFilterType(int32_t type);        // 0..6
    void setFilterFreq(int32_t freq);        // 0..50
    void setResonance(int32_t res);          // 0..20
    void setMixGain(int32_t gain);           // unsigned 16-bit, from mix and filter type
    void setFilterEnvAmount(int32_t amount); // 0..100
    void setEnvelope(const NoiseEnvelopeSetup& setup, bool applyNow);
    void trigger(int32_t level, bool echo);
    void tick(int32_t noiseSample);
    void envelopeStep();       // stage counter odd
    void filterEnvelopeStep(); // stage counter mod 32 == 16
    void rangeStep();          // low byte of stage counter == 0x80
    void choke();

    int32_t output = 0;     // Q15, read by the channel path
    int32_t rangeShift = 0; // output shift s
    int32_t level = 0;      // envelope level (word), read by the hit analyser
};

} // namespace zarvo
