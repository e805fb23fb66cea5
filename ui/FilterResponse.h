#pragma once

namespace ui {

// The noise filter's gain in dB at a frequency in Hz, for a filter type (0..6), a
// noise_filter_freq step and a noise_filter_res step: a bilinear-transform model of the
// filter at the engine rate, 0 dB for a plain LP12 below its cut-off. Never below -180 dB.
double filterResponse(int type, int freqStep, int resStep, double frequency);

// The highest cut-off the model places; the engine's filter stays below it too.
inline constexpr double highestModelCutoffHz = 18662.109375;

} // namespace ui
