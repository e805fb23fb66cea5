#include "engine/OutputResampler.h"
#include "engine/EngineLayout.h"

#include "engine/ResamplerKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>

namespace zarvo {
namespace {

constexpr int64_t engineClock = 78'000'000; // the engine rate is engineClock / 2048
constexpr double kaiserBeta = 10.06126;
constexpr int32_t wideHalfLength = 32;
constexpr double wideCutoff = 0.4986871794871795; // 50 Hz below the engine's Nyquist frequency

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

// Modified Bessel function of order 0 as its power series, summed until a term
// falls below 1e-17 of the sum, at most 99 terms.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 99; ++k) {
        const double q = x / (2.0 * k);
        term *= q * q;
        sum += term;
        if (term < 1e-17 * sum)
            break;
    }
    return sum;
}

// One prototype coefficient at distance d (in engine frames) from the window centre.
double prototype(double d, int32_t halfLength, double cutoff, double i0Beta)
{
    const double a = halfLength;
    if (std::fabs(d) >= a)
        return 0.0;
    const double twoFc = 2.0 * cutoff;
    const double x = twoFc * d;
    double sinc = 1.0;
    if (x != 0.0) {
        const double t = x * std::numbers::pi;
        sinc = std::sin(t) / t;
    }
    const double ratio = d / a;
    const double w = besselI0(kaiserBeta * std::sqrt(1.0 - ratio * ratio));
    return (w * (twoFc * sinc)) / i0Beta;
}

} // namespace

void OutputResampler::prepare(double rate, int32_t channelCount)
{
    hostRate_ = designRate(rate);
    channels_ = std::clamp(channelCount, 1, maxChannels);

    const int64_t hostClock = static_cast<int64_t>(hostRate_) * 2048;
    const int64_t g = std::gcd(hostClock, engineClock);
    up_ = hostClock / g;
    down_ = engineClock / g;

    if (up_ >= down_) {
        cutoff_ = wideCutoff;
        halfLength_ = wideHalfLength;
    } else {
        const double r = static_cast<double>(down_) / static_cast<double>(up_);
        halfLength_ = static_cast<int32_t>(std::ceil(32.0 * r));
        const double halfRate = hostRate_ * 0.5;
        cutoff_ = ((halfRate - 3985.9375 / r) + halfRate) * 0.5 / engineRate;
    }
    taps_ = 2 * halfLength_;
    latency_ = static_cast<int32_t>(ceilDiv(static_cast<int64_t>(halfLength_) * up_, down_));

    designFilter();

    const int64_t minimumRing = taps_ + 2 * (down_ / up_) + 64;
    ringSize_ = static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(minimumRing)));
    // At least one vector register wide: lanes past `channels` stay 0 and are never output.
    laneStride_ = std::max(resampling::minLanes, static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(channels_))));
    ring_.assign(static_cast<size_t>(2 * ringSize_) * static_cast<size_t>(laneStride_), 0.0f);
    scratch_.assign(static_cast<size_t>(resampling::maxGroupFrames) * static_cast<size_t>(taps_), 0.0f);
    wideRegisters_ = resampling::wideRegistersAvailable();
    // Frames n and n + C - 1 lie at most ceil((C - 1) M / L) input frames apart; the
    // window of frame n survives while that plus the input pushed beyond the last
    // frame's need is at most ringSize - taps. That excess is kept below
    // batchSlack() (a caller that first renders up to a block's start runs up to
    // about M / L frames ahead).
    const int64_t spread = (static_cast<int64_t>(ringSize_ - taps_ - batchSlack()) * up_) / down_ + 1;
    batchLimit_ = static_cast<int32_t>(std::clamp<int64_t>(spread, 1, maxBatch));
    pushed_ = 0;
    produced_ = 0;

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
}

void OutputResampler::designFilter()
{
    const size_t rows = phaseCount + 1;
    std::vector<double> c(rows * static_cast<size_t>(taps_));
    const double i0Beta = besselI0(kaiserBeta);
    for (int32_t k = 0; k <= phaseCount; ++k) {
        const double centre = (halfLength_ - 1) + static_cast<double>(k) / phaseCount;
        for (int32_t i = 0; i < taps_; ++i)
            c[rowStart(k) + i] = prototype(centre - i, halfLength_, cutoff_, i0Beta);
    }

    // Normalise so that the phases 0..1023 average to unity gain.
    double s = 0.0;
    for (size_t idx = 0; idx < rowStart(phaseCount); ++idx)
        s += c[idx];
    const double scale = phaseCount / s;

    coefficients_.resize(c.size());
    deltas_.assign(c.size(), 0.0f);
    for (size_t idx = 0; idx < c.size(); ++idx)
        coefficients_[idx] = static_cast<float>(scale * c[idx]);
    for (size_t idx = 0; idx < rowStart(phaseCount); ++idx)
        deltas_[idx] = static_cast<float>((c[idx + static_cast<size_t>(taps_)] - c[idx]) * scale);
}

void OutputResampler::pushFrame(const float* frame)
{
    if (channels_ == 0)
        return;
    const auto p = static_cast<size_t>(pushed_ & (ringSize_ - 1));
    float* first = ring_.data() + p * static_cast<size_t>(laneStride_);
    float* mirror = first + static_cast<size_t>(ringSize_) * static_cast<size_t>(laneStride_);
    std::copy(frame, frame + channels_, first);
    std::copy(frame, frame + channels_, mirror);
    ++pushed_;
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
        const float* c = coefficients_.data() + rowStart(static_cast<int32_t>(phase_));
        const float* d = deltas_.data() + rowStart(static_cast<int32_t>(phase_));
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

void OutputResampler::nextFrames(float* out, int32_t count, uint32_t mask)
{
    if (channels_ == 0 || count <= 0)
        return;
    const uint32_t every = (1u << channels_) - 1u;
    const uint32_t live = mask & every;
    if (live == 0) {
        std::fill(out, out + static_cast<ptrdiff_t>(count) * channels_, 0.0f);
        for (int32_t n = 0; n < count; ++n)
            advancePosition();
        produced_ += count;
        return;
    }
    // Only as many lanes as the highest live channel needs, at least one register.
    const auto needed = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(std::bit_width(live))));
    const int32_t lanes = std::clamp(needed, resampling::minLanes, laneStride_);
    float sums[resampling::maxGroupFrames * resampling::sumStride];
    for (int32_t done = 0; done < count;) {
        const int32_t frames = computeGroup(count - done, lanes, sums);
        for (int32_t g = 0; g < frames; ++g, ++done) {
            float* frame = out + static_cast<ptrdiff_t>(done) * channels_;
            const float* sum = sums + g * resampling::sumStride;
            if (live == every) {
                std::copy(sum, sum + channels_, frame);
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
