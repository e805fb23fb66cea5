#pragma once

#include <juce_core/juce_core.h>

namespace zarvo {

// Kit names are upper case from a fixed character set, at most 24 characters,
// "INIT" when nothing is left.
juce::String cleanKitName(const juce::String& name);

// Channel names lose control characters, are trimmed and cut to 16 characters.
// An empty result stays empty (an unnamed channel).
juce::String cleanChannelName(const juce::String& name);

} // namespace zarvo
