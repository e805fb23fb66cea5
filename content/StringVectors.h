#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace zarvo {

// Whether the vector holds a string equal to `text` (exact comparison).
inline bool vectorContains(const std::vector<juce::String>& strings, const juce::String& text)
{
    return std::find(strings.begin(), strings.end(), text) != strings.end();
}

// Appends `text` unless an equal string is already there, so first-seen order is kept.
inline void addIfAbsent(std::vector<juce::String>& strings, const juce::String& text)
{
    if (!vectorContains(strings, text))
        strings.push_back(text);
}

} // namespace zarvo
