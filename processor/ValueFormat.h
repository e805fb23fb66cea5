#pragma once

#include <cstdint>
#include <string>

namespace zarvo::host {

// Display formatters. Numbers are written with a full stop as the decimal sign
// whatever the process locale: hosts set locales, the texts must not change with them.

// "%.<decimals>f" of x, independent of the locale.
std::string formatFixed(double x, int decimals);

// 62.5 Hz, 440 Hz, 1.94 kHz, 17.1 kHz.
std::string formatHz(double hz);

// 0.12 ms, 2.2 ms, 500 ms, 8.00 s.
std::string formatTime(double seconds);

// "OFF" for 0, else the level in dB relative to the maximum and the step: -12.0 dB (25).
std::string formatLevel(int32_t step, int32_t maximum);

// MIDI note name and octave, middle C (60) as C3: C-2 for 0, G8 for 127.
std::string formatNoteName(int32_t note);

// Note name, octave, "+50c" on odd steps, and the frequency: C3 261.6 Hz.
std::string formatNote(int32_t step);

// "+" before a positive number.
std::string formatSigned(int32_t n);

} // namespace zarvo::host
