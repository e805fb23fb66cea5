#pragma once

#include "Presets.h"
#include "Role.h"
#include "Voice.h"

#include "tools/analysis/TunedKey.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zarvo::factory {

// A kit channel by position: bank and kit index, channel 0..5.
struct ChannelRef {
    int bank = 0;
    int kit = 0;
    int channel = 0;
};

struct KitChannel {
    Role role = Role::kick;
    Voice voice;
    int presetIndex = -1;            // the channel plays this preset, unchanged
    std::optional<ChannelRef> copyOf; // the channel plays an earlier kit's channel, unchanged
    bool exact = false;              // every value is given: kit rules leave it alone
};

struct FactoryKit {
    std::string name;
    std::string category;
    int echoTempo = 90;
    std::optional<analysis::TunedKey> key; // a tuned kit's
    std::array<KitChannel, 6> channels;
};

struct KitBank {
    std::string name;
    int order = 0;
    std::vector<FactoryKit> kits;
};

struct FactoryContent {
    std::vector<Preset> presets;
    std::vector<KitBank> banks;
    std::vector<std::vector<ChannelRef>> presetCopies; // per preset, the kit channels that play it
};

// Everything the four documents hold, from one seed; sounds are rendered and checked on up
// to `threads` threads, with the same result for any thread count.
FactoryContent makeFactoryContent(uint64_t seed, unsigned threads);

} // namespace zarvo::factory
