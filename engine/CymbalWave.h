#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <initializer_list>
#include <cstdint>

namespace zarvo {

// The metallic cymbals C1 and C2 (selector 10): six squares at inharmonic ratios under one
// amplitude envelope, a four-pole low-pass with a filter envelope, a smoothing stage, a
// resonant state-variable filter tuned by tone_spectra and two first-order high-passes.
struct CymbalWave {
    static constexpr int squares = 6;

    int32_t bodyWord = 0;  // word: amplitude envelope
    int32_t filterEnv = 0; // word: filter envelope
    int32_t bodyRate = 0;  // word: linear rate
    int32_t bodyMult = 0;  // unsigned 16-bit exponential multiplier
    int32_t bodyStart = 0; // level right after the last hit
    int32_t exponent = 0;  // block exponent 0..16
    // Free-running phases, never reset, so the squares keep their relative positions.
    std::array<uint16_t, squares> squarePhase{7, 1229, 2351, 3433, 4567, 5669};
    std::array<int32_t, 4> lp{}; // 16-bit low-pass states
    int32_t lpA = 0;
    int32_t lpC = 0;
    int32_t svfLow = 0; // 16-bit states of the state-variable filter and the smoothing
    int32_t smooth1 = 0;
    int32_t smooth2 = 0;
    int32_t svfBand = 0;
    int32_t svfHigh = 0;
    int32_t hpIn = 0; // previous svfHigh
    int32_t hpOut1 = 0;
    int32_t hpOut2 = 0;

    // Values derived from the setup, refreshed by configure.
    struct Setup {
        int32_t filterMult = 0; // filter envelope multiplier
        int32_t base = 0;       // cutoff without its envelope
        int32_t amount = 0;     // filter envelope amount
        int32_t freqA = 0;      // state-variable filter coefficients of tone_spectra
        int32_t freqB = 0;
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
    bool operator==(const CymbalWave&) const = default;

private:
    template <class Apply>
    void forEachFilterState(Apply&& apply)
    {
        for (int32_t& y : lp)
            apply(y);
        for (int32_t* s : {&hpIn, &hpOut1, &hpOut2, &svfLow, &smooth1, &smooth2, &svfBand})
            apply(*s);
    }
};

// Step ratios of oscillators 1..5 (entry 0 unused): row 1 for C2 (wave code 22), else row 0.
inline constexpr std::array<std::array<int32_t, 6>, 2> cymbalRatioRows{{
    {0, 11385, 3847, 6271, 9805, 2105},
    {0, 18521, 3186, 13190, 1242, 11683},
}};

} // namespace zarvo
