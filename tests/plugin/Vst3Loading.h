#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the first plug-in of a VST3 bundle through JUCE's VST3 hosting, as a host would;
// null when the bundle holds none or the instance could not be made (the error is set).
inline std::unique_ptr<juce::AudioPluginInstance> loadVst3(const char* path, juce::PluginDescription& description,
                                                           juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, path);
    if (types.isEmpty()) {
        error = "no plug-in in the bundle";
        return nullptr;
    }
    description = *types[0];
    return format.createInstanceFromDescription(description, 48000.0, 512, error);
}
