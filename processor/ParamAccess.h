#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zarvo::host {

// The parameter's value as an integer step: normalised value clamped to 0..1,
// through its range, snapped and rounded. 0 for a null parameter.
int getIntValue(const juce::RangedAudioParameter* param);

// Sets a parameter to an integer step, notifying the host without a gesture, only
// when its integer value differs. A null parameter is skipped.
void setIntValue(juce::RangedAudioParameter* param, int value);

} // namespace zarvo::host
