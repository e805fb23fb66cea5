#pragma once

#include "processor/ParamDef.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

class PluginProcessor;

namespace ui {

class HitAnalyser;
class ParamControl;

// What every page and parameter control is handed: the processor, the editor and the
// hit analyser, the parameter lookup (cached), the list of live controls the editor's
// timer refreshes, the last-touched parameter, and small read-only helpers for
// painting. Message thread only.
//
// Control ids are the host ParamDef ids: 0..33 sound parameters, 100 mute, 101 solo,
// 102..106 the globals. Channels are 0..5; -1 stands for "global".
class Context {
public:
    // The editor passes itself; tests and tools may pass null.
    Context(PluginProcessor& processor, juce::AudioProcessorEditor* editor);

    // The ParamDef row of a control id (the global rows are searched first); null when unknown.
    static const zarvo::host::ParamDef* paramDef(int controlId);
    // A row's upper-case caption; empty for an unknown id.
    static juce::String shortLabel(int controlId);

    juce::RangedAudioParameter* findParam(int channel, int controlId);
    int paramValue(int channel, int controlId);
    bool isSilent(int channel);
    juce::String stateText(int channel);
    juce::Colour stateColour(int channel);
    float levelGain(int channel);
    juce::String waveName(int channel);
    void setLastTouched(juce::RangedAudioParameter* param, int channel, int controlId);

    // Per channel, until when (high-resolution milliseconds) its hit flash shows;
    // written by the status strip, read by the pages.
    double hitFlashUntil[6] {};

    // The parameter a control set last.
    juce::RangedAudioParameter* lastParam = nullptr;
    int lastChannel = -1;
    int lastControlId = -1;

    // Every parameter control that exists, in order of construction; each adds itself
    // on construction and removes itself on destruction.
    std::vector<ParamControl*> controls;

    HitAnalyser* analyser = nullptr;
    PluginProcessor* processor;
    juce::AudioProcessorEditor* editor;

private:
    // Keyed controlId + channel x 1000 + 1000; failed lookups stay cached as null.
    std::map<int, juce::RangedAudioParameter*> cache;
};

} // namespace ui
