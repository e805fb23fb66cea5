#pragma once

#include "engine/EnginePath.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace zarvo {

struct ResamplerDesign;

// Converts engine frames (38085.9375 Hz, up to 16 channels) to the host rate by an
// exact rational ratio L/M and a polyphase Kaiser-windowed sinc of 1024 phases with
// linear interpolation between neighbouring phases.
//
// The ring is frame-major (one row of `laneStride` floats per input frame, the first
// rows repeated past its end so every filter window is contiguous), which lets the dot
// product run across channels in vector lanes while every channel still sums its
// taps one at a time in tap order.
//
// One output frame's sums are a chain of dependent float additions, so a single
// frame waits on add latency. `nextFrames` computes several output frames side by
// side instead; each frame and channel keeps its own chain in the same order, so the
// result is bit for bit what frame-by-frame computation gives.
//
// The filter design of a rate is shared by every resampler of that rate in the
// process (it is read-only once built). Where the ratio allows, the design also holds
// every output frame's interpolated tap set, which the main-pair path reads instead of
// interpolating; that path keeps the main pair in a ring of its own, deep enough for
// batches of maxBatch frames. A window of input that is all zero yields zeros without
// a sum.
//
// `prepare` is the only operation that allocates or locks; push and pull never do.
class OutputResampler {
public:
    static constexpr int32_t maxChannels = 16;
    static constexpr int32_t phaseCount = 1024;
    // Host rates outside this range are designed as its nearest end: a rate near
    // 1 Hz would need gigabytes of coefficients.
    static constexpr int32_t minDesignRate = 8'000;
    static constexpr int32_t maxDesignRate = 768'000;
    // The largest batchLimit(): a caller can size its batch buffer by it.
    static constexpr int32_t maxBatch = 256;

    OutputResampler() = default;
    OutputResampler(const OutputResampler&) = delete;
    OutputResampler& operator=(const OutputResampler&) = delete;

    // Designs the filter for `rate` and clears the ring and both counters.
    void prepare(double rate, int32_t channelCount);

    // Appends one engine frame of `channels()` samples.
    void pushFrame(const float* frame);

    // Engine frames that must have been pushed before output frame n can be computed.
    int64_t inputNeeded(int64_t n) const;

    // The engine frame that corresponds to host sample position n: ceil(n M / L).
    int64_t inputPosition(int64_t n) const;

    // Computes output frame `produced()` into out[0 .. channels()-1]; channels whose
    // bit is clear in `mask` get exactly 0.
    void nextFrame(float* out, uint32_t mask);

    // Computes `count` output frames (at most batchLimit(mask)) from `produced()` on into
    // out, `channels()` floats per frame. The input the last of them needs must have
    // been pushed (inputNeeded(produced() + count - 1)), and fewer than batchSlack()
    // frames more. Same results as `count` nextFrame calls.
    void nextFrames(float* out, int32_t count, uint32_t mask);

    // The most output frames one nextFrames call with `mask` may cover: pushing the
    // input of the last one must not overwrite the window of the first. Main-pair
    // masks allow longer batches where the main pair has a ring of its own.
    int32_t batchLimit(uint32_t mask = ~0u) const
    {
        return mainPairPath_ && (mask & ~3u & channelBits()) == 0 ? pairBatchLimit_ : batchLimit_;
    }
    // Input frames a caller may have pushed beyond what a batch's last frame needs,
    // plus one: as much as rendering up to a block's start can run ahead.
    int32_t batchSlack() const { return static_cast<int32_t>(down_ / up_) + 3; }

    // Selects the plain path (true) or the fast one (false) from the next prepare on;
    // both give the same output bits. Resamplers start on the fast path unless
    // referencePathForced().
    void useReferencePath(bool reference) { reference_ = reference; }
    bool onReferencePath() const { return reference_; }

    int32_t hostRate() const { return hostRate_; }
    int64_t up() const { return up_; }
    int64_t down() const { return down_; }
    int32_t channels() const { return channels_; }
    int32_t halfLength() const { return halfLength_; }
    int32_t taps() const { return taps_; }
    int32_t latency() const { return latency_; }
    int32_t ringSize() const { return ringSize_; }
    double cutoff() const { return cutoff_; }
    int64_t pushed() const { return pushed_; }
    int64_t produced() const { return produced_; }

    // Stored filter rows, phase 0..phaseCount, tap 0..taps()-1.
    float coefficient(int32_t phase, int32_t tap) const;
    float delta(int32_t phase, int32_t tap) const;
    // Whether main-pair pulls run the kernel that reads precomputed tap sets.
    bool mainPairPath() const { return mainPairPath_; }
    // The design in use, shared with every resampler of the same rate.
    const ResamplerDesign* design() const { return design_.get(); }

private:
    int32_t computeGroup(int32_t frames, int32_t lanes, float* sums);
    int32_t computePairGroups(int32_t frames, float* out, uint32_t live);
    void pushRow(const float* frame);
    void restoreMirror();
    void advancePosition();
    void advancePairPosition(int32_t frames);
    int32_t batchSpread(int32_t ringSize) const;
    void syncPhase();
    uint32_t channelBits() const { return (1u << channels_) - 1u; }
    // Rows repeated past the end of each ring: a window, and the main-pair kernels'
    // loads up to seven frames past it, run into them.
    int32_t mirrorRows() const { return taps_ + 8; }
    bool windowSilent(int64_t loudest) const { return loudest < inputFrame_ - halfLength_ + 1; }
    int64_t scanLoudness();
    // At most two channels on the main-pair path: only the pair ring is read.
    bool pairOnly() const { return mainPairPath_ && channels_ <= 2; }

