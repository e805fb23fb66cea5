#include "processor/PluginProcessor.h"
#include "processor/ProcessorEditorFactory.h"

juce::AudioProcessorEditor* createProcessorEditor(PluginProcessor& processor)
{
    return new juce::GenericAudioProcessorEditor(processor);
}
