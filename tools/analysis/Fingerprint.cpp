/*
 * Turns a hit into a grid of band levels over time and compares such grids to find sounds that are
 * nearly alike. A take is summed to mono, cut into overlapping windowed frames and transformed,
 * and a band map built once and shared by all calls gathers the bins into bands. The levels are
 * then measured from a floor tied to the loudest cell, and their sums per band and per frame are
 * kept. The comparison tries those sums first and walks the cells only when they cannot settle the
 * matter, which keeps the search over all pairs affordable.
 */
#include "tools/analysis/Fingerprint.h"

#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RealFft.h"

#include <algorithm>
#include <cmath>

namespace zarvo::analysis {

namespace {

// A frame long enough to tell a quarter tone apart on a kick's fundamental, frames close
// enough to follow a short hit's sweep.
constexpr int frameSize = 4096;
constexpr int hop = 512;
constexpr double maxSeconds = 1.5;
constexpr double lowestHz = 30;
constexpr double highestHz = 16000;
constexpr double bandsPerOctave = 24;
constexpr double rangeDb = 60;

// Where each band takes its power from: the bins whose centres lie in it or, for a band
// narrower than a bin, the two bins around its centre, interpolated.
struct BandMap {
    std::vector<size_t> first, last; // bins first..last, inclusive
    std::vector<double> weight;      // of `first` when interpolating (last = first + 1)
    std::vector<bool> interpolated;
};

// Built on first use; the initialisation of a local static is thread-safe. A bin is about 9.3 Hz
// wide, so low bands are narrower than a bin and high ones span several.
const BandMap& bandMap()
{
    static const BandMap map = [] {
        BandMap m;
        const double binHz = engineRate / frameSize;
        const int count = static_cast<int>(std::floor(bandsPerOctave * std::log2(highestHz / lowestHz)));
        for (int b = 0; b < count; ++b) {
            const double lo = lowestHz * std::exp2(b / bandsPerOctave), hi = lowestHz * std::exp2((b + 1) / bandsPerOctave);
            // Both ends round up, so a band takes the bins from lo up to but not including hi, and
            // neighbouring bands of this kind share none.
            const auto first = static_cast<size_t>(std::ceil(lo / binHz)), last = static_cast<size_t>(std::ceil(hi / binHz));
            if (last > first) {
                m.first.push_back(first);
                m.last.push_back(last - 1);
                m.weight.push_back(1.0);
                m.interpolated.push_back(false);
            } else {
                // The geometric centre is the middle of the band in pitch. Band 0 runs from 30 to
                // 30.9 Hz, or bins 3.23 to 3.32, and holds no bin centre; its own centre is at
                // 3.27, so bin 3 weighs about 0.73 and bin 4 about 0.27.
                const double at = std::sqrt(lo * hi) / binHz;
                const auto below = static_cast<size_t>(std::floor(at));
                m.first.push_back(below);
                m.last.push_back(below + 1);
                m.weight.push_back(1.0 - (at - static_cast<double>(below)));
                m.interpolated.push_back(true);
            }
        }
        return m;
    }();
    return map;
}

} // namespace

Fingerprint fingerprintOf(const StereoTake& take)
{
    const BandMap& map = bandMap();
    RealFft& fft = RealFft::forThread(frameSize);
    static const std::vector<double> window = hannWindow(frameSize);
    const long size = std::min(static_cast<long>(take.left.size()), static_cast<long>(maxSeconds * engineRate));

    Fingerprint print;
    print.bands = static_cast<int>(map.first.size());
    std::vector<double> levels;
    // The first frame is centred on sample 0, where the window is at its highest; starting at 0
    // would fade out the attack. The frames' overhang at both ends is filled with zeros.
    for (long start = -frameSize / 2; start < size; start += hop) {
        for (long i = 0; i < frameSize; ++i) {
            const long at = start + i;
            // Wraps to a huge index while `at` is negative, but is used only after the range test.
            const auto k = static_cast<size_t>(at);
            fft.input()[i] = at >= 0 && at < size ? (take.left[k] + take.right[k]) * window[static_cast<size_t>(i)] : 0.0;
        }
        fft.run();
        for (size_t b = 0; b < map.first.size(); ++b) {
            double power = 0;
            if (map.interpolated[b])
                power = map.weight[b] * fft.power(map.first[b]) + (1.0 - map.weight[b]) * fft.power(map.last[b]);
            else {
                for (size_t k = map.first[b]; k <= map.last[b]; ++k)
                    power += fft.power(k);
                // The mean rather than the sum, so that a band does not gain level just by being
                // wider.
                power /= static_cast<double>(map.last[b] - map.first[b] + 1);
            }
            // The small offset keeps the logarithm finite for a band without power.
            levels.push_back(10.0 * std::log10(power + 1e-30));
        }
        ++print.frames;
    }
    // A gain change shifts all levels by the same number of dB, the maximum included, and so
    // cancels out. With the loudest cell at -20 dB the floor is -80: a level of -35 becomes 45 and
    // one of -90 becomes 0.
    const double floor = (levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end())) - rangeDb;
    print.cells.resize(levels.size());
    print.bandSums.assign(static_cast<size_t>(print.bands), 0.0f);
    print.frameSums.assign(static_cast<size_t>(print.frames), 0.0f);
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto cell = static_cast<float>(std::max(0.0, levels[i] - floor));
        print.cells[i] = cell;
        print.bandSums[i % static_cast<size_t>(print.bands)] += cell;
        print.frameSums[i / static_cast<size_t>(print.bands)] += cell;
        print.heard += cell > 0 ? 1 : 0;
    }
    return print;
}

