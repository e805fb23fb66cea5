/*
 * Turns a preset position into the header's title and into the target of a previous or next step,
 * and compares kits and channels. A position's bank number decides how its index is read: as a kit
 * of a factory bank, a USER slot, a channel preset or a library sound. Presets and sounds are both
 * resolved to a library sound first, whose role then gives the title and limits the steps. The
 * functions keep no state and load nothing; the caller acts on the position or index returned.
 */
#include "editor/KitPositions.h"

#include "content/NameCleaners.h"
#include "content/UserBank.h"
#include "processor/Edition.h"
#include "processor/PluginProcessor.h"

namespace kitpositions {

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

template <typename List>
bool within(int index, const List& list)
{
    // at() casts without a check, so a bank or sound index taken from a position is tested here
    // before it picks an element.
    return index >= 0 && at(index) < list.size();
}

bool soundsEqual(const zarvo::ChannelParams& a, const zarvo::ChannelParams& b)
{
    // echo_bpm is left out, so two sounds that differ only in tempo are equal; kitsEqual compares
    // the kits' echoTempo separately.
    for (int id = 0; id < zarvo::numParams; ++id)
        if (id != zarvo::param::echo_bpm && a[id] != b[id])
            return false;
    return true;
}

juce::String positionText(const juce::String& name, int number, int count)
{
    // The middle dot is two UTF-8 bytes and has to be decoded explicitly, because juce::String
    // expects plain ASCII from a char literal.
    return name + " " + juce::String::fromUTF8("\xc2\xb7") + " " + juce::String(number) + " / "
           + juce::String(count);
}

// "KICK · 3 / 12": the sound's rank among the library sounds of its role.
juce::String roleTitle(int index, const FactoryLibrary& library)
{
    const auto& sounds = library.sounds();
    const auto& role = sounds[at(index)].role;
    int rank = 0, count = 0;
    // The rank stops following the count once the loop is past the index. With roles KICK, SNARE,
    // KICK, KICK and index 2, the rank stays at 2 while the count goes on to 3: "KICK · 2 / 3".
    for (size_t s = 0; s < sounds.size(); ++s) {
        if (sounds[s].role != role)
            continue;
        ++count;
        if (s <= at(index))
            rank = count;
    }
    return positionText(role, rank, count);
}

// In C++ the remainder keeps the sign of the value, hence the added count: wrap(-1, 100) is (-1 +
// 100) % 100 = 99. The count must be above zero.
int wrap(int value, int count) { return ((value % count) + count) % count; }

// Zero counts as forward, but both step functions return before asking for the sign of a zero
// delta.
int sign(int value) { return value < 0 ? -1 : 1; }

// One USER step from a slot to the next filled one; stays when no other is filled.
int nextUserSlot(int slot, int direction, const std::function<bool(int)>& filled)
{
    // The last round, k = numSlots, comes back to the starting slot, so a lone filled slot finds
    // itself.
    for (int k = 1; k <= UserBank::numSlots; ++k) {
        const int candidate = wrap(slot + k * direction, UserBank::numSlots);
        if (filled(candidate))
            return candidate;
    }
    return slot;
}

enum class Match { first, last };

// The library sound of a 200 or 300 position; for a preset, the first or last sound made
// from it.
std::optional<int> soundAt(const PresetPosition& position, const FactoryLibrary& library, Match match)
{
    const auto& sounds = library.sounds();
    if (position.bank == PluginProcessor::kPresetBankSounds)
        return within(position.index, sounds) ? std::optional<int>(position.index) : std::nullopt;
    if (position.bank != PluginProcessor::kPresetBankChannelPresets)
        return std::nullopt;
    std::optional<int> found;
    // Match::first ends the loop at the first hit, while Match::last lets later hits overwrite it.
    // If sounds 4 and 7 come from the preset, the answers are 4 and 7.
    for (size_t s = 0; s < sounds.size() && !(found && match == Match::first); ++s)
        if (sounds[s].presetIndex == position.index)
            found = static_cast<int>(s);
    return found;
}

} // namespace

