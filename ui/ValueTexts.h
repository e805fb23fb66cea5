#pragma once

#include <juce_core/juce_core.h>

namespace ui {

// Texts the controls and pages show for values: note and wave names, the captions the
// four timbre knobs take from the wave, short value texts for controls and long ones for
// lists and tooltips, and level and meter conversions.

// MIDI note name with octave, middle C (60) as C3; the note is clamped to 0..127.
juce::String noteName(int note);

// A tone wave by list index 0..39. The code is the entry up to its first blank ("A1"),
// "?" outside the list; the name is the rest in capitals ("SINE"), empty outside the list.
juce::String waveCode(int wave);
juce::String waveName(int wave);
// The name in its own case ("Sine"), for places that show it as it stands.
juce::String waveNameAsWritten(int wave);

// The family that decides the captions of the four timbre knobs (0..10).
int waveFamily(int wave);
// The group a wave is listed under in the wave list ("Analog", "FM", ...).
juce::String waveFamilyName(int wave);

// The caption of a timbre knob (tone_spectra, tone_timb_env, tone_timbre, tone_timb_dec)
// for the wave; empty for other control ids.
juce::String toneParamName(int controlId, int wave);
// False for the four timbre knobs when the wave does not use them.
bool isToneParamUsed(int controlId, int wave);

// Short texts on controls, long descriptions in lists and tooltips. parameterText is the
// host parameter's own text for the value (empty when the caller has none); values
// without a text of their own show it unchanged.
juce::String shortValueText(int controlId, int value, const juce::String& parameterText);
juce::String valueDescription(int controlId, int value, const juce::String& parameterText);

// A channel level 0..127 in dB ("OFF", "0.0 dB", "-11.9 dB"). The level is an amplitude
// whose square is the gain, hence 40 log10.
juce::String levelText(int level);

// A linear gain's position 0..1 on a 48 dB meter scale.
float meterPosition(float gain);

} // namespace ui
