#pragma once

#include "engine/EngineLayout.h"
#include "engine/NoiseChannel.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo {

// The six noise channels' per-sample filter work side by side, for the AVX2 path.
//
// The filter stages' state lives here, one array per field and one 64-bit lane per
// channel (two spare lanes fill the second vector of four), so a tick runs both stages
// of all six channels in a few vector operations. Everything else stays with the
// channels' NoiseChannel objects: the envelope, the coefficients and the settings are
// read from them at every tick, and each tick writes the output and the enveloped input
// back, so the channel path and the views read them there as before.
//
// While the lanes hold the filter state, a channel's own stage1/stage2 are stale. Code
// that reads or changes them at control rate (a hit renormalises them, a choke clears
// them, the range step doubles them) first calls lend(), which hands the channel's
// state to its object: from then until the next tick the object holds the state, so
// further lends in that tick (a second hit, an echo repeat, a choke) leave it as the
// first changes made it; the next tick takes the object's state back. Every result is
// bit-identical to NoiseChannel::tick on each channel.
class NoiseLanes {
public:
    static constexpr size_t laneCount = 8;
    using Lanes = std::array<int64_t, laneCount>; // a value in the low 32 bits of each lane

    struct Stage {
        alignas(32) Lanes lp{};
        alignas(32) Lanes a{};
        alignas(32) Lanes b{};
        alignas(32) Lanes hp{};
        alignas(32) Lanes bp{};
    };

    // What each channel's filter type selects for the second stage's input (lowpass,
    // bandpass or highpass of the first), as all-ones or zero lanes; with the memory
    // weights of the type.
    struct Types {
        alignas(32) Lanes k1{};
        alignas(32) Lanes k2{};
        alignas(32) Lanes secondLp{};
        alignas(32) Lanes secondBp{};
        alignas(32) Lanes secondHp{};
    };

    // Takes the filter state and types of all channels (when the lanes take over from the
    // scalar code); before it, the lanes hold no channel.
    void load(const std::array<NoiseChannel, numChannels>& channels);
    // Hands channel c's filter state to its object, unless it has it already, and takes
    // it back at the next tick, so scalar code may read and change it in between.
    void lend(size_t c, NoiseChannel& channel);

    // One sample of all six channels: NoiseChannel::tick(samples[c]) on each.
    void tick(std::array<NoiseChannel, numChannels>& channels, const std::array<int32_t, numChannels>& samples);

private:
    void put(size_t c, const NoiseChannel& channel);
    void setType(size_t c, const NoiseChannel& channel);
    void run(std::array<NoiseChannel, numChannels>& channels, const std::array<int32_t, numChannels>& samples);

    Stage stage1;
    Stage stage2;
    Types types;
    alignas(32) Lanes enveloped{};
    // Per channel, as load() and the filter type set them: the output is this field
    std::array<Lanes Stage::*, numChannels> outputField{&Stage::lp, &Stage::lp, &Stage::lp,
                                                        &Stage::lp, &Stage::lp, &Stage::lp};
    std::array<bool, numChannels> outputSecond{}; // of the second stage, or else of the first
    std::array<int32_t, numChannels> typeOf{};    // the filter type `types` holds
    uint32_t lent = 0;   // channels whose object holds the state until the next tick
    bool resting = true; // every lane's state is 0, so channels without level stay at 0
};

} // namespace zarvo
