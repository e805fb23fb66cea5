#pragma once

#include "engine/EngineLayout.h"

#include <cstdint>

namespace zarvo::host {

// What a raw step means physically, derived from the constants the engine plays with.
// Out-of-range steps are not clamped unless stated: callers pass table steps.

inline constexpr double engineRateHz = zarvo::engineRate;
inline constexpr double controlRateHz = zarvo::controlRate; // slow updates per second

// Echo tempo step 0..570 in beats per minute.
double echoTempoBpm(int32_t step);

// Noise filter cut-off for a noise_filter_freq step and filter type (a type below 0
// counts as 0, above 6 as 6).
double filterFreqHz(int32_t step, int32_t filterType);

// Quality factor of a noise_filter_res step.
double resonanceQ(int32_t step);

// Equalizer centre frequency of an eq_freq step.
double eqFreqHz(int32_t step);

// Decay time of a noise_decay / tone_decay step, in seconds.
double decayTimeSeconds(int32_t step);

// Noise attack time of a noise_attack step in AD mode, in seconds.
double attackTimeSeconds(int32_t step);

// Noise modulation rate of a noise_attack step in the LFO and clap modes.
double modulationRateHz(int32_t step);

// Pitch bend time of a tone_bend_time step, in seconds.
double bendTimeSeconds(int32_t step);

// Tone frequency of a tone_pitch step (half semitones, 120 = MIDI note 60).
double noteFrequencyHz(int32_t step);

} // namespace zarvo::host
