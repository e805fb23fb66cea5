#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The analog waves A1..A6 (selectors 0..5): one or two oscillators, a four-pole
// low-pass with its own envelope, a punch and a body envelope. The voice keeps one saved
// copy per selector and swaps whole copies, so the struct is its state area.
//
//   0 A1 sine          one sine, no filter
//   1 A2 triangle      two band-limited triangles, oscillator 2 detuned by tone_spectra
//   2 A3 saw           two band-limited saws, filter on word states, no block exponent
//   3 A4 square        two squares, each the difference of two saws
//   4 A5 HP square     as A4 with shifted saw pairs, then a two-stage high-pass
//   5 A6 pulse         one pulse, its width from tone_spectra
struct AnalogWave {
    int32_t envA = 0;  // word: punch part of the amplitude, counts twice in the output
    int32_t envB = 0;  // word: body of the amplitude
    int32_t rateA = 0; // words: linear decay rates per fast step
    int32_t rateB = 0;
    int32_t multB = 0;  // unsigned 16-bit multiplier of the exponential body decay
    int32_t startA = 0; // high halves of envA and envB right after the last hit
    int32_t startB = 0;
    int32_t exponent = 0; // block exponent 0..16
    int32_t filterEnv = 0; // word
    int32_t filterTarget = 0;
    bool filterDecaying = false;
    std::array<int32_t, 4> lp{};  // 16-bit states of the low-pass (selectors 1, 3, 4, 5)
    std::array<int32_t, 4> lpw{}; // word states of the low-pass (selector 2)
    int32_t lpA = 0; // 32767 - cutoff
    int32_t lpC = 0; // cutoff
    uint16_t phase1 = 0;
    uint16_t phase2 = 0;
    int32_t recip1 = 0; // reciprocals of the two increments for the band-limited shapes
    int32_t recip2 = 0;
    int32_t shift1 = 0;
    int32_t shift2 = 0;
    int32_t oscBalance = 0; // smoothed weight of oscillator 1 against oscillator 2
    int32_t hp1 = 0, hp2 = 0, hp3 = 0; // high-pass states (selector 4)
    int32_t hpT = 0, hpNotT = 0, hpW = 0;

    // Values derived from the setup and the gain, refreshed by configure.
    struct Setup {
        int32_t base = 0;       // filter cutoff without its envelope; follows the pitch
        int32_t amount = 0;     // filter envelope amount
        int32_t decayMult = 0;  // filter envelope multiplier
        int32_t ratio = 4096;   // Q12 frequency ratio of oscillator 2
        int32_t mixTarget = 0;  // where the oscillator balance glides
        int32_t pulseOffset = 0;
        int32_t gain3 = 0;      // the voice gain at -3 dB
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
    bool operator==(const AnalogWave&) const = default;

private:
    void triggerSine(const ToneFrame& frame, int32_t level, int32_t depth);
    void triggerFiltered(const ToneFrame& frame, int32_t level, int32_t depth);
    void alignPhases(int32_t selector, int32_t oldTotal, int32_t newTotal);
    int64_t tickSine(const ToneFrame& frame);
    int64_t tickTriangle(const ToneFrame& frame);
    int64_t tickSaw(const ToneFrame& frame);
    int64_t tickSquare(const ToneFrame& frame, bool highPass);
    int64_t tickPulse(const ToneFrame& frame);
    int64_t highPass(int64_t filteredAcc, const ToneFrame& frame);
};

} // namespace zarvo
