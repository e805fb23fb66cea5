#pragma once

#include "engine/ChannelParams.h"

#include <array>
#include <vector>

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

// All six channels of a kit hit together at velocity 127, each at its own pan, with the
// engine's master level at `masterLevel` (0..127).
StereoTake renderKitHit(const std::array<ChannelSound, 6>& channels, int echoTempo, double maxSeconds,
                        int masterLevel = 127);

// The gain of a master level under full level, in dB.
double masterLevelDb(int masterLevel);

} // namespace zarvo::analysis
