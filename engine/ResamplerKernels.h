#pragma once

#include <cstdint>

namespace zarvo::resampling {

// Dot-product kernels of the output resampler. A kernel sums one group of output
// frames: for frame f of the group and every lane (channel) c,
//   sums[f * sumStride + c] = sum over j of scratch[f * taps + j] * windows[f][j * stride + c],
// accumulated in float one term at a time in order of j, starting at 0. Lanes run
// side by side in vector registers and the frames of a group give the processor
// independent chains to overlap; every product and sum is a single IEEE operation
// (no fused multiply-add), so each lane rounds exactly as scalar code would.
using GroupKernel = void (*)(const float* scratch, int32_t taps, const float* const* windows, int32_t stride,
                             float* sums);

inline constexpr int32_t maxGroupFrames = 16;
inline constexpr int32_t sumStride = 16;
inline constexpr int32_t minLanes = 4; // rows are at least this wide

struct Group {
    GroupKernel kernel;
    int32_t frames; // 1..maxGroupFrames, at most the frames asked for
};

// The kernel for `lanes` (4, 8 or 16) and at most `frames` frames; `wide` selects
// 8-lane registers where the processor has them.
Group groupKernel(int32_t lanes, int32_t frames, bool wide);

// The interpolated tap set of one output frame: out[j] = coefficients[j] + fraction
// x deltas[j], each product and sum rounded to float; `wide` as for groupKernel.
void interpolateTaps(const float* coefficients, const float* deltas, float fraction, int32_t taps, float* out,
                     bool wide);

// Main-pair kernels: each register holds the left and right sums of `perRegister`
// consecutive output frames (4 in 8-lane registers, 8 in 16-lane ones). Register r
// sums frames f = perRegister x r + i: for channel ch,
//   sums[2f + ch] = sum over j of tapColumns[r][j * tapStride + 2i + ch]
//                                  x windows[r][2 (j + offsets[f]) + ch],
// one term at a time in order of j from 0, as the other kernels do.
using PairKernel = void (*)(const float* const* tapColumns, int64_t tapStride, int32_t taps,
                            const float* const* windows, const int32_t* offsets, float* sums);
struct PairGroup {
    PairKernel kernel;
    int32_t frames;      // frames of the group
    int32_t perRegister; // frames per register
};
inline constexpr int32_t maxPairFrames = 64;
// The largest group of at most `frames` frames (at least 4), by the widest
// registers the processor runs. Only where pairKernelAvailable().
PairGroup pairGroup(int32_t frames);
// Whether the processor runs the main-pair kernels (AVX2 lane permutations).
bool pairKernelAvailable();

// Whether this processor and its operating system run 8-lane float registers.
bool wideRegistersAvailable();

} // namespace zarvo::resampling
