#include "engine/OutputResampler.h"
#include "engine/EngineLayout.h"

#include "engine/ResamplerDesign.h"
#include "engine/ResamplerKernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace zarvo {
namespace {

// Floor division for a positive divisor (C++ division truncates toward zero).
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// floor(a * m / d) without forming a * m: a session of weeks at a high rate would
// overflow the plain 64-bit product. The remainder term stays below d * m.
int64_t floorMulDiv(int64_t a, int64_t m, int64_t d)
{
    const int64_t whole = floorDiv(a, d);
    const int64_t rest = a - whole * d;
    return whole * m + floorDiv(rest * m, d);
}

int64_t ceilMulDiv(int64_t a, int64_t m, int64_t d) { return -floorMulDiv(-a, m, d); }

// Bits set in a byte of step bits (a table: the baseline instruction set has no
// population count).
constexpr std::array<uint8_t, 256> bitCounts = [] {
    std::array<uint8_t, 256> counts{};
    for (int b = 0; b < 256; ++b)
        counts[static_cast<size_t>(b)] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(b)));
    return counts;
}();

// The input frames `n` (1..8) frames from a position advance, by its step bits.
int64_t pairAdvance(uint32_t steps, int32_t n) { return bitCounts[steps & ((1u << n) - 1u)]; }

// The host rate to design for: rounded to nearest (ties to even), then kept inside
// the designable range; NaN counts as too low.
int32_t designRate(double rate)
{
    if (!(rate >= OutputResampler::minDesignRate))
        return OutputResampler::minDesignRate;
    if (rate >= OutputResampler::maxDesignRate)
        return OutputResampler::maxDesignRate;
    return std::clamp(static_cast<int32_t>(std::nearbyint(rate)), OutputResampler::minDesignRate,
                      OutputResampler::maxDesignRate);
}

} // namespace

void OutputResampler::prepare(double rate, int32_t channelCount)
{
    hostRate_ = designRate(rate);
    channels_ = std::clamp(channelCount, 1, maxChannels);

    if (design_ == nullptr || design_->hostRate != hostRate_)
        design_ = sharedResamplerDesign(hostRate_);
    up_ = design_->up;
    down_ = design_->down;
    cutoff_ = design_->cutoff;
    halfLength_ = design_->halfLength;
    taps_ = design_->taps;
    latency_ = static_cast<int32_t>(ceilDiv(static_cast<int64_t>(halfLength_) * up_, down_));

    const int64_t minimumRing = taps_ + 2 * (down_ / up_) + 64;
    ringSize_ = static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(minimumRing)));
    // At least one vector register wide: lanes past `channels` stay 0 and are never output.
    laneStride_ = std::max(resampling::minLanes, static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(channels_))));
    // The reference path sums with the plain kernels, so comparing the paths checks the
    // wide ones too.
    const InstructionSet set = reference_ ? InstructionSet::scalar : instructionSet();
    wideRegisters_ = set >= InstructionSet::avx;
    sixteenLanes_ = set >= InstructionSet::avx512;
    skipsSilence_ = !reference_;
    mainPairPath_ = !reference_ && !design_->pairTaps.empty() && set >= InstructionSet::avx2;
    // Only the pair ring is read where the main pair is all there is.
    if (pairOnly()) {
        ring_ = {};
        scratch_ = {};
    } else {
        ring_.assign(static_cast<size_t>(ringSize_ + mirrorRows()) * static_cast<size_t>(laneStride_), 0.0f);
        scratch_.assign(static_cast<size_t>(resampling::maxGroupFrames) * static_cast<size_t>(taps_), 0.0f);
    }
    batchLimit_ = batchSpread(ringSize_);
    pairRingSize_ = ringSize_;
    if (mainPairPath_) {
        while (batchSpread(pairRingSize_) < maxBatch)
            pairRingSize_ *= 2;
        pairRing_.assign(static_cast<size_t>(2 * (pairRingSize_ + mirrorRows())), 0.0f);
    } else {
        pairRing_ = {};
    }
    pairBatchLimit_ = batchSpread(pairRingSize_);
    pushed_ = 0;
    produced_ = 0;
    loudest_ = loudestPair_ = -1;
    scanned_ = 0;
    phaseCurrent_ = true;
    pairPulls_ = false;
    mirrorCurrent_ = true;
    tapSet_ = floorDiv(-static_cast<int64_t>(latency_), up_) * -up_ - latency_;

    // Output frame 0 by the defining divisions; later frames by stepping.
    const int64_t t = -static_cast<int64_t>(latency_) * down_;
    inputFrame_ = floorDiv(t, up_);
    const int64_t scaled = (t - inputFrame_ * up_) * phaseCount;
    phase_ = scaled / up_;
    phaseFraction_ = scaled % up_;
    stepFrames_ = down_ / up_;
    stepPhase_ = (down_ % up_) * phaseCount / up_;
    stepFraction_ = (down_ % up_) * phaseCount % up_;
}

