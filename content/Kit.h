#pragma once

#include "engine/ChannelParams.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Name of a default kit; a USER slot holding a kit of this name is empty.
inline const juce::String kInitKitName { "INIT" };

// Name a kit takes after it was randomised.
inline const juce::String kRandomKitName { "RANDOM KIT" };

// One whole kit: six channel sounds with their velocity curves and names, and the
// kit's echo tempo. Writers keep the ranges (curves 0..5, tempo 0..570) and clean the
// names; the record itself only carries them. echo_bpm inside `channels` is not part
// of the kit's sound: `echoTempo` stands for all six channels.
struct Kit {
    static constexpr int numChannels = 6;
    static constexpr int32_t defaultEchoTempo = 90;

    juce::String name { kInitKitName };
    std::array<zarvo::ChannelParams, numChannels> channels {};
    std::array<int32_t, numChannels> velocityCurve {};
    std::array<juce::String, numChannels> channelNames {};
    int32_t echoTempo = defaultEchoTempo;

    bool operator==(const Kit&) const = default;
};
