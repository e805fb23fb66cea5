#pragma once

#include "tools/analysis/HitRender.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace zarvo::analysis {

// A hit's log-magnitude spectrum over time: quarter-tone bands from 30 Hz to 16 kHz, in
// frames 13 ms apart over its first one and a half seconds, each cell in dB above a floor
// 60 dB under its loudest cell (0 for a cell at or under it). Its level does not count: the
// same sound at two levels has one fingerprint.
struct Fingerprint {
    int frames = 0;
    int bands = 0;
    std::vector<float> cells;     // frame-major
    std::vector<float> bandSums;  // over the frames, for a quick lower bound of the distance
    std::vector<float> frameSums; // over the bands, likewise
    int heard = 0;                // cells above the floor
};

Fingerprint fingerprintOf(const StereoTake& take);

// How far apart two hits sound: the root mean square of the differences in dB over the
// cells that either hit makes heard. A shifted partial, which differs a lot in a few cells,
// weighs more than a slight change everywhere, and short sounds are compared on what they
// play, not diluted by silence. Once the distance is known to reach `enough`, the search
// may stop and return any value at or over it.
double fingerprintDistance(const Fingerprint& a, const Fingerprint& b,
                           double enough = std::numeric_limits<double>::infinity());

// Under this distance two library sounds are twins: a quarter tone up or down, the
// smallest pitch step of a channel, scores more on every sound whose tone carries it (the
// content audit's --calibrate run shows the figures).
inline constexpr double twinDistanceDb = 0.6;

struct FingerprintPair {
    size_t first = 0;
    size_t second = 0;
    double distance = 0;
};

// Every pair of the fingerprints closer than `distance`, closest first, searched on up to
// `threads` threads.
std::vector<FingerprintPair> pairsCloserThan(const std::vector<const Fingerprint*>& prints, double distance,
                                             unsigned threads);

} // namespace zarvo::analysis
