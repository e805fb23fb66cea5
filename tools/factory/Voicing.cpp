/*
 * Turns voice requests into finished channel sounds by drawing, rendering and measuring them.
 * checkedDraw renders a draw once at level 50, then works out its final level and the measures at
 * that level by arithmetic. voiceFor repeats this from one random source until no bound is broken
 * or the draws run out. voiceAll runs voiceFor in parallel, then compares fingerprints one by one
 * and sends sounds that are too similar into another round with a shifted seed.
 */
#include "Voicing.h"

#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"

#include <algorithm>
#include <cmath>

namespace zarvo::factory {

using namespace zarvo::param;

namespace {

constexpr int maxDraws = 12;
constexpr int siblingRounds = 4;
constexpr int twinRounds = 3;
constexpr double siblingDistance = 2 * analysis::twinDistanceDb;
constexpr double aboveTarget = 1.0;

// The three steps share one random source, so changing their order or how many values they take
// changes the later draws. The request's shape comes after template and variation so that it has
// the last word, and clamping ends the chain because any of them may leave a range.
Voice draw(const VoiceRequest& request, Random& random)
{
    Voice voice = makeVoice(request.flavour, request.slot, random);
    applyVariation(request.variation, request.slot.role, voice, random);
    if (request.shape)
        request.shape(voice, random);
    clampAll(voice.params);
    return voice;
}

struct Heard {
    analysis::HitMeasures hit;
    analysis::Fingerprint print;
};

Heard measure(const ChannelParams& params, int echoTempo, const analysis::RoleBounds& bounds)
{
    const auto take = analysis::renderHit({params, 0, echoTempo}, analysis::renderSeconds(bounds, params));
    return {analysis::measureHit(take), analysis::fingerprintOf(take)};
}

// The hit at another level: loudness and peak follow the channel's level gain.
analysis::HitMeasures atLevel(analysis::HitMeasures hit, int from, int to)
{
    // Gain goes with the square of the level, hence 40 rather than 20: going from 50 to 25 changes
    // both measures by about -12 dB.
    const double change = 40.0 * std::log10(static_cast<double>(to) / from);
    hit.loudness += change;
    hit.peakDb += change;
    return hit;
}

} // namespace

int levelFor(int level, double measured, double target)
{
    // Inverse of atLevel: from level 50, a hit at -10 that should reach -16 gives 50 * 10^(-6/40)
    // = 35.4, so 35.
    const double exact = level * std::pow(10.0, (target - measured) / 40.0);
    // Rounding down keeps the hit from passing the target; the tiny addition stops a whole number
    // that comes out a hair low from losing a step.
    return std::clamp(static_cast<int>(std::floor(exact + 1e-9)), 1, 50);
}

CheckedDraw checkedDraw(const VoiceRequest& request, Random& random)
{
    auto bounds = *analysis::roleBounds(roleName(request.slot.role));
    bounds.loudness = request.loudness.value_or(bounds.loudness);
    CheckedDraw result;
    result.voice = draw(request, random);
    auto& params = result.voice.params;
    params[level] = 50;
    auto full = measure(params, request.echoTempo, bounds);
    // Aimed at the loudness the request gives, else a little over the role's target, for kit
    // sets that must come down to stay under the ceiling; never to where the hit would clip.
    const double ceiling = analysis::clipDb - 1.0 - full.hit.peakDb;
    // The ceiling is a change in dB relative to the level 50 render: a peak 2 dB above the limit
    // gives -2, which caps the target 2 dB below the full loudness.
    const double target = std::min(request.loudness.value_or(bounds.loudness + aboveTarget), full.hit.loudness + ceiling);
    params[level] = levelFor(50, full.hit.loudness, target);
    result.fullLoudness = full.hit.loudness;
    result.hit = atLevel(full.hit, 50, params[level]);
    result.print = std::move(full.print);
    result.failures = analysis::boundFailures(bounds, result.hit, analysis::hasEcho(params), analysis::voicedTolerance);
    return result;
}

CheckedDraw voiceFor(const VoiceRequest& request)
{
    Random random(request.seed);
    // An exact request is rendered only for its measures and fingerprint; the bounds serve just to
    // choose the render length, and failures stays empty.
    if (request.exact) {
        CheckedDraw given;
        given.voice = draw(request, random);
        auto heard = measure(given.voice.params, request.echoTempo, *analysis::roleBounds(roleName(request.slot.role)));
        given.hit = heard.hit;
        given.print = std::move(heard.print);
        return given;
    }
    CheckedDraw best;
    for (int attempt = 0; attempt < maxDraws; ++attempt) {
        auto checked = checkedDraw(request, random);
        // The first attempt must be taken unconditionally: best starts with no failures, so no
        // draw could beat it. Ties keep the earlier draw.
        if (attempt == 0 || checked.failures.size() < best.failures.size())
            best = std::move(checked);
        if (best.failures.empty())
            break;
    }
    return best;
}

std::vector<Voice> voiceAll(const std::vector<VoiceRequest>& requests, unsigned threads, HeardSounds& heard)
{
    std::vector<CheckedDraw> draws(requests.size());
    std::vector<size_t> todo(requests.size());
    for (size_t i = 0; i < todo.size(); ++i)
        todo[i] = i;
    constexpr int rounds = siblingRounds + twinRounds;
    for (int round = 0; round < rounds && !todo.empty(); ++round) {
        analysis::parallelFor(todo.size(), threads, [&](size_t t) {
            VoiceRequest request = requests[todo[t]];
            // Round 0 adds nothing and so uses the request's own seed; the unsigned sum may wrap.
            request.seed += static_cast<uint64_t>(round) * 0x9E3779B97F4A7C15ull;
            draws[todo[t]] = voiceFor(request);
        });
        const bool siblings = round < siblingRounds;
        std::vector<size_t> again;
        // Runs serially in request order, so the thread count cannot affect which sounds are kept.
        // Sounds kept earlier in the same round already count as heard.
        for (const size_t i : todo) {
            const Role role = requests[i].slot.role;
            const bool repeat = std::any_of(heard.begin(), heard.end(), [&](const auto& h) {
                const double enough = siblings && h.first == role ? siblingDistance : analysis::twinDistanceDb;
                return analysis::fingerprintDistance(h.second, draws[i].print, enough) < enough;
            });
            // Exact voices are kept even when they repeat a sound, and the last round keeps
            // whatever is left, so each request ends with one voice.
            if (repeat && !requests[i].exact && round + 1 < rounds)
                again.push_back(i);
            else
                heard.push_back({role, draws[i].print});
        }
        todo = std::move(again);
    }
    std::vector<Voice> voices;
    for (auto& d : draws)
        voices.push_back(std::move(d.voice));
    return voices;
}

} // namespace zarvo::factory
