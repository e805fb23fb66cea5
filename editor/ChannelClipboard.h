#pragma once

#include "content/Kit.h"
#include "engine/ChannelParams.h"

#include <juce_core/juce_core.h>

#include <optional>

// One channel on the system clipboard, as a one-line JSON document that other programs
// may read and write too: {"format": "Zarvo Drums channel", "channel": {...}}.
namespace channelclipboard {

inline const juce::String format { "Zarvo Drums channel" };
// Longer clipboard text is no channel of ours; it is not even parsed.
inline constexpr int maxTextBytes = 64 * 1024;

struct ChannelSound {
    zarvo::ChannelParams params;
    int velocityCurve = 0;
    juce::String name;
};

juce::String documentFor(const Kit& kit, int channel);

// The channel a clipboard text holds: empty unless the text is a JSON object whose
// "format" is exactly ours and whose "channel" is an object. Missing keys give the
// defaults, values out of range are clamped.
std::optional<ChannelSound> readDocument(const juce::String& text);

} // namespace channelclipboard
