#pragma once

#include "content/Kit.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

// Everything one undo or redo step restores. Channel settings (MIDI note, chromatic
// mode, output bus) and the global MIDI channel are deliberately not part of it.
struct EditSnapshot {
    // Rounded raw value of every registered host parameter, in registration order.
    std::vector<int32_t> values;
    std::array<int32_t, Kit::numChannels> velocityCurve {};
    juce::String kitName;
    std::array<juce::String, Kit::numChannels> channelNames {};
    // Preset position, copied as one unit: bank -1 none, 0.. factory bank, 100 USER,
    // 200 channel preset, 300 library sound.
    int32_t presetBank = -1;
    int32_t presetIndex = -1;
    bool presetRandom = false;

    bool operator==(const EditSnapshot&) const = default;
};
