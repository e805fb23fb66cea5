#pragma once

#include "FactoryContent.h"

#include <string>
#include <vector>

namespace zarvo::factory {

// Where an entry's sound lives: a channel preset, or a channel of a factory kit.
struct SoundSource {
    int presetIndex = -1;
    ChannelRef channel;
};

// One library entry: one distinct sound, with every place that plays it, the first place first.
struct SoundEntry {
    Role role;
    std::vector<SoundSource> from;
};

// Every preset and every kit channel, each once, sorted by role: presets first, then the kit
// channels in bank, kit and channel order; identical copies are further sources of one entry.
std::vector<SoundEntry> makeSoundLibrary(const FactoryContent& content);

} // namespace zarvo::factory
