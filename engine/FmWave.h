#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The FM waves. Selector 8 (F1, F5, F6): a chain of three sine operators, operator 1
// modulating operator 2, whose smoothed and differentiated output modulates the carrier.
// Selector 9 (F2, F3, F4, C3): three modulator and carrier pairs, the carriers tuned apart
// and struck separately with random gains. fadeOut touches the selector in force, choke both.
struct FmWave {
    struct Chain {
        int32_t envA = 0;  // words: punch and body
        int32_t envB = 0;
        int32_t fmEnv = 0; // word: modulation envelope
        int32_t rateA = 0;
        int32_t rateB = 0;
        int32_t multB = 0;
        int32_t startA = 0;
        int32_t startB = 0;
        int32_t exponent = 0;
        uint16_t phaseOp1 = 0;
        uint16_t phaseOp2 = 0;
        uint16_t phaseCarrier = 0;
        int32_t modState = 0; // 16-bit smoothing state of the modulation
    } chain;

    struct Pairs {
        std::array<int32_t, 3> opPunch{}; // words
        std::array<int32_t, 3> opBody{};  // words
        int32_t fmEnv = 0;                // word
        std::array<int32_t, 3> opPunchRate{};
        std::array<int32_t, 3> opBodyRate{};
        int32_t opBodyMult = 0; // one multiplier for all three bodies
        std::array<int32_t, 3> opPunchStart{};
        std::array<int32_t, 3> opBodyStart{};
        int32_t exponent = 0;
        std::array<uint16_t, 3> modPhase{};
        std::array<uint16_t, 3> carPhase{};
        std::array<int32_t, 3> opGain{}; // Q15 strike gains of the three pairs
    } pairs;

    // Values derived from the setup and the gain, refreshed by configure.
    struct Setup {
        int32_t decayMult = 0; // FM DECAY: multiplier of the modulation envelope
        // Chain
        int32_t ratio1 = 0;
        int32_t ratio2 = 0;
        int32_t amount12 = 0;
        int32_t env12 = 0;
        int32_t amount23 = 0;
        int32_t env23 = 0;
        // Pairs
        int32_t modRatio = 0;
        int32_t step1 = 0; // carrier 1 against carrier 0, carrier 2 against carrier 1
        int32_t step2 = 0;
        int32_t randomDepth = 0;
        int32_t amount = 0; // squared FM AMOUNT and FM ENV
        int32_t envAmount = 0;
        int32_t gainThird = 0; // the voice gain / 3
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

private:
    void triggerChain(ToneFrame& frame, int32_t level);
    void triggerPairs(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane);
    int64_t tickChain(const ToneFrame& frame);
    int64_t tickPairs(const ToneFrame& frame);
    void chokeChain();
    void chokePairs();
};

} // namespace zarvo
