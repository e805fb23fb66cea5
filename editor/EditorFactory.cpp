/*
 * Creates an editor for the given processor; the caller owns it.
 */
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorEditorFactory.h"

juce::AudioProcessorEditor* createProcessorEditor(PluginProcessor& processor)
{
    return new PluginEditor(processor);
}
