#pragma once

#include "content/Kit.h"
#include "engine/ChannelParams.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace zarvo {

// The JSON forms of a channel and a kit. Every stored or exchanged kit and channel
// (USER bank, factory documents, clipboard) goes through these. They work on
// juce::var trees; turning text into a var and back is the caller's business.
// Reading never fails: malformed members give defaults or clamped values.

// Fills all three outputs; `params` starts from the table defaults, so nothing of its
// former content survives. A member counts when present, whatever its value (null
// reads 0); integers are clamped to their parameter's range.
void readChannelJson(const juce::var& object, ChannelParams& params, int& velocityCurve,
                     juce::String& name);

// A new object: "name" (only when the cleaned name is not empty), the 33 parameter
// keys in id order without echo_bpm (values as stored), then "velocity_curve".
juce::var writeChannelJson(const ChannelParams& params, int velocityCurve, const juce::String& name);

// Empty unless "channels" is an array of exactly six elements.
std::optional<Kit> readKitJson(const juce::var& object);

// A new object with "name", "echo_tempo" and "channels", in that order.
juce::var writeKitJson(const Kit& kit);

// A kit's sound is every channel parameter but echo_bpm: the kit's echo tempo stands
// for it. Capture, load and preview of kits follow this rule.
constexpr bool isKitParam(int id) { return id != param::echo_bpm; }

} // namespace zarvo