// Frames n and n + C - 1 lie at most ceil((C - 1) M / L) input frames apart; the
// window of frame n survives while that plus the input pushed beyond the last frame's
// need is at most ringSize - taps. That excess is kept below batchSlack() (a caller
// that first renders up to a block's start runs up to about M / L frames ahead).
int32_t OutputResampler::batchSpread(int32_t ringSize) const
{
    const int64_t spread = (static_cast<int64_t>(ringSize - taps_ - batchSlack()) * up_) / down_ + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(spread, 1, maxBatch));
}

void OutputResampler::advancePosition()
{
    inputFrame_ += stepFrames_;
    phase_ += stepPhase_;
    phaseFraction_ += stepFraction_;
    if (phaseFraction_ >= up_) {
        phaseFraction_ -= up_;
        ++phase_;
    }
    if (phase_ >= phaseCount) {
        phase_ -= phaseCount;
        ++inputFrame_;
    }
    if (++tapSet_ == up_)
        tapSet_ = 0;
}

// The main pair's stepping, `frames` output frames on, by the design's step bits.
void OutputResampler::advancePairPosition(int32_t frames)
{
    for (int32_t done = 0; done < frames; done += 8) {
        const int32_t n = std::min(frames - done, 8);
        const uint32_t steps = design_->pairSteps[static_cast<size_t>(tapSet_)];
        inputFrame_ += pairAdvance(steps, n);
        tapSet_ += n;
        if (tapSet_ >= up_)
            tapSet_ -= up_;
    }
    phaseCurrent_ = false;
}

// The phase of position tapSet_ (as prepare derives that of frame 0).
void OutputResampler::syncPhase()
{
    const int64_t scaled = (tapSet_ * down_ % up_) * phaseCount;
    phase_ = scaled / up_;
    phaseFraction_ = scaled % up_;
    phaseCurrent_ = true;
}

float OutputResampler::coefficient(int32_t phase, int32_t tap) const
{
    return design_->coefficients[design_->rowStart(phase) + static_cast<size_t>(tap)];
}

float OutputResampler::delta(int32_t phase, int32_t tap) const
{
    return design_->deltas[design_->rowStart(phase) + static_cast<size_t>(tap)];
}

namespace {

// Fixed-size copies for the two channel counts the plug-in uses, so they compile to
// a few moves instead of a library call.
void copyFrame(const float* frame, int32_t channels, float* to)
{
    if (channels == 14)
        std::memcpy(to, frame, 14 * sizeof(float));
    else if (channels == 2)
        std::memcpy(to, frame, 2 * sizeof(float));
    else
        std::copy_n(frame, channels, to);
}

// Any value but +0 and -0 (NaN included) counts as sound.
bool anySound(const float* frame, int32_t channels)
{
    uint32_t bits = 0;
    for (int32_t c = 0; c < channels; ++c)
        bits |= std::bit_cast<uint32_t>(frame[c]);
    return (bits & 0x7FFFFFFFu) != 0;
}

} // namespace

