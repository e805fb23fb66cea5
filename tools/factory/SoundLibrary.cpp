/*
 * Turns the factory content into a flat list of distinct sounds, each with the places that play
 * it. A first pass over the kits files channels marked as copies under the channel they point to.
 * A second pass goes role by role, adding presets and then the kit channels that neither play a
 * preset nor copy another channel. The first pass has to finish before the second, which looks the
 * copies up.
 */
#include "SoundLibrary.h"

#include <map>
#include <tuple>

namespace zarvo::factory {

namespace {

using Key = std::tuple<int, int, int>;

Key keyOf(const ChannelRef& ref) { return {ref.bank, ref.kit, ref.channel}; }

} // namespace

std::vector<SoundEntry> makeSoundLibrary(const FactoryContent& content)
{
    std::map<Key, std::vector<ChannelRef>> copies;
    for (int b = 0; b < static_cast<int>(content.banks.size()); ++b)
        for (int k = 0; k < static_cast<int>(content.banks[static_cast<size_t>(b)].kits.size()); ++k)
            for (int c = 0; c < 6; ++c) {
                const auto& channel = content.banks[static_cast<size_t>(b)].kits[static_cast<size_t>(k)].channels[static_cast<size_t>(c)];
                // copyOf has to name the original itself, since copies filed under a channel that
                // is skipped below are not read.
                if (channel.copyOf)
                    copies[keyOf(*channel.copyOf)].push_back({b, k, c});
            }

    std::vector<SoundEntry> entries;
    for (size_t r = 0; r < roleNames.size(); ++r) {
        const Role role = static_cast<Role>(r);
        for (int p = 0; p < static_cast<int>(content.presets.size()); ++p) {
            if (content.presets[static_cast<size_t>(p)].role != role)
                continue;
            SoundEntry entry{role, {{p, {}}}};
            for (const auto& at : content.presetCopies[static_cast<size_t>(p)])
                entry.from.push_back({-1, at});
            entries.push_back(entry);
        }
        for (int b = 0; b < static_cast<int>(content.banks.size()); ++b)
            for (int k = 0; k < static_cast<int>(content.banks[static_cast<size_t>(b)].kits.size()); ++k)
                for (int c = 0; c < 6; ++c) {
                    const auto& channel = content.banks[static_cast<size_t>(b)].kits[static_cast<size_t>(k)].channels[static_cast<size_t>(c)];
                    // A channel that plays a preset is reached through presetCopies and a copy
                    // through its original, so listing either here would repeat a sound.
                    if (channel.role != role || channel.presetIndex >= 0 || channel.copyOf)
                        continue;
                    SoundEntry entry{role, {{-1, {b, k, c}}}};
                    // A channel without copies gets an empty list from the map, so its entry keeps
                    // just the one source.
                    for (const auto& at : copies[{b, k, c}])
                        entry.from.push_back({-1, at});
                    entries.push_back(entry);
                }
    }
    return entries;
}

} // namespace zarvo::factory
