#pragma once

#include "engine/ChannelTaps.h"
#include "engine/ClickVoice.h"
#include "engine/Distortion.h"
#include "engine/EngineLayout.h"
#include "engine/Equalizer.h"
#include "engine/Mixer.h"

#include <array>
#include <cstdint>
#include <span>

namespace zarvo {

// The six channels' per-sample output work side by side in 64-bit vector lanes (AVX2):
// the channel path after the units (channel sum, distortion, click, equalizer), the
// mixer and the click voices' tick. Each gives the same bits as the scalar unit code
// for every channel, and keeps its state in the units themselves, so an engine may
// change between the two from one tick to the next. Call only where
// vectorLanesAvailable() is true.

// The instruction set of the lanes: AVX2, or AVX-512 on the same 256-bit registers
// (which has the 64-bit shifts, minima and maxima AVX2 lacks).
enum class LaneSet { avx2, avx512 };
LaneSet bestLaneSet(); // of this processor

// The unit outputs each channel path reads in a tick.
struct ChannelPathInputs {
    std::array<int64_t, numChannels> tone{};       // accumulator
    std::array<int32_t, numChannels> noise{};      // Q15
    std::array<int32_t, numChannels> noiseShift{}; // the noise channel's output shift
    std::array<int32_t, numChannels> click{};      // Q15
};

// channelPath for the six channels; taps, when given, receive every stage.
void channelPathLanes(const ChannelPathInputs& in, std::array<Distortion, numChannels>& distortions,
                      std::array<Equalizer, numChannels>& equalizers, std::array<int64_t, numChannels>& outputs,
                      ChannelTaps* taps, LaneSet set = bestLaneSet());

// Mixer::mix.
void mixLanes(const Mixer& mixer, const std::array<int64_t, numChannels>& channelOutputs,
              const std::array<int32_t, numChannels>& bus, std::span<int32_t, numOutputs> out,
              LaneSet set = bestLaneSet());

// Mixer::smooth.
void smoothLanes(Mixer& mixer, LaneSet set = bestLaneSet());

// ClickVoice::tick of each channel with its noise sample; clicks at rest stay untouched.
void clickLanes(std::array<ClickVoice, numChannels>& clicks, const std::array<int32_t, numChannels>& noise,
                LaneSet set = bestLaneSet());

} // namespace zarvo