// Every case pushFrame does not handle inline.
void OutputResampler::pushRow(const float* frame)
{
    if (channels_ == 0)
        return;
    const auto p = static_cast<int32_t>(pushed_ & (ringSize_ - 1));
    if (!pairOnly()) {
        float* first = ring_.data() + static_cast<ptrdiff_t>(p) * laneStride_;
        copyFrame(frame, channels_, first);
        if (p < mirrorRows())
            copyFrame(frame, channels_, first + static_cast<ptrdiff_t>(ringSize_) * laneStride_);
    }
    if (mainPairPath_) {
        const auto q = static_cast<int32_t>(pushed_ & (pairRingSize_ - 1));
        float* pair = pairRing_.data() + 2 * q;
        pair[0] = frame[0];
        pair[1] = channels_ > 1 ? frame[1] : 0.0f;
        if (q < mirrorRows())
            std::copy_n(pair, 2, pair + 2 * pairRingSize_);
    }
    // With the pair path the main pair is watched here and the rest only when a pull
    // needs it (scanLoudness).
    if (skipsSilence_ && anySound(frame, mainPairPath_ ? std::min(channels_, 2) : channels_))
        (mainPairPath_ ? loudestPair_ : loudest_) = pushed_;
    ++pushed_;
}

void OutputResampler::restoreMirror()
{
    const ptrdiff_t rows = static_cast<ptrdiff_t>(mirrorRows()) * laneStride_;
    std::copy(ring_.begin(), ring_.begin() + rows, ring_.begin() + static_cast<ptrdiff_t>(ringSize_) * laneStride_);
    mirrorCurrent_ = true;
}

// The last frame with sound in any channel. On the pair path, frames pushed since the
// last call are read back from the ring; frames older than the ring can lie in no
// window any more.
int64_t OutputResampler::scanLoudness()
{
    if (!mainPairPath_)
        return loudest_;
    for (int64_t f = std::max(scanned_, pushed_ - ringSize_); f < pushed_; ++f) {
        const auto p = static_cast<size_t>(f & (ringSize_ - 1));
        if (anySound(ring_.data() + p * static_cast<size_t>(laneStride_), channels_))
            loudest_ = f;
    }
    scanned_ = pushed_;
    return std::max(loudest_, loudestPair_);
}

int64_t OutputResampler::inputNeeded(int64_t n) const
{
    if (n == produced_ && channels_ != 0)
        return inputFrame_ + halfLength_ + 1;
    return floorMulDiv(n - latency_, down_, up_) + halfLength_ + 1;
}

int64_t OutputResampler::inputPosition(int64_t n) const { return ceilMulDiv(n, down_, up_); }

// Computes the next group of at most `frames` output frames into
// sums[frame * sumStride + channel], steps the position past them and returns how many.
int32_t OutputResampler::computeGroup(int32_t frames, int32_t lanes, float* sums)
{
    const resampling::Group group = resampling::groupKernel(lanes, frames, wideRegisters_);
    const float* windows[resampling::maxGroupFrames];
    for (int32_t g = 0; g < group.frames; ++g) {
        // A power-of-two mask is a true floor modulo, also for the negative indexes
        // of the first `latency` frames.
        const int64_t start = (inputFrame_ - halfLength_ + 1) & (ringSize_ - 1);
        windows[g] = ring_.data() + static_cast<size_t>(start) * static_cast<size_t>(laneStride_);
        const float* c = design_->coefficients.data() + design_->rowStart(static_cast<int32_t>(phase_));
        const float* d = design_->deltas.data() + design_->rowStart(static_cast<int32_t>(phase_));
        const float f = static_cast<float>(phaseFraction_) / static_cast<float>(up_);
        resampling::interpolateTaps(c, d, f, taps_, scratch_.data() + static_cast<size_t>(g) * static_cast<size_t>(taps_),
                                    wideRegisters_);
        advancePosition();
    }
    group.kernel(scratch_.data(), taps_, windows, laneStride_, sums);
    produced_ += group.frames;
    return group.frames;
}

void OutputResampler::nextFrame(float* out, uint32_t mask) { nextFrames(out, 1, mask); }

