#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// Builds the editor for a processor. Declared here and defined by the editor layer,
// so the processor itself knows no screen.
juce::AudioProcessorEditor* createProcessorEditor(PluginProcessor& processor);
