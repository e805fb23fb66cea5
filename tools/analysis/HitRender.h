#pragma once

#include "engine/ChannelParams.h"

#include <cstdint>
#include <vector>

namespace zarvo {
class DrumEngine;
}

namespace zarvo::analysis {

// The engine's own sample rate: hits are measured before the output resampler.
inline constexpr double engineRate = 38085.9375;

// One channel sound as a kit or a preset stores it.
struct ChannelSound {
    ChannelParams params;
    int velocityCurve = 0;
    int echoTempo = 90;
};

// The main stereo pair of a render, full scale 1.
struct StereoTake {
    std::vector<float> left;
    std::vector<float> right;
};

// One hit at velocity 127 on a fresh engine whose mixer gains have settled, panned to the
// centre. The take ends a quarter second after the hit has fallen 60 dB under its peak and
// its echoes are done, or after `maxSeconds`.
StereoTake renderHit(const ChannelSound& sound, double maxSeconds);

// Gives an engine's channel the sound: its velocity curve and every parameter.
void loadSound(DrumEngine& engine, int32_t channel, const ChannelSound& sound);

} // namespace zarvo::analysis
