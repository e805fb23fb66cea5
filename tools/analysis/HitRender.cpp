/*
 * Plays one sound on a new engine and records the main pair until it has died away. The sound is
 * loaded into channel 0 and its waves are flushed before the engine runs; the settling ticks that
 * follow are discarded, and recording begins right after the trigger.
 */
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

StereoTake play(DrumEngine& engine, double maxSeconds)
{
    std::array<int32_t, numOutputs> out{};
    for (int i = 0; i < settleTicks; ++i)
        engine.tick(out);
    engine.trigger(0, 127);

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
        // Compares with the peak so far, so a late swell moves the end on. Silence never passes
        // the strict test and ends after the tail alone.
        last = level > peak * sixtyDecibels ? i : last;
        // Pending echoes hold the take open, since the gap before one may be longer than the tail.
        if (i - last > tail && !engine.echoesPending())
            break;
    }
    return take;
}

} // namespace

void loadSound(DrumEngine& engine, int32_t channel, const ChannelSound& sound)
{
    engine.setVelocityCurve(channel, sound.velocityCurve);
    for (int32_t id = 0; id < numParams; ++id)
        engine.setParam(channel, id, sound.params[id]);
}

StereoTake renderHit(const ChannelSound& sound, double maxSeconds)
{
    auto engine = std::make_unique<DrumEngine>(false);
    engine->setEchoTempo(sound.echoTempo);
    loadSound(*engine, 0, sound);
    // Has to follow loadSound, which sets every parameter and would put the sound's own pan back.
    engine->setParam(0, param::pan, 20);
    engine->flushPendingWaves();
    return play(*engine, maxSeconds);
}

} // namespace zarvo::analysis
