#pragma once

#include <cstdint>

namespace zarvo {

// A channel's attack transient: a decaying noise burst, a rectangular pulse or two swept
// sine tones, through a one-pole filter. Added to the channel after its distortion.
struct ClickVoice {
    void setup(int32_t type, int32_t level); // at every hit and echo hit
    void trigger(int32_t hitLevel);
    int32_t tick(int32_t noiseSample);       // after the mixer; returns output
    // Nothing excites the click and its filter holds only zeros: a tick changes nothing.
    bool atRest() const { return (toneAmp | pulse | noiseAmp | previousExcitation | output) == 0; }
    void stepA();                            // stage counter odd
    // Amplitudes and pulse at 0 stay there: stepA changes nothing.
    bool excitationIdle() const { return (toneAmp | noiseAmp | pulse) == 0; }
    void stepB();                            // mod 4 == 2
    void stepC();                            // mod 16 == 8

    int32_t clickType = 0;
    int32_t clickLevel = 0;
    int32_t noiseWeight = 0;
    int32_t pulseWeight = 0;
    int32_t toneWeight = 0;
    int32_t ampDecay = 0;
    int32_t pulseLength = 0;
    int32_t baseIncrement = 0;
    int32_t sweep1 = 0;
    int32_t sweep2 = 0;
    int32_t sweepDecay = 0;
    int32_t g0 = 0, g1 = 0, g2 = 0;
    int32_t toneAmp = 0;
    int32_t noiseAmp = 0;
    int32_t previousExcitation = 0;
    int32_t output = 0; // Q15, computed in the previous tick
    int32_t pulse = 0;
    int32_t pulseCount = 0;
    int32_t sweepEnv = 0;
    int32_t increment1 = 0;
    int32_t increment2 = 0;
    int32_t phase1 = 0; // 16-bit
    int32_t phase2 = 0; // 16-bit
    int32_t toneSum = 0;

private:
    void updateIncrements();
};

} // namespace zarvo
