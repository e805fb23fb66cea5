#pragma once

#include <vector>

namespace zarvo::analysis {

// The highest momentary loudness (K-weighted, 400 ms windows every 10 ms) of a stereo
// signal, in LUFS; -200 for silence.
double maxMomentaryLoudness(const std::vector<float>& left, const std::vector<float>& right, double rate);

} // namespace zarvo::analysis
