#pragma once

#include <cstdint>

namespace zarvo {

// Where a channel plays.
struct ChannelRouting {
    bool mute = false;
    bool solo = false;
    int32_t output = 0; // 0 main bus, 1..6 aux buses
};

// How MIDI note-ons reach a channel.
struct MidiSetup {
    int32_t note = 36;            // 0..127
    int32_t velocityCurve = 0;    // 0..5
    bool chromatic = false;
    int32_t chromaticChannel = 1; // 1..16
    bool learn = false;           // the next mapped note becomes `note`
};

} // namespace zarvo
