/*
 * Turns JSON documents into banks, presets, sounds and roles, then answers name and random queries
 * from those lists. fromDocuments sorts the documents by format and sets the sound library aside,
 * because its sounds are references that can be resolved only when all kits and presets are
 * loaded. The random pool is copied from the finished banks last. After that, roleForName and
 * randomChannel only read the lists.
 */
#include "content/FactoryLibrary.h"

#include "content/JsonInteger.h"
#include "content/KitJson.h"
#include "content/StringVectors.h"

#include <BinaryData.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <utility>

namespace {

using zarvo::ChannelParams;

// The embedded documents, in the order they are read.
constexpr std::array<const char*, 4> resourceNames{"factory_json", "technoelectro_json", "channels_json", "sounds_json"};

// A name without embedded data is skipped, so its content is absent from the library and the
// others still load.
std::vector<juce::String> embeddedDocuments()
{
    std::vector<juce::String> documents;
    for (const char* name : resourceNames) {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource(name, size))
            documents.push_back(juce::String::fromUTF8(data, size));
    }
    return documents;
}

// Tells an absent member from one that is present but null. A value that is not an object has no
// members and gives false.
bool hasMember(const juce::var& object, const juce::Identifier& name)
{
    const auto* dynamic = object.getDynamicObject();
    return dynamic != nullptr && dynamic->hasProperty(name);
}

// The groups of parameters that randomChannel takes together from one factory channel.
// Level, echo_bpm, mute group and pan belong to none.
const std::vector<std::vector<int>>& parameterGroups()
{
    using namespace zarvo::param;
    // One inner list is one draw, so its parameters always arrive from the same source channel.
    // Moving an id to another list changes which values can be combined, and an id in no list
    // keeps the base value.
    static const std::vector<std::vector<int>> groups{
        {tone_wave, tone_spectra, tone_timbre, tone_timb_env, tone_timb_dec, tone_punch, tone_decay_type, tone_decay,
         tone_dec_lo, tone_pitch, tone_bend, tone_bend_time},
        {mix},
        {noise_filter_type, noise_filter_freq, noise_filter_res, noise_filter_env, noise_atk_mode, noise_attack,
         noise_decay_type, noise_decay, noise_dec_lo},
        {click_level, click_type},
        {dist_amount, dist_type},
        {eq_freq, eq_gain},
        {echo_feedback, echo_amount},
    };
    return groups;
}

} // namespace

const FactoryLibrary& FactoryLibrary::instance()
{
    // C++ initialises a function-local static exactly once, even when several threads make the
    // first call together.
    static const FactoryLibrary library = fromDocuments(embeddedDocuments());
    return library;
}

FactoryLibrary FactoryLibrary::fromDocuments(const std::vector<juce::String>& documents)
{
    FactoryLibrary library;
    std::vector<std::pair<Bank, int>> banks; // with their "order"
    juce::var soundLibrary;
    for (const auto& text : documents) {
        // Text that fails to parse gives a void value, whose format is empty, so the document
        // matches no branch and is ignored.
        const juce::var document = juce::JSON::parse(text);
        const juce::String format = document["format"].toString();
        if (format == "Zarvo Drums kit bank")
            library.addKitBank(document, banks);
        else if (format == "Zarvo Drums channel presets")
            library.addPresets(document);
        else if (format == "Zarvo Drums sound library")
            soundLibrary = document; // a later library replaces an earlier one
    }
    // Stable, so banks with equal order keep their document order: orders 2, 1, 2 give the second
    // bank, then the first, then the third. It has to precede addSounds, where the first bank in
    // this order wins a duplicate name.
    std::stable_sort(banks.begin(), banks.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto& bank : banks)
        library.bankList.push_back(std::move(bank.first));
    if (const auto* roles = soundLibrary["roles"].getArray())
        for (const auto& role : *roles)
            library.roleList.push_back(role.toString());
    // Banks and presets are complete here, so the sound library may stand before them in the
    // document list. Without a sound library the value is void and addSounds returns at once.
    library.addSounds(soundLibrary);
    library.collectRandomPool();
    return library;
}

// A kit that cannot be read is skipped without dropping its bank, and a bank left with no kits is
// still listed. A missing "order" counts as 0.
void FactoryLibrary::addKitBank(const juce::var& document, std::vector<std::pair<Bank, int>>& banks)
{
    const auto* kits = document["kits"].getArray();
    if (kits == nullptr)
        return;
    Bank bank;
    bank.name = document["bank"].toString();
    for (const auto& element : *kits) {
        auto kit = zarvo::readKitJson(element);
        if (!kit)
            continue;
        const juce::String category = element["category"].toString();
        zarvo::addIfAbsent(bank.categories, category);
        bank.kits.push_back({std::move(*kit), category});
    }
    banks.emplace_back(std::move(bank), zarvo::jsonInteger(document["order"], INT_MIN, INT_MAX));
}

// Positions in presetList are stored in sounds as presetIndex, so the list must not be reordered
// once addSounds has run. An element with an unusable channel is still added, with default
// parameters.
void FactoryLibrary::addPresets(const juce::var& document)
{
    const auto* presets = document["presets"].getArray();
    if (presets == nullptr)
        return;
    for (const auto& element : *presets) {
        ChannelPreset preset;
        preset.name = element["name"].toString();
        preset.category = element["category"].toString();
        int velocityCurve = 0;
        zarvo::readChannelJson(element["channel"], preset.params, velocityCurve, preset.channelName);
        preset.velocityCurve = velocityCurve;
        presetList.push_back(std::move(preset));
    }
}

