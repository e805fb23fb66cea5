#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The ring waves r1 and r2 (selector 7): ten sine partials with their own envelopes,
// summed, amplitude-modulated by a sine (depth -1..+3) and sent through the four-pole
// low-pass with a filter envelope. Each hit draws nine random strike gains, more varied
// the longer the previous hit has decayed.
struct RingWave {
    static constexpr int partials = 10;

    int32_t punchWord = 0;                        // word: punch, shared by partials 0 and 1
    std::array<int32_t, partials> partialWord{};  // words: envelopes of partials 0..9
    int32_t punchRate = 0;                        // words: linear rates
    std::array<int32_t, partials> partialRate{};
    int32_t partialMult = 0;                      // one exponential multiplier for all ten
    int32_t punchStart = 0;                       // levels right after the last hit
    std::array<int32_t, partials> partialStart{};
    int32_t exponent = 0;                         // block exponent 0..16
    int32_t filterEnv = 0;                        // word
    int32_t filterTarget = 0;
    bool filterDecaying = false;
    std::array<int32_t, 4> lp{};                  // 16-bit low-pass states
    int32_t lpA = 0;
    int32_t lpC = 0;
    std::array<uint16_t, partials> phase{};
    uint16_t modPhase = 0;
    std::array<int32_t, partials> strikeGain{};   // Q15; entry 0 is always 32767

    // Values derived from the setup, refreshed by configure.
    struct Setup {
        int32_t filterMult = 0; // filter envelope multiplier
        int32_t base = 0;       // cutoff without its envelope; follows the pitch
        int32_t amount = 0;     // filter envelope amount
        int32_t modRatio = 0;   // Q12 ratio of the modulator against twice the fundamental
        bool operator==(const Setup&) const = default;
    } cached;

    void configure(const ToneFrame& frame);
    void trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane);
    int64_t tick(const ToneFrame& frame);
    void updateRates(const ToneFrame& frame);
    void stepFast(const ToneFrame& frame);
    void stepMid(const ToneFrame& frame);
    void stepSlow(const ToneFrame& frame);
    void renormalise(const ToneFrame& frame);
    void clearAmplitude(const ToneFrame& frame);
    void fadeOut(const ToneFrame& frame);
    void choke();
    // Silent envelopes: the output is 0 and nothing but the phases depends on them.
    bool restsSilently(const ToneFrame& frame) const;
    // The phases after `ticks` ticks at rest.
    void advancePhases(const ToneFrame& frame, int64_t ticks);
    bool operator==(const RingWave&) const = default;
};

// Step ratios of partials 1..9 (entry 0 unused): row 1 for r2 (wave code 39), else row 0.
// Row 1 puts the partials near 1, 2, 4, 8, 13, 19, 26, 34, 43.5 and 54 times the fundamental.
inline constexpr std::array<std::array<int32_t, 10>, 2> ringRatioRows{{
    {0, 15729, 17934, 14738, 17568, 15420, 17258, 15740, 16916, 15683},
    {0, 32767, 32767, 32767, 20480, 15124, 12072, 10082, 9156, 7910},
}};

} // namespace zarvo
