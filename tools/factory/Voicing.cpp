#include "Voicing.h"

#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"

#include <algorithm>
#include <cmath>

namespace zarvo::factory {

using namespace zarvo::param;

namespace {

constexpr int maxDraws = 12;
constexpr int dedupRounds = 4;
constexpr double aboveTarget = 2.0;

Voice draw(const VoiceRequest& request, Random& random)
{
    Voice voice = makeVoice(request.flavour, request.slot, random);
    applyVariation(request.variation, request.slot.role, voice, random);
    if (request.shape)
        request.shape(voice, random);
    clampAll(voice.params);
    return voice;
}

analysis::HitMeasures measure(const ChannelParams& params, int echoTempo, const analysis::RoleBounds& bounds)
{
    return analysis::measureHit(analysis::renderHit({params, 0, echoTempo}, analysis::renderSeconds(bounds, params)));
}

// The hit at another level: loudness and peak follow the channel's level gain.
analysis::HitMeasures atLevel(analysis::HitMeasures hit, int from, int to)
{
    const double change = 40.0 * std::log10(static_cast<double>(to) / from);
    hit.loudness += change;
    hit.peakDb += change;
    return hit;
}

} // namespace

int levelFor(int level, double measured, double target)
{
    const double exact = level * std::pow(10.0, (target - measured) / 40.0);
    return std::clamp(static_cast<int>(std::lround(exact)), 1, 50);
}

CheckedDraw checkedDraw(const VoiceRequest& request, Random& random)
{
    const auto& bounds = *analysis::roleBounds(roleName(request.slot.role));
    CheckedDraw result;
    result.voice = draw(request, random);
    auto& params = result.voice.params;
    params[level] = 50;
    const auto full = measure(params, request.echoTempo, bounds);
    // Aimed a little over the target, for kits that must come down to stay under full
    // scale, and never to where the hit would clip.
    const double ceiling = analysis::clipDb - 1.0 - full.peakDb;
    const double target = std::min(bounds.loudness + aboveTarget, full.loudness + ceiling);
    params[level] = levelFor(50, full.loudness, target);
    result.fullLoudness = full.loudness;
    result.hit = atLevel(full, 50, params[level]);
    result.failures = analysis::boundFailures(bounds, result.hit, analysis::hasEcho(params), analysis::voicedTolerance);
    return result;
}

CheckedDraw voiceFor(const VoiceRequest& request)
{
    Random random(request.seed);
    if (request.exact) {
        CheckedDraw given;
        given.voice = draw(request, random);
        given.hit = measure(given.voice.params, request.echoTempo, *analysis::roleBounds(roleName(request.slot.role)));
        return given;
    }
    CheckedDraw best;
    for (int attempt = 0; attempt < maxDraws; ++attempt) {
        auto checked = checkedDraw(request, random);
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
    for (int round = 0; round < dedupRounds && !todo.empty(); ++round) {
        analysis::parallelFor(todo.size(), threads, [&](size_t t) {
            VoiceRequest request = requests[todo[t]];
            request.seed += static_cast<uint64_t>(round) * 0x9E3779B97F4A7C15ull;
            draws[todo[t]] = voiceFor(request);
        });
        std::vector<size_t> again;
        for (const size_t i : todo) {
            const Role role = requests[i].slot.role;
            const bool repeat = std::any_of(heard.begin(), heard.end(), [&](const auto& h) {
                return h.first == role && analysis::featureDistance(h.second, draws[i].hit) < 1.0;
            });
            if (repeat && !requests[i].exact && round + 1 < dedupRounds)
                again.push_back(i);
            else
                heard.push_back({role, draws[i].hit});
        }
        todo = std::move(again);
    }
    std::vector<Voice> voices;
    for (auto& d : draws)
        voices.push_back(std::move(d.voice));
    return voices;
}

} // namespace zarvo::factory