// Main-pair frames in groups: each vector register holds the left and right sums of
// four (or eight) consecutive frames, whose windows start at most three (seven) input
// frames apart as L > M, so one load of the ring rows and a lane permutation feed
// them all; the tap sets come precomputed, one load for both channels.
int32_t OutputResampler::computePairGroups(int32_t frames, float* out, uint32_t live)
{
    const resampling::PairGroup group = resampling::pairGroup(frames, sixteenLanes_);
    const int32_t perRegister = group.perRegister;
    // The last register may hold frames past `frames`: they are computed from whatever
    // the ring holds there and dropped, and the position steps over the kept ones only.
    const int32_t kept = std::min(frames, group.registers * perRegister);
    resampling::PairRegister registers[resampling::maxPairRegisters];
    for (int32_t r = 0; r < group.registers; ++r) {
        const int64_t start = (inputFrame_ - halfLength_ + 1) & (pairRingSize_ - 1);
        const uint32_t steps = design_->pairSteps[static_cast<size_t>(tapSet_)];
        registers[r] = {design_->pairColumn(tapSet_), pairRing_.data() + 2 * start, steps};
        const int32_t n = std::min(perRegister, kept - r * perRegister);
        inputFrame_ += pairAdvance(steps, n);
        tapSet_ += n;
        if (tapSet_ >= up_)
            tapSet_ -= up_;
    }
    phaseCurrent_ = false;
    float sums[2 * resampling::maxPairFrames];
    group.kernel(registers, taps_, ResamplerDesign::pairRow, sums);
    // Members copied to locals: the stores through `out` could otherwise alias them.
    const int32_t channels = channels_;
    for (int32_t r = 0; r * perRegister < kept; ++r) {
        const float* left = sums + 2 * perRegister * r;
        const float* right = left + perRegister;
        const int32_t n = std::min(perRegister, kept - r * perRegister);
        float* frame = out + static_cast<ptrdiff_t>(r) * perRegister * channels;
        if (channels == 2 && live == 3u) {
            for (int32_t i = 0; i < n; ++i, frame += 2) {
                frame[0] = left[i];
                frame[1] = right[i];
            }
            continue;
        }
        for (int32_t i = 0; i < n; ++i, frame += channels) {
            if (channels == 14)
                std::memset(frame + 2, 0, 12 * sizeof(float));
            else
                std::fill(frame + std::min(channels, 2), frame + channels, 0.0f);
            frame[0] = (live & 1u) != 0 ? left[i] : 0.0f;
            if (channels > 1)
                frame[1] = (live & 2u) != 0 ? right[i] : 0.0f;
        }
    }
    produced_ += kept;
    return kept;
}

void OutputResampler::nextFrames(float* out, int32_t count, uint32_t mask)
{
    if (channels_ == 0 || count <= 0)
        return;
    const uint32_t every = (1u << channels_) - 1u;
    const uint32_t live = mask & every;
    const bool pairMask = mainPairPath_ && (live & ~3u) == 0;
    pairPulls_ = pairMask;
    // A window of silent input sums to exactly +0, as every tap is finite; later
    // frames' windows start no earlier, so the whole batch is silent.
    if (live == 0 || (skipsSilence_ && windowSilent(pairMask ? loudestPair_ : scanLoudness()))) {
        std::fill(out, out + static_cast<ptrdiff_t>(count) * channels_, 0.0f);
        if (mainPairPath_) {
            advancePairPosition(count);
        } else {
            for (int32_t n = 0; n < count; ++n)
                advancePosition();
        }
        produced_ += count;
        return;
    }
    if (!pairMask && !phaseCurrent_)
        syncPhase();
    if (!pairMask && !mirrorCurrent_)
        restoreMirror();
    // Only as many lanes as the highest live channel needs, at least one register.
    const auto needed = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(std::bit_width(live))));
    const int32_t lanes = std::clamp(needed, resampling::minLanes, laneStride_);
    float sums[resampling::maxGroupFrames * resampling::sumStride];
    for (int32_t done = 0; done < count;) {
        if (pairMask) {
            done += computePairGroups(count - done, out + static_cast<ptrdiff_t>(done) * channels_, live);
            continue;
        }
        const int32_t frames = computeGroup(count - done, lanes, sums);
        for (int32_t g = 0; g < frames; ++g, ++done) {
            float* frame = out + static_cast<ptrdiff_t>(done) * channels_;
            const float* sum = sums + g * resampling::sumStride;
            if (live == every) {
                copyFrame(sum, channels_, frame);
                continue;
            }
            std::fill(frame, frame + channels_, 0.0f);
            for (uint32_t bits = live; bits != 0; bits &= bits - 1) {
                const int c = std::countr_zero(bits);
                frame[c] = sum[c];
            }
        }
    }
}

} // namespace zarvo
