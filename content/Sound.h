#pragma once

#include "engine/ChannelParams.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One sound of the factory sound library: a channel preset or a channel of a factory kit.
struct Sound {
    juce::String name;        // the preset's name, or the channel's name in its kit
    juce::String kitName;     // empty for a preset
    juce::String bankName;    // empty for a preset
    juce::String role;
    juce::String channelName; // what loading the sound names the target channel
    zarvo::ChannelParams params;
    int32_t velocityCurve = 0;
    int32_t presetIndex = -1; // index in the preset list, -1 for a kit channel

    // What the browser shows: the name, and for a kit channel " · " and the kit's name.
    juce::String label() const;
};
