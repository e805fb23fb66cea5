#pragma once

#include "content/FactoryLibrary.h"
#include "tools/analysis/HitRender.h"

#include <array>
#include <string>
#include <vector>

namespace zarvo::library {

// One place that plays a library sound: a preset or a kit channel, with the role of the
// library entry that names it.
struct LibraryCase {
    std::string label; // as the browser shows it: 'KICK · PUNCHY STUDIO'
    std::string name;  // the channel or preset name alone
    std::string role;
    bool first = false; // the entry's first source: the sound the library holds
    bool preset = false;
    analysis::ChannelSound sound;
};

// A factory kit with the library role of each of its channels.
struct KitCase {
    std::string bank;
    std::string category;
    const Kit* kit = nullptr;
    std::array<std::string, 6> roles;

    std::array<analysis::ChannelSound, 6> sounds() const;
};

// What the sound library document says about the library's kits and presets: every source
// of every entry in document order, and every kit in bank order. Sources the library cannot
// resolve are left out; a kit channel no entry names has an empty role.
struct LibraryCases {
    std::vector<LibraryCase> sources;
    std::vector<KitCase> kits;
};

LibraryCases libraryCases(const FactoryLibrary& library, const juce::var& soundLibraryDocument);

// The sound library document compiled into the program.
juce::var embeddedSoundLibrary();

} // namespace zarvo::library
