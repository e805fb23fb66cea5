/*
 * Joins the stored names into one label on each call.
 */
#include "content/Sound.h"

juce::String Sound::label() const
{
    if (kitName.isEmpty())
        return name;
    return name + " " + juce::String::charToString(static_cast<juce::juce_wchar>(0x00B7)) + " " + kitName;
}
