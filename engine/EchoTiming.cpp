/*
 * Holds the arithmetic of an echo: how far apart its repeats lie, how loud each sounds and when it
 * ends. echoStart turns a hit into a level and a count, and echoLivesOn then takes one step per
 * repeat; the sign of the count selects the mode, negative for decay, positive for counting.
 */
#include "engine/EchoTiming.h"

#include "engine/EngineLayout.h"
#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zarvo {

int32_t echoTempoForStep(int32_t step)
{
    const int32_t v = std::clamp(step, 0, 570);
    // The pieces meet without a jump: step 470 gives 500, 520 gives 600, 540 gives 700 and 570
    // gives 1000.
    if (v <= 470)
        return v + 30;
    if (v <= 520)
        return 2 * v - 440;
    if (v <= 540)
        return 5 * v - 2000;
    return 10 * v - 4700;
}

double echoDivisionBeats(int32_t division)
{
    static constexpr std::array<double, 11> beats{2.0,       1.5,  1.0,   2.0 / 3.0, 0.75, 0.5,
                                                  1.0 / 3.0, 0.375, 0.25, 1.0 / 6.0, 0.125};
    return beats[static_cast<size_t>(std::clamp(division, 0, 10))];
}

uint64_t echoPeriod(const EchoClock& clock)
{
    // Without sync a repeat lasts one beat at the step tempo. With sync but no valid host tempo
    // the division still applies, to the step tempo.
    const double beats = clock.sync ? echoDivisionBeats(clock.division) : 1.0;
    const double tempo = clock.sync && clock.hostTempoValid ? clock.hostTempo
                                                            : static_cast<double>(echoTempoForStep(clock.tempoStep));
    // One beat at 120 is 60 * 38085.9375 / 120 = 19042.96875 ticks; the factor 2^32 keeps the
    // fraction.
    const double period = std::nearbyint(beats * 60.0 * engineRate / tempo * 4294967296.0);
    // Due times are compared by signed difference, so a period must stay below 2^63.
    constexpr double longest = 9223372036854775807.0; // rounds to 2^63
    // The negated comparison also catches NaN, which, like infinity, has no defined conversion to
    // an integer.
    if (!(period < longest))
        return static_cast<uint64_t>(INT64_MAX);
    return static_cast<uint64_t>(period);
}

EchoStart echoStart(int32_t level, int32_t feedback)
{
    // The first repeat's level is already damped here in decaying mode; feedback 25 instead keeps
    // the level and counts 5 repeats.
    if (feedback <= echoDecayingLimit)
        return {fmul(level, engineTables().echoFeedbackGain[static_cast<size_t>(std::max(feedback, 0))]), -1};
    return {level, feedback - echoDecayingLimit};
}

int32_t echoOutputLevel(int32_t level, int32_t amount)
{
    // 20 * 1638 is only 32760, so the top setting takes the largest Q15 value directly.
    const int32_t a = amount == 20 ? 32767 : amount * 1638;
    return rnd(int64_t{level} * a * 2);
}

int32_t echoNextLevel(int32_t level, int32_t feedback)
{
    // Raising feedback above the limit while an echo decays gives gain 0, which ends that echo at
    // its next step.
    const int32_t g = feedback <= echoDecayingLimit
                          ? engineTables().echoFeedbackGain[static_cast<size_t>(std::max(feedback, 0))]
                          : 0;
    return static_cast<int32_t>((int64_t{level} * g) >> 15);
}

bool echoLivesOn(int32_t& level, int32_t& repeats, int32_t feedback)
{
    if (repeats < 0) {
        level = echoNextLevel(level, feedback);
        return level >= echoMinimumLevel;
    }
    // A count of 1 marks the last repeat: it drops to 0 and the echo ends.
    --repeats;
    return repeats > 0;
}

} // namespace zarvo