// Both prints need the same bands, as those from fingerprintOf have, but may differ in frames: the
// shorter one counts as 0 past its end.
double fingerprintDistance(const Fingerprint& a, const Fingerprint& b, double enough)
{
    const int heard = a.heard + b.heard;
    if (heard == 0)
        return 0.0;
    // The root mean square is at least the mean difference, which is at least what the
    // bands' (and the frames') sums differ by, shared out over at most a.heard + b.heard
    // cells.
    double bandBound = 0, frameBound = 0;
    for (size_t k = 0; k < a.bandSums.size() && k < b.bandSums.size(); ++k)
        bandBound += std::fabs(a.bandSums[k] - b.bandSums[k]);
    const size_t frames = static_cast<size_t>(std::max(a.frames, b.frames));
    for (size_t t = 0; t < frames; ++t)
        frameBound += std::fabs((t < a.frameSums.size() ? a.frameSums[t] : 0.0f) - (t < b.frameSums.size() ? b.frameSums[t] : 0.0f));
    // With 10 heard cells in each print and band sums differing by 30 in total, the distance is at
    // least 30 / 20 = 1.5, which settles a search for 0.6 without visiting the cells.
    if (std::max(bandBound, frameBound) / heard >= enough)
        return std::max(bandBound, frameBound) / heard;

    const auto bands = static_cast<size_t>(a.bands);
    double sum = 0;
    int counted = 0;
    for (size_t t = 0; t < frames; ++t)
        for (size_t k = 0; k < bands; ++k) {
            const float x = t < static_cast<size_t>(a.frames) ? a.cells[t * bands + k] : 0.0f;
            const float y = t < static_cast<size_t>(b.frames) ? b.cells[t * bands + k] : 0.0f;
            sum += (x - y) * (x - y);
            // A cell at 0 in both prints adds nothing to the sum and is not counted, so
            // differences of 3 and 4 dB in two heard cells give sqrt(25 / 2), about 3.5, however
            // much silence surrounds them.
            counted += x > 0 || y > 0 ? 1 : 0;
        }
    return counted > 0 ? std::sqrt(sum / counted) : 0.0;
}

std::vector<FingerprintPair> pairsCloserThan(const std::vector<const Fingerprint*>& prints, double distance,
                                             unsigned threads)
{
    std::vector<std::vector<FingerprintPair>> found(prints.size());
    // Each index writes only to its own list, so the threads need no lock. Starting j after i
    // takes each pair once and no print with itself.
    parallelFor(prints.size(), threads, [&](size_t i) {
        for (size_t j = i + 1; j < prints.size(); ++j)
            if (const double d = fingerprintDistance(*prints[i], *prints[j], distance); d < distance)
                found[i].push_back({i, j, d});
    });
    std::vector<FingerprintPair> pairs;
    for (const auto& some : found)
        pairs.insert(pairs.end(), some.begin(), some.end());
    // Equal distances are ordered by index, which makes the order of the result definite.
    std::sort(pairs.begin(), pairs.end(), [](const FingerprintPair& a, const FingerprintPair& b) {
        return a.distance < b.distance || (a.distance == b.distance && std::make_pair(a.first, a.second) < std::make_pair(b.first, b.second));
    });
    return pairs;
}

} // namespace zarvo::analysis
