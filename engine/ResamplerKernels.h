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

// Main-pair kernels: a register holds the sums of `perRegister` (P) consecutive
// output frames, the left ones of all P and then the right ones, so one tap load,
// repeated in both halves, serves both channels. For register r and its frame i:
//   sums[2P r + P ch + i] = sum over j of registers[r].taps[j * tapStride + i]
//                                         x registers[r].window[2 (j + o_i) + ch],
// one term at a time in order of j from 0, as the other kernels do, where o_i, the
// input frame of frame i counted from that of frame 0, is the number of bits set in
// registers[r].steps below bit i.
struct PairRegister {
    const float* taps;
    const float* window; // the main pair's ring, two floats per input frame
    uint32_t steps;
};
using PairKernel = void (*)(const PairRegister* registers, int32_t taps, int64_t tapStride, float* sums);
struct PairGroup {
    PairKernel kernel;
    int32_t registers;
    int32_t perRegister; // frames per register
};
inline constexpr int32_t maxPairRegisters = 8;
inline constexpr int32_t maxPairFrames = 64;
// The group for `frames` frames (at least 1): enough registers to cover them, at most
// maxPairRegisters, of 16 lanes if `sixteenLanes` (eight frames each), else of 8 (four
// frames); the last register may hold frames beyond `frames`. Only where
// pairKernelAvailable(), and 16 lanes only where sixteenLanesAvailable().
PairGroup pairGroup(int32_t frames, bool sixteenLanes);
// Whether the processor runs the main-pair kernels (AVX2 lane permutations).
bool pairKernelAvailable();
// Whether it also runs them in 16-lane registers (AVX-512).
bool sixteenLanesAvailable();

// Whether this processor and its operating system run 8-lane float registers.
bool wideRegistersAvailable();

} // namespace zarvo::resampling
