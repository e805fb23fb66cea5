#pragma once

#include <cstdint>

namespace zarvo {

// What decides the time between echo repeats; read at every hit and repeat.
struct EchoClock {
    bool sync = true;
    int32_t division = 2;  // 0..10
    int32_t tempoStep = 90; // kit echo tempo step 0..570
    double hostTempo = 120.0;
    bool hostTempoValid = false;
};

// Beats per minute of a kit echo tempo step (clamped to 0..570).
int32_t echoTempoForStep(int32_t step);

// Quarter-note beats per repeat of a division 0..10 ("1/2" .. "1/32").
double echoDivisionBeats(int32_t division);

// Time between repeats in ticks as 32.32 fixed point. A period too long to order
// against the wrapping clock is clamped to the longest one that still orders.
uint64_t echoPeriod(const EchoClock& clock);

// Feedback above 20 counts repeats instead of decaying.
inline constexpr int32_t echoDecayingLimit = 20;

// Repeats quieter than this never sound.
inline constexpr int32_t echoMinimumLevel = 520;

struct EchoStart {
    int32_t level;   // level of the first repeat's source
    int32_t repeats; // -1 decaying, else 1..9 repeats to come
};

// The echo entry a hit of `level` opens with the channel's echo_feedback.
EchoStart echoStart(int32_t level, int32_t feedback);

// Level of the sound a repeat makes from its entry level and the channel's echo_amount.
int32_t echoOutputLevel(int32_t level, int32_t amount);

// Level of the next decaying repeat, from the channel's current echo_feedback.
int32_t echoNextLevel(int32_t level, int32_t feedback);

// Moves an echo past one repeat: a decaying echo (repeats < 0) loses level, a counted
// one a repeat. False when the echo ends.
bool echoLivesOn(int32_t& level, int32_t& repeats, int32_t feedback);

} // namespace zarvo
