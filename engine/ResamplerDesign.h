#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarvo {

// The read-only filter of one host rate: what OutputResampler::prepare derives from
// the rate alone. One design per rate is shared by every resampler in the process.
struct ResamplerDesign {
    int32_t hostRate = 0;
    int64_t up = 1;   // L
    int64_t down = 1; // M
    int32_t halfLength = 0;
    int32_t taps = 0;
    double cutoff = 0.0;
    std::vector<float> coefficients; // phase rows 0..phaseCount, `taps` each
    std::vector<float> deltas;

    // Where L exceeds M and the table stays small: the interpolated tap set of every
    // output frame position k = (n - latency) mod L. Positions come in blocks of
    // pairBlock; a block holds, for each tap j, a row of its positions and the seven
    // after them (wrapping past L), so eight consecutive positions are always side by
    // side, and a block's rows are contiguous memory. Empty where not built.
    static constexpr int32_t pairBlock = 64;
    static constexpr int32_t pairRow = pairBlock + 7; // floats from tap j to tap j + 1
    std::vector<float> pairTaps;
    // Beside it, for each position k, bit i tells whether the input frame advances
    // from position k + i to k + i + 1 (i = 0..7, wrapping past L).
    std::vector<uint8_t> pairSteps;

    size_t rowStart(int32_t phase) const { return static_cast<size_t>(phase) * static_cast<size_t>(taps); }
    // Tap 0 of position k in pairTaps; tap j is pairRow x j floats further.
    const float* pairColumn(int64_t k) const
    {
        const auto block = static_cast<size_t>(k / pairBlock);
        return pairTaps.data() + block * static_cast<size_t>(pairRow * taps) + static_cast<size_t>(k % pairBlock);
    }
};

// The design for a host rate already clamped to the designable range; built on first
// use and kept while a resampler holds it. Locks and allocates: not for the audio thread.
std::shared_ptr<const ResamplerDesign> sharedResamplerDesign(int32_t hostRate);

} // namespace zarvo