// The "from" array of an entry lists sources by preference. The first one that resolves becomes
// the sound, and an entry with none that resolves adds nothing.
void FactoryLibrary::addSounds(const juce::var& library)
{
    const auto* entries = library["sounds"].getArray();
    if (entries == nullptr)
        return;

    // First preset of a name and first kit of a (bank, kit) pair win.
    std::map<juce::String, int> presetsByName;
    for (int i = 0; i < static_cast<int>(presetList.size()); ++i)
        presetsByName.emplace(presetList[static_cast<size_t>(i)].name, i);
    // The values point into bankList, which must not grow or be reordered while this map is in
    // use.
    std::map<std::pair<juce::String, juce::String>, std::pair<const Bank*, const Kit*>> kitsByName;
    for (const auto& bank : bankList)
        for (const auto& entry : bank.kits)
            kitsByName.emplace(std::make_pair(bank.name, entry.kit.name), std::make_pair(&bank, &entry.kit));

    const auto resolve = [&](const juce::var& source, Sound& sound) {
        // The presence of "preset" decides the kind of source. If that preset is unknown the
        // source fails, even if it also names a bank and kit.
        if (hasMember(source, "preset")) {
            const auto found = presetsByName.find(source["preset"].toString());
            if (found == presetsByName.end())
                return false;
            const ChannelPreset& preset = presetList[static_cast<size_t>(found->second)];
            sound.name = preset.name;
            sound.channelName = preset.channelName;
            sound.params = preset.params;
            sound.velocityCurve = preset.velocityCurve;
            sound.presetIndex = found->second;
            return true;
        }
        const auto found = kitsByName.find({source["bank"].toString(), source["kit"].toString()});
        // The full int range keeps bad numbers recognisable: clamping to 1..6 would turn channel 9
        // into a valid 6. A missing channel reads as 0 and is rejected below.
        const int channel = zarvo::jsonInteger(source["channel"], INT_MIN, INT_MAX);
        if (found == kitsByName.end() || channel < 1 || channel > Kit::numChannels)
            return false;
        const auto& [bank, kit] = found->second;
        // Channels count from 1 in the JSON and from 0 in the arrays, so 1..6 become 0..5.
        const auto c = static_cast<size_t>(channel - 1);
        sound.name = kit->channelNames[c];
        sound.kitName = kit->name;
        sound.bankName = bank->name;
        sound.channelName = sound.name;
        sound.params = kit->channels[c];
        sound.velocityCurve = kit->velocityCurve[c];
        return true;
    };

    for (const auto& entry : *entries) {
        const auto* sources = entry["from"].getArray();
        if (sources == nullptr)
            continue;
        for (const auto& source : *sources) {
            Sound sound;
            if (resolve(source, sound)) {
                sound.role = entry["role"].toString();
                soundList.push_back(std::move(sound));
                break;
            }
        }
    }
}

void FactoryLibrary::collectRandomPool()
{
    // The first pass takes only banks named FACTORY. If that yields no channels, the second takes
    // every bank, so the pool stays empty only when no bank holds a kit.
    for (const bool factoryOnly : {true, false}) {
        for (const auto& bank : bankList)
            if (!factoryOnly || bank.name == "FACTORY")
                for (const auto& entry : bank.kits)
                    randomPool.insert(randomPool.end(), entry.kit.channels.begin(), entry.kit.channels.end());
        if (!randomPool.empty())
            return;
    }
}

// Only the first word counts. "hh open" becomes "HH", the alias makes it "HAT", and that is
// returned only if roleList contains it.
juce::String FactoryLibrary::roleForName(const juce::String& name) const
{
    juce::StringArray pieces = juce::StringArray::fromTokens(name.toUpperCase().trim(), " ", "");
    pieces.removeEmptyStrings(true);
    if (pieces.isEmpty())
        return {};

    static const std::map<juce::String, juce::String> aliases{
        {"HAT", "HAT"}, {"HATS", "HAT"}, {"HH", "HAT"}, {"BD", "KICK"}, {"SD", "SNARE"},
        {"CY", "CYMBAL"}, {"CRASH", "CYMBAL"}, {"RIDE", "CYMBAL"}};
    juce::String word = pieces[0];
    if (const auto alias = aliases.find(word); alias != aliases.end())
        word = alias->second;
    // Drops one plural S when only the shorter word is a role: with a role TOM, "TOMS" becomes
    // "TOM". A role that itself ends in S is matched whole first.
    if (!zarvo::vectorContains(roleList, word) && word.endsWith("S")
        && zarvo::vectorContains(roleList, word.dropLastCharacters(1)))
        word = word.dropLastCharacters(1);
    return zarvo::vectorContains(roleList, word) ? word : juce::String();
}

ChannelParams FactoryLibrary::randomChannel(const ChannelParams& base, juce::Random& random) const
{
    ChannelParams result = base;
    // nextInt needs a positive bound, so an empty pool has to leave before the first draw; the
    // caller then gets `base` back.
    if (randomPool.empty())
        return result;
    for (const auto& group : parameterGroups()) {
        // Every group draws anew, so the tone may come from one kit and the noise from another.
        // The order of the groups fixes the order of the draws, and changing it changes the result
        // for a given seed.
        const ChannelParams& source = randomPool[static_cast<size_t>(random.nextInt(static_cast<int>(randomPool.size())))];
        for (const int id : group)
            result[id] = source[id];
    }
    return result;
}
