#include "tools/analysis/HitRender.h"

#include "engine/DrumEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zarvo::analysis {

namespace {

constexpr double fullScale = 2147483648.0;
constexpr double tailSeconds = 0.25;
constexpr double sixtyDecibels = 0.001;
constexpr int settleTicks = 6000; // the mixer's gains ramp up from 0 on a fresh engine

StereoTake play(DrumEngine& engine, const std::array<bool, 6>& hit, double maxSeconds)
{
    std::array<int32_t, numOutputs> out{};
    for (int i = 0; i < settleTicks; ++i)
        engine.tick(out);
    for (int32_t c = 0; c < 6; ++c)
        if (hit[static_cast<size_t>(c)])
            engine.trigger(c, 127);

    StereoTake take;
    const long limit = static_cast<long>(maxSeconds * engineRate);
    const long tail = static_cast<long>(tailSeconds * engineRate);
    double peak = 0;
    long last = 0;
    for (long i = 0; i < limit; ++i) {
        engine.tick(out);
        const double left = out[0] / fullScale, right = out[1] / fullScale;
        take.left.push_back(static_cast<float>(left));
        take.right.push_back(static_cast<float>(right));
        const double level = std::max(std::fabs(left), std::fabs(right));
        peak = std::max(peak, level);
        last = level > peak * sixtyDecibels ? i : last;
        if (i - last > tail && !engine.echoesPending())
            break;
    }
    return take;
}

void load(DrumEngine& engine, int32_t channel, const ChannelSound& sound)
{
    engine.setVelocityCurve(channel, sound.velocityCurve);
    for (int32_t id = 0; id < numParams; ++id)
        engine.setParam(channel, id, sound.params[id]);
}

} // namespace

StereoTake renderHit(const ChannelSound& sound, double maxSeconds)
{
    auto engine = std::make_unique<DrumEngine>(false);
    engine->setEchoTempo(sound.echoTempo);
    load(*engine, 0, sound);
    engine->setParam(0, param::pan, 20);
    engine->flushPendingWaves();
    return play(*engine, {true, false, false, false, false, false}, maxSeconds);
}

StereoTake renderKitHit(const std::array<ChannelSound, 6>& channels, int echoTempo, double maxSeconds, int masterLevel)
{
    auto engine = std::make_unique<DrumEngine>(false);
    engine->setEchoTempo(echoTempo);
    engine->setMasterLevel(masterLevel);
    for (int32_t c = 0; c < 6; ++c)
        load(*engine, c, channels[static_cast<size_t>(c)]);
    engine->flushPendingWaves();
    return play(*engine, {true, true, true, true, true, true}, maxSeconds);
}

double masterLevelDb(int masterLevel)
{
    // The mixer squares level x 258 (full level: 32767) in Q15.
    const double k = masterLevel >= 127 ? 32767.0 : masterLevel * 258.0;
    return 40.0 * std::log10(k / 32767.0);
}

} // namespace zarvo::analysis