bool kitsEqual(const Kit& a, const Kit& b, bool withEchoTempo)
{
    // Channels beyond the edition's played ones are not compared, so differences there leave the
    // kits equal.
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        if (!soundsEqual(a.channels[at(c)], b.channels[at(c)]) || a.velocityCurve[at(c)] != b.velocityCurve[at(c)]
            || a.channelNames[at(c)] != b.channelNames[at(c)])
            return false;
    return !withEchoTempo || a.echoTempo == b.echoTempo;
}

bool channelMatches(const Kit& kit, int channel, const zarvo::ChannelParams& params, int velocityCurve,
                    const juce::String& channelName)
{
    // The given name is cleaned here, while the kit's own name is compared as stored.
    return soundsEqual(kit.channels[at(channel)], params) && kit.velocityCurve[at(channel)] == velocityCurve
           && kit.channelNames[at(channel)] == zarvo::cleanChannelName(channelName);
}

std::optional<int> soundIndex(const PresetPosition& position, const FactoryLibrary& library)
{
    return soundAt(position, library, Match::last);
}

juce::String title(const PresetPosition& position, const FactoryLibrary& library)
{
    if (position.random)
        return {};
    const auto& banks = library.banks();
    if (within(position.bank, banks)) {
        const auto& bank = banks[at(position.bank)];
        return positionText(bank.name, position.index + 1, static_cast<int>(bank.kits.size()));
    }
    if (position.bank == PluginProcessor::kPresetBankUser)
        return positionText("USER", position.index + 1, UserBank::numSlots);
    if (const auto sound = soundIndex(position, library))
        return roleTitle(*sound, library);
    return {};
}

std::optional<PresetPosition> stepKit(const PresetPosition& from, int delta, const FactoryLibrary& library,
                                      const std::function<bool(int)>& userSlotFilled)
{
    if (delta == 0)
        return std::nullopt;
    if (from.bank == PluginProcessor::kPresetBankUser) {
        int slot = from.index;
        for (int step = 0; step < std::abs(delta); ++step)
            slot = nextUserSlot(slot, sign(delta), userSlotFilled);
        // Ending on the starting slot means there is nowhere to go, except after a random kit,
        // when loading that slot is a real change. The other tests refuse an empty or out-of-range
        // slot, which nextUserSlot hands back when no slot is filled.
        if ((slot == from.index && !from.random) || slot < 0 || slot >= UserBank::numSlots || !userSlotFilled(slot))
            return std::nullopt;
        return PresetPosition { PluginProcessor::kPresetBankUser, slot, false };
    }
    const auto& banks = library.banks();
    if (banks.empty())
        return std::nullopt;
    // From outside the factory banks the size of the step does not matter: forward gives the first
    // kit of the first bank, backward its last.
    if (!within(from.bank, banks)) {
        const int last = static_cast<int>(banks.front().kits.size()) - 1;
        return PresetPosition { 0, delta < 0 ? last : 0, false };
    }
    const int count = static_cast<int>(banks[at(from.bank)].kits.size());
    // The step stays in its bank: with 200 kits, one forward from index 199 gives 0 and one back
    // from 0 gives 199.
    return PresetPosition { from.bank, wrap(from.index + delta, count), false };
}

std::optional<int> stepSound(const PresetPosition& from, int delta, const FactoryLibrary& library)
{
    const auto& sounds = library.sounds();
    const int count = static_cast<int>(sounds.size());
    if (delta == 0 || count == 0)
        return std::nullopt;
    // Steps start from the first sound made from a preset, whereas title() ranks the last one.
    const auto start = soundAt(from, library, Match::first);
    const juce::String role = start ? sounds[at(*start)].role : juce::String();
    // With no sound to start from, begin just beyond the end, so that the first step lands on
    // sound 0 going forward or on the last sound going back.
    int sound = start ? *start : (delta < 0 ? 0 : count - 1);
    for (int step = 0; step < std::abs(delta); ++step) {
        // At k = count the search is back at the sound itself, so a role with a single sound stays
        // where it is.
        for (int k = 1; k <= count; ++k) {
            const int candidate = wrap(sound + k * sign(delta), count);
            if (!start || sounds[at(candidate)].role == role) {
                sound = candidate;
                break;
            }
        }
    }
    return sound;
}

} // namespace kitpositions
