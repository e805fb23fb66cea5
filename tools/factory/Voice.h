#pragma once

#include "Random.h"
#include "Role.h"
#include "engine/ChannelParams.h"

#include <string>

namespace zarvo::factory {

// One channel sound with the name it carries into a kit or the preset list.
struct Voice {
    std::string name;
    ChannelParams params;
};

// Where a voice sits in its kit: the kit decides tuning and spread.
struct Slot {
    Role role;
    int index = 0;      // how many channels of the same role come before it in the kit
    int count = 1;      // channels of this role in the kit
    int rootPitch = 0;  // tuned kits: the key's root as a tone_pitch step (MIDI note x 2), else 0
    int scale = 0;      // tuned kits: which scale of the key
};

// The role template: a sound that suits its role in a kit of the given flavour. Its level is
// left to the voicing check, which sets it for the role's loudness.
Voice makeVoice(Flavour flavour, const Slot& slot, Random& random);

// Kit-wide character changes of kit variants.
enum class Variation { none, dub, drive, tight, loose };
void applyVariation(Variation variation, Role role, Voice& voice, Random& random);

// Clamps every value into its parameter's range.
void clampAll(ChannelParams& params);

} // namespace zarvo::factory
