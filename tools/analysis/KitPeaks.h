#pragma once

#include "tools/analysis/HitRender.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zarvo::analysis {

// A set of a kit's channels hit at once: bit c for channel c (0..5).
using ChannelSet = uint32_t;
inline constexpr ChannelSet allSix = 0x3F;

// The host rates and the moments of the hit (seconds after the engine was created:
// free-running oscillators and noise, and where the hit falls between host samples,
// differ from one to the next) at which kit peaks are measured at the host output.
inline constexpr std::array<int, 2> hostRates{44100, 48000};
inline constexpr std::array<double, 8> hitMoments{0.200, 0.263, 0.318, 0.377, 0.431, 0.496, 0.557, 0.619};

// The channel sets a drummer plays at once: a kick with each other channel, and a kick
// with a snare or clap and a hat or cymbal. A kit without a kick: every pair. `roles`
// are the library's role names of the six channels.
std::vector<ChannelSet> playedSets(const std::array<std::string_view, 6>& roles);

// The loudest sample of a channel set hit at velocity 127, at the host output.
struct SetPeak {
    ChannelSet set = 0;
    double peakDb = -200; // the highest over both host rates and every moment, dBFS
};

// Peaks of the given channel sets and of all six together, each the highest over the host
// rates and hit moments. A sum over full scale is reported as it would be without clipping
// (the engine's bus would saturate), so it shows by how much a set is over.
struct KitPeaks {
    std::vector<SetPeak> sets;   // in the order asked for
    double allSixDb = -200;
};

KitPeaks measureKitPeaks(const std::array<ChannelSound, 6>& channels, int echoTempo, const std::vector<ChannelSet>& sets);

// The loudest of the sets, or none.
const SetPeak* loudestSet(const KitPeaks& peaks);

} // namespace zarvo::analysis
