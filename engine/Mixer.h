#pragma once

#include "engine/EngineLayout.h"

#include <array>
#include <cstdint>
#include <span>

namespace zarvo {

// Mixes the six channel outputs into seven stereo buses. Every change sets a target;
// the gains in use step towards their targets when the engine calls smooth().
struct Mixer {
    using Gains = std::array<int32_t, numChannels>;

    explicit Mixer(bool timedControl = false);

    void setMasterLevel(int32_t level);                  // 0..127
    void setChannelLevel(int32_t channel, int32_t level); // 0..50
    void setChannelPan(int32_t channel, int32_t pan);     // 0..40, 20 = centre
    void setChannelMute(int32_t channel, bool muted);     // effective mute

    // Channel outputs are words; bus[c] is 0..6.
    void mix(const std::array<int64_t, numChannels>& channelOutputs,
             const std::array<int32_t, numChannels>& bus, std::span<int32_t, numOutputs> out) const;
    // The second half of mix: adds each channel's gained output (wmul of output and
    // gain, left and right) into its bus and packs the bus sums.
    using Products = std::array<int64_t, numChannels>;
    static void sumToBuses(const Products& left, const Products& right, const std::array<int32_t, numChannels>& bus,
                           std::span<int32_t, numOutputs> out);
    void smooth();

    bool timedControl = false;
    int32_t masterGain = 32767;
    Gains levelGain{};
    Gains panLeft{}, panRight{};
    std::array<bool, numChannels> muted{};
    Gains targetLeft{}, targetRight{};
    Gains gainLeft{}, gainRight{};

private:
    void updateTargets(int32_t channel);
};

} // namespace zarvo
