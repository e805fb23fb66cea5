#include "tools/analysis/KitPeaks.h"

#include "engine/DrumEngine.h"
#include "engine/OutputResampler.h"
#include "engine/ResamplerDesign.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>

namespace zarvo::analysis {

namespace {

// A set's peak lies where its channels peak: the search runs at least `minAfterHit` past
// the hit and `holdSeconds` past the latest peak of any channel on its own.
constexpr double minAfterHit = 0.1;
constexpr double holdSeconds = 0.1;
constexpr double maxAfterHit = 2.0;
constexpr int32_t auxOutputs = 12;

bool hasRole(std::string_view role, std::initializer_list<std::string_view> roles)
{
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

double decibels(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0; }

// The engine left alone for `frames`, in bulk where it rests (once its mixer gains have
// settled); asking whether it rests costs more than a tick, so it is asked now and then.
void idle(DrumEngine& engine, int64_t frames)
{
    constexpr int64_t ticksBetweenAsks = 1024;
    std::array<int32_t, numOutputs> out{};
    for (int64_t done = 0; done < frames;) {
        const int32_t rested = engine.restTicks(static_cast<int32_t>(std::min<int64_t>(frames - done, 1 << 20)));
        done += rested;
        for (int64_t n = rested > 0 ? 0 : std::min(ticksBetweenAsks, frames - done); n > 0; --n, ++done)
            engine.tick(out);
    }
}

// The engine's aux outputs from the hit at engine frame `hit` on, full scale 1, frame by
// frame; channel c plays on aux bus c + 1, so its pair is outputs 2c and 2c + 1 here.
std::vector<float> renderAuxFromHit(const std::array<ChannelSound, 6>& channels, int echoTempo, int64_t hit, ChannelSet hits)
{
    auto engine = std::make_unique<DrumEngine>(false);
    engine->setEchoTempo(echoTempo);
    for (int32_t c = 0; c < 6; ++c) {
        loadSound(*engine, c, channels[static_cast<size_t>(c)]);
        engine->setOutput(c, c + 1);
        engine->setBusEnabled(c + 1, true);
    }
    engine->flushPendingWaves();
    idle(*engine, hit);
    for (int32_t c = 0; c < 6; ++c)
        if ((hits >> c) & 1u)
            engine->trigger(c, 127);

    std::vector<float> frames;
    std::array<int32_t, numOutputs> out{};
    std::array<float, 6> ownPeak{};
    long lastPeak = 0;
    const auto ticks = [](double seconds) { return static_cast<long>(seconds * engineRate); };
    for (long i = 0; i < ticks(maxAfterHit) && (i < ticks(minAfterHit) || i < lastPeak + ticks(holdSeconds)); ++i) {
        engine->tick(out);
        for (size_t k = 0; k < auxOutputs; ++k) {
            const float x = static_cast<float>(out[k + 2]) * 0x1p-31f;
            frames.push_back(x);
            if (std::fabs(x) > ownPeak[k / 2]) {
                ownPeak[k / 2] = std::fabs(x);
                lastPeak = i;
            }
        }
    }
    return frames;
}

// Each channel's own stereo pair at the host output, from the hit on.
using ChannelPairs = std::array<std::vector<float>, auxOutputs>;

// The host output of engine frames that rest until `hit` and then play `fromHit`, as the
// plug-in's resampler gives it at `rate`, from the first host sample whose note falls due
// at `hit` on. The resampler's phase repeats every M engine frames (L host frames), and the
// resting frames are all 0: whole periods of them are left out.
ChannelPairs resampleFromHit(const std::vector<float>& fromHit, int64_t hit, int rate)
{
    // A rate's filter design lives while some resampler of the rate does: kept for all.
    static const std::array<std::shared_ptr<const ResamplerDesign>, hostRates.size()> designs{
        sharedResamplerDesign(hostRates[0]), sharedResamplerDesign(hostRates[1])};
    OutputResampler resampler;
    resampler.prepare(rate, auxOutputs);
    const int64_t up = resampler.up(), down = resampler.down();
    const int64_t margin = resampler.taps() + 2 * down / up + 8;
    const int64_t start = std::max<int64_t>(0, hit - margin) / down * down; // engine frame of the resampler's first input
    const int64_t firstKept = ((hit - 1) * up) / down + 1 - start / down * up; // in the resampler's host frames
    const auto end = static_cast<int64_t>(fromHit.size() / auxOutputs) + hit - start;

    static const std::array<float, auxOutputs> silence{};
    int64_t pushed = 0;
    const auto push = [&](int64_t until) {
        for (; pushed < until; ++pushed) {
            const int64_t i = pushed + start - hit;
            resampler.pushFrame(i < 0 ? silence.data() : fromHit.data() + static_cast<size_t>(i) * auxOutputs);
        }
    };
    ChannelPairs pairs;
    constexpr uint32_t mask = (1u << auxOutputs) - 1u;
    std::vector<float> batch(static_cast<size_t>(resampler.batchLimit(mask)) * auxOutputs);
    for (;;) {
        int32_t count = resampler.batchLimit(mask);
        while (count > 0 && resampler.inputNeeded(resampler.produced() + count - 1) > end)
            --count;
        if (count == 0)
            break;
        const int64_t first = resampler.produced();
        push(resampler.inputNeeded(first + count - 1));
        resampler.nextFrames(batch.data(), count, mask);
        for (int32_t f = 0; f < count; ++f)
            if (first + f >= firstKept) // the filter rings a little ahead of its latency
                for (size_t k = 0; k < auxOutputs; ++k)
                    pairs[k].push_back(batch[static_cast<size_t>(f) * auxOutputs + k]);
    }
    return pairs;
}

double setPeak(const ChannelPairs& pairs, ChannelSet set)
{
    double peak = 0;
    const size_t frames = pairs[0].size();
    for (size_t side = 0; side < 2; ++side)
        for (size_t t = 0; t < frames; ++t) {
            double sum = 0;
            for (size_t c = 0; c < 6; ++c)
                if ((set >> c) & 1u)
                    sum += pairs[2 * c + side][t];
            peak = std::max(peak, std::fabs(sum));
        }
    return peak;
}

// Channels of the mute group choke each other's sound (and echoes) when hit: a set plays
// them as the set's own hit would. The other channels do not touch each other, so one hit
// of them gives their part of every set.
ChannelSet muteGroup(const std::array<ChannelSound, 6>& channels)
{
    ChannelSet members = 0;
    for (size_t c = 0; c < 6; ++c)
        if (channels[c].params[param::mute_group] == 1)
            members |= 1u << c;
    return members;
}

// The channels to hit so that a set's part of the output is what the set alone would give.
ChannelSet hitsFor(ChannelSet set, ChannelSet members)
{
    if (members == 0)
        return allSix;
    return std::popcount(set & members) >= 2 || std::popcount(members) == 1 ? set : (allSix & ~members) | (set & members);
}

} // namespace

std::vector<ChannelSet> playedSets(const std::array<std::string_view, 6>& roles)
{
    std::vector<ChannelSet> sets;
    const auto add = [&](ChannelSet set) {
        if (std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(set);
    };
    const bool kick = std::find(roles.begin(), roles.end(), "KICK") != roles.end();
    for (size_t k = 0; k < 6; ++k) {
        if (kick && roles[k] != "KICK")
            continue;
        for (size_t c = 0; c < 6; ++c)
            if (c != k)
                add((1u << k) | (1u << c));
        if (!kick)
            continue;
        for (size_t s = 0; s < 6; ++s)
            for (size_t h = 0; h < 6; ++h)
                if (hasRole(roles[s], {"SNARE", "CLAP"}) && hasRole(roles[h], {"HAT", "CYMBAL"}))
                    add((1u << k) | (1u << s) | (1u << h));
    }
    return sets;
}

KitPeaks measureKitPeaks(const std::array<ChannelSound, 6>& channels, int echoTempo, const std::vector<ChannelSet>& sets)
{
    KitPeaks result;
    for (const ChannelSet set : sets)
        result.sets.push_back({set, -200});
    const ChannelSet members = muteGroup(channels);
    for (const double moment : hitMoments) {
        // One engine render serves both host rates: the hit falls due at the same engine
        // frame at either.
        const auto hit = static_cast<int64_t>(std::llround(moment * engineRate));
        std::map<ChannelSet, std::array<ChannelPairs, hostRates.size()>> renders;
        const auto rendered = [&](ChannelSet hits) -> const auto& {
            auto it = renders.find(hits);
            if (it == renders.end()) {
                const auto fromHit = renderAuxFromHit(channels, echoTempo, hit, hits);
                it = renders.emplace(hits, std::array<ChannelPairs, hostRates.size()>{}).first;
                for (size_t r = 0; r < hostRates.size(); ++r)
                    it->second[r] = resampleFromHit(fromHit, hit, hostRates[r]);
            }
            return it->second;
        };
        const auto loudest = [&](ChannelSet set, ChannelSet hits) {
            double db = -200;
            for (const auto& pairs : rendered(hits))
                db = std::max(db, decibels(setPeak(pairs, set)));
            return db;
        };
        result.allSixDb = std::max(result.allSixDb, loudest(allSix, allSix));
        for (auto& peak : result.sets)
            peak.peakDb = std::max(peak.peakDb, loudest(peak.set, hitsFor(peak.set, members)));
    }
    return result;
}

const SetPeak* loudestSet(const KitPeaks& peaks)
{
    const auto it = std::max_element(peaks.sets.begin(), peaks.sets.end(),
                                     [](const SetPeak& a, const SetPeak& b) { return a.peakDb < b.peakDb; });
    return it != peaks.sets.end() ? &*it : nullptr;
}

} // namespace zarvo::analysis
