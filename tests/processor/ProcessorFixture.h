#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor prepared at a given rate, driven block by block without a host.
class ProcessorFixture : public ::testing::Test {
protected:
    void SetUp() override { prepare(44100.0); }

    void prepare(double rate, int blockSize = 512)
    {
        processor = std::make_unique<PluginProcessor>();
        sampleRate = rate;
        processor->setRateAndBufferSizeDetails(rate, blockSize);
        processor->prepareToPlay(rate, blockSize);
        buffer.setSize(processor->getTotalNumOutputChannels(), blockSize);
    }

    // Processes one block of n samples with the given MIDI.
    void process(int n, const juce::MidiBuffer& midi = {})
    {
        buffer.setSize(processor->getTotalNumOutputChannels(), n, false, false, true);
        juce::MidiBuffer copy(midi);
        processor->processBlock(buffer, copy);
    }

    static juce::MidiBuffer noteOn(int note, int velocity, int offset = 0, int midiChannel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(midiChannel, note, static_cast<juce::uint8>(velocity)), offset);
        return midi;
    }

    // Largest absolute sample of one buffer channel in the last block.
    float peakOf(int channel) const { return buffer.getMagnitude(channel, 0, buffer.getNumSamples()); }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginProcessor> processor;
    juce::AudioBuffer<float> buffer;
    double sampleRate = 44100.0;
};
