#pragma once

#include "Role.h"
#include "Voice.h"
#include "Voicing.h"

#include <string>
#include <vector>

namespace zarvo::factory {

struct Preset {
    std::string category;
    Role role;
    Flavour flavour;   // the kits it fits best
    int kitCopies;     // how many factory kits play it
    Voice voice;       // named after the preset
    bool exact = false; // every value is given
};

// The 51 channel presets in list order, voiced on up to `threads` threads; their sounds are
// added to `heard`.
std::vector<Preset> makePresets(uint64_t seed, unsigned threads, HeardSounds& heard);

} // namespace zarvo::factory
