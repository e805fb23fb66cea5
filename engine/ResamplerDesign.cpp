#include "engine/ResamplerDesign.h"

#include "engine/EngineLayout.h"
#include "engine/OutputResampler.h"
#include "engine/ResamplerKernels.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <numeric>

namespace zarvo {
namespace {

constexpr int64_t engineClock = 78'000'000; // the engine rate is engineClock / 2048
constexpr double kaiserBeta = 10.06126;
constexpr int32_t wideHalfLength = 32;
constexpr double wideCutoff = 0.4986871794871795; // 50 Hz below the engine's Nyquist frequency
// The precomputed main-pair tap sets: about L positions x taps floats, up to 3 MiB
// (44.1 kHz needs 2.6 MiB, 48 kHz 0.6 MiB, 96 kHz 1.1 MiB), once per process and rate.
constexpr int64_t maxPairTapFloats = int64_t{3} * 1024 * 1024 / 4;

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

void designFilter(ResamplerDesign& d)
{
    constexpr int32_t phaseCount = OutputResampler::phaseCount;
    const size_t rows = phaseCount + 1;
    std::vector<double> c(rows * static_cast<size_t>(d.taps));
    const double i0Beta = besselI0(kaiserBeta);
    for (int32_t k = 0; k <= phaseCount; ++k) {
        const double centre = (d.halfLength - 1) + static_cast<double>(k) / phaseCount;
        for (int32_t i = 0; i < d.taps; ++i)
            c[d.rowStart(k) + static_cast<size_t>(i)] = prototype(centre - i, d.halfLength, d.cutoff, i0Beta);
    }

    // Normalise so that the phases 0..1023 average to unity gain.
    double s = 0.0;
    for (size_t idx = 0; idx < d.rowStart(phaseCount); ++idx)
        s += c[idx];
    const double scale = phaseCount / s;

    d.coefficients.resize(c.size());
    d.deltas.assign(c.size(), 0.0f);
    for (size_t idx = 0; idx < c.size(); ++idx)
        d.coefficients[idx] = static_cast<float>(scale * c[idx]);
    for (size_t idx = 0; idx < d.rowStart(phaseCount); ++idx)
        d.deltas[idx] = static_cast<float>((c[idx + static_cast<size_t>(d.taps)] - c[idx]) * scale);
}

// Each tap set by the very operations the resampler's interpolation runs, so reading
// it gives the same bits as interpolating.
void tabulatePairTaps(ResamplerDesign& d)
{
    constexpr int64_t block = ResamplerDesign::pairBlock;
    const int64_t blocks = (d.up + block - 1) / block;
    const int64_t size = blocks * ResamplerDesign::pairRow * d.taps;
    if (d.up <= d.down || size > maxPairTapFloats)
        return;
    d.pairTaps.assign(static_cast<size_t>(size), 0.0f);
    std::vector<float> set(static_cast<size_t>(d.taps));
    for (int64_t b = 0; b < blocks; ++b) {
        float* rows = d.pairTaps.data() + b * ResamplerDesign::pairRow * d.taps;
        for (int64_t column = 0; column < ResamplerDesign::pairRow; ++column) {
            const int64_t k = (b * block + column) % d.up;
            const int64_t scaled = (k * d.down % d.up) * OutputResampler::phaseCount;
            const auto phase = static_cast<int32_t>(scaled / d.up);
            const float f = static_cast<float>(scaled % d.up) / static_cast<float>(d.up);
            resampling::interpolateTaps(d.coefficients.data() + d.rowStart(phase),
                                        d.deltas.data() + d.rowStart(phase), f, d.taps, set.data(), false);
            for (int32_t j = 0; j < d.taps; ++j)
                rows[j * ResamplerDesign::pairRow + column] = set[static_cast<size_t>(j)];
        }
    }
    // Position k lies at input frame floor(k M / L) (plus whole periods of M).
    d.pairSteps.assign(static_cast<size_t>(d.up), 0);
    for (int64_t k = 0; k < d.up; ++k) {
        uint32_t bits = 0;
        for (int64_t i = 0; i < 8; ++i) {
            const int64_t a = k + i;
            const int64_t step = (a + 1) * d.down / d.up - a * d.down / d.up;
            bits |= static_cast<uint32_t>(step) << i;
        }
        d.pairSteps[static_cast<size_t>(k)] = static_cast<uint8_t>(bits);
    }
}

std::shared_ptr<ResamplerDesign> buildDesign(int32_t hostRate)
{
    auto d = std::make_shared<ResamplerDesign>();
    d->hostRate = hostRate;
    const int64_t hostClock = static_cast<int64_t>(hostRate) * 2048;
    const int64_t g = std::gcd(hostClock, engineClock);
    d->up = hostClock / g;
    d->down = engineClock / g;
    if (d->up >= d->down) {
        d->cutoff = wideCutoff;
        d->halfLength = wideHalfLength;
    } else {
        const double r = static_cast<double>(d->down) / static_cast<double>(d->up);
        d->halfLength = static_cast<int32_t>(std::ceil(32.0 * r));
        const double halfRate = hostRate * 0.5;
        d->cutoff = ((halfRate - 3985.9375 / r) + halfRate) * 0.5 / engineRate;
    }
    d->taps = 2 * d->halfLength;
    designFilter(*d);
    tabulatePairTaps(*d);
    return d;
}

} // namespace

std::shared_ptr<const ResamplerDesign> sharedResamplerDesign(int32_t hostRate)
{
    static std::mutex lock;
    static std::map<int32_t, std::weak_ptr<const ResamplerDesign>> designs;
    const std::lock_guard<std::mutex> guard(lock);
    std::weak_ptr<const ResamplerDesign>& slot = designs[hostRate];
    std::shared_ptr<const ResamplerDesign> design = slot.lock();
    if (design == nullptr) {
        design = buildDesign(hostRate);
        slot = design;
    }
    return design;
}

} // namespace zarvo