    bool reference_ = referencePathForced();
    int32_t hostRate_ = 0;
    int64_t up_ = 1;
    int64_t down_ = 1;
    int32_t channels_ = 0; // 0 until prepared: push and pull then do nothing
    int32_t halfLength_ = 0;
    int32_t taps_ = 0;
    int32_t latency_ = 0;
    double cutoff_ = 0.0; // as a fraction of the engine rate
    std::shared_ptr<const ResamplerDesign> design_;
    int32_t ringSize_ = 0;
    int32_t laneStride_ = 0; // floats per ring row: channels rounded up to a power of two, at least 4
    std::vector<float> ring_;
    std::vector<float> pairRing_; // main pair only, two floats per frame, mirrored like ring_
    int32_t pairRingSize_ = 0;
    bool pairPulls_ = false;    // the last pull was of the main pair only
    bool mirrorCurrent_ = true; // the mirrored rows of ring_ match the first ones
    bool mainPairPath_ = false; // both as chosen by the last prepare
    bool skipsSilence_ = false;
    std::vector<float> scratch_; // interpolated tap sets of one group of output frames
    int32_t batchLimit_ = 1;
    int32_t pairBatchLimit_ = 1;
    bool wideRegisters_ = false; // 8-lane kernels where the processor has them
    bool sixteenLanes_ = false;  // and 16-lane main-pair kernels
    int64_t pushed_ = 0;
    int64_t produced_ = 0;
    // The last pushed frames holding a sample other than 0 (fast path): in any channel,
    // known up to frame scanned_ on the pair path, and in the main pair there.
    int64_t loudest_ = -1;
    int64_t loudestPair_ = -1;
    int64_t scanned_ = 0;

    // Where output frame `produced_` sits: engine position (produced_ - latency) M / L
    // = inputFrame_ + (phase_ + phaseFraction_ / L) / phaseCount. Stepped by exact
    // integer carries per output frame. The main-pair path steps only inputFrame_ and
    // tapSet_ (by the design's step bits) and leaves the phase to be derived from
    // tapSet_ when another path needs it.
    int64_t inputFrame_ = 0;
    int64_t phase_ = 0;
    int64_t phaseFraction_ = 0;
    int64_t stepFrames_ = 0;   // M / L
    int64_t stepPhase_ = 0;    // ((M mod L) x phaseCount) / L
    int64_t stepFraction_ = 0; // ((M mod L) x phaseCount) mod L
    int64_t tapSet_ = 0;       // (produced_ - latency) mod L: the precomputed tap set of the frame
    bool phaseCurrent_ = true; // phase_ and phaseFraction_ match tapSet_
};

// Main-pair resamplers of two channels and of the plug-in's fourteen are the common
// case and are inline, with copies of fixed size. Two channels go to the pair ring
// only, as nothing else reads them; while only the main pair is pulled, fourteen skip
// the mirrored row, which the next pull of more restores.
inline void OutputResampler::pushFrame(const float* frame)
{
    if (!mainPairPath_ || (channels_ != 2 && channels_ != 14)) {
        pushRow(frame);
        return;
    }
    if (channels_ == 14) {
        const auto p = static_cast<int32_t>(pushed_ & (ringSize_ - 1));
        float* row = ring_.data() + static_cast<ptrdiff_t>(p) * laneStride_;
        std::memcpy(row, frame, 14 * sizeof(float));
        if (p < mirrorRows()) {
            if (pairPulls_)
                mirrorCurrent_ = false;
            else
                std::memcpy(row + static_cast<ptrdiff_t>(ringSize_) * laneStride_, frame, 14 * sizeof(float));
        }
    }
    const auto q = static_cast<int32_t>(pushed_ & (pairRingSize_ - 1));
    float* pair = pairRing_.data() + 2 * static_cast<ptrdiff_t>(q);
    std::memcpy(pair, frame, 2 * sizeof(float));
    if (q < mirrorRows())
        std::memcpy(pair + 2 * static_cast<ptrdiff_t>(pairRingSize_), frame, 2 * sizeof(float));
    // Any value but +0 and -0 (NaN included) counts as sound.
    if (((std::bit_cast<uint32_t>(frame[0]) | std::bit_cast<uint32_t>(frame[1])) & 0x7FFFFFFFu) != 0)
        loudestPair_ = pushed_;
    ++pushed_;
}

} // namespace zarvo
