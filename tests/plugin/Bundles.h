#pragma once

#include "Vst3Loading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>

// The two built VST3 bundles and what a host should find in them.
struct Bundle {
    const char* path;
    const char* name;
    int parameters; // without the wrapper's bypass parameter
    int outputBuses;
};

inline void PrintTo(const Bundle& bundle, std::ostream* out) { *out << bundle.name; }

inline const Bundle fullEdition { ZARVO_FULL_VST3, "Zarvo Drums", 215, 7 };
inline const Bundle singleEdition { ZARVO_SINGLE_VST3, "Zarvo Drums Single", 37, 1 };

inline std::string editionName(const Bundle& bundle) { return bundle.parameters == 37 ? "Single" : "Full"; }

// Loads a bundle as a host would (48 kHz, 512-sample blocks); null when it does not load.
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle(const char* path,
                                                             juce::PluginDescription* description = nullptr)
{
    juce::PluginDescription found;
    juce::String error;
    auto instance = loadVst3(path, found, error);
    if (description != nullptr)
        *description = found;
    return instance;
}
