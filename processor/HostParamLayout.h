#pragma once

#include "processor/Edition.h"
#include "processor/ParamDef.h"
#include "processor/ValueModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace zarvo::host {

// One host parameter of an edition: a ParamDef row and its channel (-1 for a global).
struct HostParamRow {
    int channel;
    const ParamDef* def;
};

// Number of host parameters: 215 in the full edition, 37 in the Single edition.
int numHostParams(Edition edition);

// The host parameters in host order. Full edition: the five globals, then for each
// channel 0..5 its 35 rows. Single edition: the globals without noise_independent,
// then channel 0's 33 sound rows (no mute, no solo).
std::vector<HostParamRow> hostParamRows(Edition edition);

// The parameter ID: the plain key for a global row and in the Single edition, else
// "c" + channel number 1..6 + "_" + key (c1_tone_pitch).
juce::String hostParamId(Edition edition, int channel, const ParamDef& def);

// The parameter name: the row name for a global row and in the Single edition, else
// the channel number 1..6, a blank and the row name (1 Tone Pitch).
juce::String hostParamName(Edition edition, int channel, const ParamDef& def);

// A row's ID, name and short label. Those of the rows in globalParamDefs and
// channelParamDefs() are made once per process: every instance's parameters share
// their text (a juce::String copy shares it).
struct HostParamTexts {
    juce::String id, name, shortLabel;
};
HostParamTexts hostParamTexts(Edition edition, int channel, const ParamDef& def);

// What a parameter answers when a host asks for its name in at most maximumLength
// characters: the whole name when it fits, else the short label cut to that length.
juce::String nameForLength(const juce::String& name, const juce::String& shortLabel, int maximumLength);

// The conversion context of a channel at the moment of a conversion (read from the
// channel's current parameter values); called with -1 for global rows.
using ContextSource = std::function<ConversionContext(int channel)>;

// One host parameter: a ChoiceParam for a choice row, else an IntParam.
std::unique_ptr<juce::RangedAudioParameter> createHostParameter(Edition edition, int channel,
                                                                const ParamDef& def, ContextSource context);

// Every host parameter of the edition, in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout(Edition edition, const ContextSource& context);

} // namespace zarvo::host
