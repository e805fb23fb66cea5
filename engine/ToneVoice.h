#pragma once

#include "engine/AnalogWave.h"
#include "engine/CymbalWave.h"
#include "engine/FmWave.h"
#include "engine/PartialBankWave.h"
#include "engine/RingWave.h"
#include "engine/ScaledValue.h"
#include "engine/TBridgeWave.h"
#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"
#include "engine/ToneSetup.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The algorithm selector 0..12 of a wave code.
int32_t algorithmForWave(int32_t waveCode);

// The tonal half of a drum channel. It holds the channel's tone setup, picks one of 13
// algorithms from the wave, and keeps the state of every algorithm family side by side,
// so that a wave change swaps state instead of rebuilding it.
//
// Algorithm families are plain structs, one per family, each being its own state area:
//   configure(frame)                     optional: refresh values cached from setup and gain
//   trigger(frame, level, random, lane)  a hit; runs frame.updateDecayBlend(level) itself
//   tick(frame) -> accumulator           one output sample, already scaled by frame.gain
//   updateRates(frame)                   recompute the decay rates from frame.setup
//   stepFast / stepMid / stepSlow(frame) control-rate steps at fs/2, fs/4, fs/16
//   renormalise(frame)                   every 256 ticks: grow the block exponent
//   clearAmplitude(frame)                zero the amplitude envelopes (new wave enters silent)
//   fadeOut(frame)                       kill rates for the selector in force
//   choke()                              kill rates for every selector of the family
// The voice calls a step only for the selectors that have work in it (see ToneVoice.cpp);
// frame.algorithm tells a family which of its selectors is in force. Dispatch is a
// switch on the selector: no virtual calls on the sample path.
struct ToneVoice {
    ToneVoice();

    // Flags: 1 recompute decay rates, 2 timbre changed, 4 reload partials, 8 pitch changed,
    // 16 force a wave change, 32 force a bend-depth update. A new wave code goes through
    // the pending-wave mechanism; the wave in force never changes here.
    void setSetup(const ToneSetup& setup, uint32_t flags);
    // Fades the current algorithm out and applies the wave after countdown ticks
    // (countDownWave calls) or at the next commitPendingWave.
    void scheduleWave(int32_t waveCode, int32_t countdown, bool fade);
    void commitPendingWave();
    void countDownWave();
    void trigger(int32_t level, ToneRandom& random, int32_t lane);
    int64_t tick(); // also stored in lastOutput
    void stepFast();
    void stepMid();
    void stepSlow();
    void stepBend();
    void renormalise();
    void choke();
    void setGain(int32_t gain);
    // At rest (fast path): a tick gives 0 and moves only the free-running phases, and no
    // control step of the algorithm changes anything while the increments hold. The FM
    // family, whose operators bend each other's phases, never rests here.
    bool atRest() const;
    // How many of the next `ticks` ticks, from stage counter `counter` on, the voice can
    // rest through before a bend step would change its increments.
    int64_t restSpan(uint16_t counter, int64_t ticks) const;
    // Runs ticks at rest (at most restSpan) with their control steps: the phases move and
    // the bend steps and renormalisations fall due as in ticks one by one. Stops before
    // a tick whose bend step changed the increments; returns the ticks run.
    int64_t runAtRest(uint16_t counter, int64_t ticks);
    // Fast path (true): skip work whose result is known, keeping every output bit.
    void useShortcuts(bool on) { frame.skipSilence = on; }

    // The setup in force; its waveCode is the wave playing.
    const ToneSetup& setup() const { return frame.setup; }
    // The wave waiting to replace it, -1 when none.
    int32_t pendingWave() const { return change.pendingWave; }
    // The wave the voice will play: the pending one if a change waits, else the one in force.
    int32_t plannedWave() const { return change.pendingWave >= 0 ? change.pendingWave : frame.setup.waveCode; }
    // The 16-bit phase increments in force; entry 0 is the fundamental.
    const std::array<int32_t, 16>& increments() const { return frame.increment; }

    int32_t pitchOffset = 0; // tone_pitch steps added at the next hit (chromatic play)
    int64_t lastOutput = 0;

private:
    template <class Call>
    decltype(auto) withFamily(Call&& call)
    {
        return withFamilyOf(*this, call);
    }
    template <class Call>
    decltype(auto) withFamily(Call&& call) const
    {
        return withFamilyOf(*this, call);
    }
    template <class Voice, class Call>
    static decltype(auto) withFamilyOf(Voice& voice, Call& call)
    {
        switch (voice.frame.algorithm) {
        case 6: return call(voice.tbridge);
        case 7: return call(voice.ring);
        case 8:
        case 9: return call(voice.fm);
        case 10: return call(voice.cymbal);
        case 11:
        case 12: return call(voice.partial);
        default: return call(voice.analog);
        }
    }
    bool bendAtRest() const;

    void switchWave();
    void selectAlgorithm(int32_t selector);
    void fadeOut();
    void configureFamily();
    void updateRates(uint32_t mask);
    void loadPartials();
    void updateBendDepth();
    void updateIncrements();

    // What updateIncrements reads besides `ratio`; the increments are recomputed only
    // when these or the ratios (incrementsCurrent false) changed, on the fast path.
    struct IncrementInputs {
        int32_t row = -1, pitch = 0, bendMod = 0, bendExponent = 0, punchMod = 0, pitchModA = 0, pitchModB = 0;
        bool operator==(const IncrementInputs&) const = default;
    };
    IncrementInputs incrementInputs() const;
    IncrementInputs lastIncrementInputs;
    bool incrementsCurrent = false;

    ToneFrame frame;
    AnalogWave analog;
    TBridgeWave tbridge;
    RingWave ring;
    FmWave fm;
    CymbalWave cymbal;
    PartialBankWave partial;

    ScaledValue bendDepth;
    int32_t bendDecay = 0; // unsigned 16-bit multiplier of the bend envelope
    int32_t bendEnv = 0;   // word
    int32_t bendShift = 0; // block exponent of bendEnv, 0..16
    int32_t bendMod = 0;
    int32_t punchTimer = 0;
    int32_t punchAmount = 0;
    int32_t level4 = 0; // fourth power of the last hit level
    int32_t punchMod = 0;
    int32_t pitchModA = 0;
    int32_t pitchModB = 0;
    std::array<int32_t, 16> ratio{}; // Q15 step ratios between partials; entry 0 unused

    struct WaveChange {
        int32_t pendingWave = -1; // wave code waiting to be applied
        int32_t waveCountdown = 0; // ticks left before it is
        bool fading = false;       // a fade of the current algorithm is in force
    } change;

    int32_t analogBank = 0;
    int32_t partialBank = 12;
    std::array<AnalogWave, 6> analogBanks{};
    PartialBankWave partialSave;
};

} // namespace zarvo
