#pragma once

#include "engine/ScaledValue.h"
#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <cstdint>

namespace zarvo {

// The T-bridge wave t1 (selector 6): two sines whose pitch starts up to three times higher
// and falls back within about half a period, like a bridged-T resonator. Oscillator 1 has a
// punch and a body envelope, oscillator 2 (the voice's second partial) its own envelope;
// each body is held for about two periods before it decays.
struct TBridgeWave {
    int32_t wordA = 0; // words: oscillator 1 punch, oscillator 1 body, oscillator 2
    int32_t wordB = 0;
    int32_t wordC = 0;
    int32_t rateA = 0; // words: linear decay rates
    int32_t rateB = 0;
    int32_t rateC = 0;
    int32_t multB = 0; // unsigned 16-bit multipliers of the exponential decays
    int32_t multC = 0;
    int32_t startA = 0; // levels right after the last hit
    int32_t startB = 0;
    int32_t startC = 0;
    int32_t exponent = 0; // block exponent 0..16
    int32_t sweep1 = 0;   // pitch sweeps, 32767 at a hit
    int32_t sweep2 = 0;
    int32_t sweepMult1 = 0; // per-tick sweep multipliers
    int32_t sweepMult2 = 0;
    int32_t hold1 = 0; // hold lengths in fast steps
    int32_t hold2 = 0;
    int32_t holdCount1 = 0; // remaining holds, unsigned 16-bit
    int32_t holdCount2 = 0;
    uint16_t phase1 = 0;
    uint16_t phase2 = 0;
    int32_t level1 = 0; // oscillator levels of the last hit
    int32_t level2 = 0;

    // OSC 2 DECAY as fourth powers of the decay scale, refreshed by configure.
    struct Setup {
        ScaledValue scaleUp4;
        ScaledValue scaleDown4;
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
    bool operator==(const TBridgeWave&) const = default;
};

} // namespace zarvo
