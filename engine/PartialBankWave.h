#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The partial-bank waves (selector 11: H1, two partials with envelopes stepped every
// second tick; selector 12: the other 21 waves, sixteen partials stepped every fourth
// tick): additive sines, each partial with its own envelope, struck with the amplitudes
// of the wave's record and a random variation per hit. The struct is the state area; the
// voice keeps a second copy so H1 and the other waves each keep their own.
struct PartialBankWave {
    int32_t punchWord = 0;                 // punch envelope of partial 0, linear decay
    std::array<int32_t, 16> partialWord{}; // envelopes of partials 0..15
    int32_t punchRate = 0;
    std::array<int32_t, 16> partialRate{};
    std::array<int32_t, 16> partialMult{}; // unsigned 16-bit multipliers
    int32_t punchStart = 0;
    std::array<int32_t, 16> partialStart{};
    int32_t exponent = 0; // block exponent 0..16
    std::array<uint16_t, 16> phase{};
    // Per-partial exponential decay indexes and linear rates for hard and soft hits.
    std::array<int32_t, 16> hardIndex = filled(50);
    std::array<int32_t, 16> softIndex = filled(50);
    std::array<int32_t, 16> hardRate = filled(INT32_MAX);
    std::array<int32_t, 16> softRate = filled(INT32_MAX);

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
    bool operator==(const PartialBankWave&) const = default;

private:
    void prepareDecays(const ToneFrame& frame);
    void stepEnvelopes(const ToneFrame& frame);
    bool envelopesIdle(const ToneFrame& frame) const;

    static constexpr std::array<int32_t, 16> filled(int32_t v)
    {
        std::array<int32_t, 16> a{};
        a.fill(v);
        return a;
    }
};

} // namespace zarvo
