/*
 * Resolves the sound library document against the factory library. libraryCases first indexes kits
 * by bank and kit name and presets by name, then walks each entry's sources and turns those it can
 * find into playable cases, writing the entry's role into the kit channel on the way. The kit
 * cases point at the library's own kits, so the library must outlive the result.
 */
#include "tools/library/LibraryCases.h"

#include <BinaryData.h>

#include <map>
#include <utility>

namespace zarvo::library {

std::array<analysis::ChannelSound, 6> KitCase::sounds() const
{
    std::array<analysis::ChannelSound, 6> channels;
    for (size_t c = 0; c < 6; ++c)
        channels[c] = {kit->channels[c], kit->velocityCurve[c], kit->echoTempo};
    return channels;
}

LibraryCases libraryCases(const FactoryLibrary& library, const juce::var& document)
{
    LibraryCases cases;
    std::map<std::pair<juce::String, juce::String>, size_t> kitIndex;
    for (const auto& bank : library.banks())
        for (const auto& entry : bank.kits) {
            // The index is read before the push, so it matches the new element. If a bank repeats
            // a kit name, the lookup keeps the first.
            kitIndex.emplace(std::make_pair(bank.name, entry.kit.name), cases.kits.size());
            cases.kits.push_back({bank.name.toStdString(), entry.category.toStdString(), &entry.kit, {}});
        }
    std::map<juce::String, const FactoryLibrary::ChannelPreset*> presets;
    for (const auto& preset : library.presets())
        presets.emplace(preset.name, &preset);

    const auto* entries = document["sounds"].getArray();
    for (int e = 0; entries != nullptr && e < entries->size(); ++e) {
        const juce::var& entry = entries->getReference(e);
        const auto* from = entry["from"].getArray();
        bool first = true;
        for (int s = 0; from != nullptr && s < from->size(); ++s) {
            const juce::var& source = from->getReference(s);
            LibraryCase c;
            c.role = entry["role"].toString().toStdString();
            if (source.hasProperty("preset")) {
                const auto preset = presets.find(source["preset"].toString());
                if (preset == presets.end())
                    continue;
                c.label = c.name = preset->second->name.toStdString();
                c.preset = true;
                c.sound = {preset->second->params, preset->second->velocityCurve, Kit::defaultEchoTempo};
            } else {
                const auto kit = kitIndex.find({source["bank"].toString(), source["kit"].toString()});
                // Channels count from 1 in the document: 6 becomes index 5, while a missing value
                // reads as 0, becomes -1 and is skipped.
                const int channel = static_cast<int>(source["channel"]) - 1;
                if (kit == kitIndex.end() || channel < 0 || channel > 5)
                    continue;
                KitCase& k = cases.kits[kit->second];
                const auto ch = static_cast<size_t>(channel);
                // When several entries name the same channel, the last one in the document sets
                // its role.
                k.roles[ch] = c.role;
                c.name = k.kit->channelNames[ch].toStdString();
                c.label = (k.kit->channelNames[ch] + juce::String::fromUTF8(" \xc2\xb7 ") + k.kit->name).toStdString();
                c.sound = k.sounds()[ch];
            }
            // Skipped sources never get here, so if an entry's first source is not found, the next
            // one that resolves is marked first.
            c.first = std::exchange(first, false);
            cases.sources.push_back(std::move(c));
        }
    }
    return cases;
}

juce::var embeddedSoundLibrary()
{
    int size = 0;
    const char* data = BinaryData::getNamedResource("sounds_json", size);
    // Without the resource this gives a void var, from which libraryCases lists the kits but no
    // sources.
    return data != nullptr ? juce::JSON::parse(juce::String::fromUTF8(data, size)) : juce::var();
}

} // namespace zarvo::library
