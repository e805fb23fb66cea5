#pragma once

#include "Role.h"
#include "Voice.h"

#include <string>
#include <vector>

namespace zarvo::factory {

struct Preset {
    std::string category;
    Role role;
    Flavour flavour;   // the kits it fits best
    int kitCopies;     // how many factory kits play it
    Voice voice;       // named after the preset
};

// The 51 channel presets in list order.
std::vector<Preset> makePresets(uint64_t seed);

} // namespace zarvo::factory
