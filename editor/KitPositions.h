#pragma once

#include "content/FactoryLibrary.h"
#include "content/Kit.h"
#include "processor/PresetPosition.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// What the header shows about the loaded preset position and where the previous and next
// buttons lead: plain functions of a position and the factory library, so they are
// tested without an editor.
namespace kitpositions {

// True when every sound parameter except echo_bpm, the velocity curve and the name of
// each played channel agree, and, when asked, the echo tempo.
bool kitsEqual(const Kit& a, const Kit& b, bool withEchoTempo);

// Whether a kit's channel plays the given sound under the given (cleaned) channel name.
bool channelMatches(const Kit& kit, int channel, const zarvo::ChannelParams& params, int velocityCurve,
                    const juce::String& channelName);

// "FACTORY · 3 / 200", "USER · 4 / 100", "KICK · 3 / 12"; empty after a random kit and
// for a position that names nothing.
juce::String title(const PresetPosition& position, const FactoryLibrary& library);

// The library sound whose role title a channel-preset (200) or library-sound (300)
// position shows; for a preset, the last sound made from it.
std::optional<int> soundIndex(const PresetPosition& position, const FactoryLibrary& library);

// The kit |delta| steps away: through the filled USER slots (the given test tells a
// filled slot) or around a factory bank. Nothing when there is nowhere to go.
std::optional<PresetPosition> stepKit(const PresetPosition& from, int delta, const FactoryLibrary& library,
                                      const std::function<bool(int slot)>& userSlotFilled);

// The library sound |delta| steps away among the sounds of the current sound's role
// (all sounds when no sound is loaded), wrapping at both ends.
std::optional<int> stepSound(const PresetPosition& from, int delta, const FactoryLibrary& library);

} // namespace kitpositions
