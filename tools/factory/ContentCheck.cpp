/*
 * Compares generated content and its sound library with fixed tables of names and counts, and
 * collects a text for each mismatch. A wrong number of banks ends the check at once, because the
 * later steps index both banks; other mismatches are gathered side by side. The kits are checked
 * bank by bank, then the presets, then the library entries, whose sources are tallied by role, by
 * number and by kit channel.
 */
#include "ContentCheck.h"

#include <map>
#include <set>
#include <tuple>

namespace zarvo::factory {

namespace {

using Counts = std::vector<std::pair<std::string, int>>;

// The order counts as well as the numbers, since the lists are compared as vectors. The kits add
// up to 200 and 76, so 276 kits with 6 channels give 1656 kit channels for the library to name.
const std::map<std::string, Counts> categoryCounts{
    {"FACTORY", {{"Acoustic", 25}, {"Electronic", 50}, {"Industrial", 29}, {"Percussion", 13}, {"Effects", 33}, {"Tuned", 50}}},
    {"TECHNO/ELECTRO", {{"Clean", 15}, {"Distorted", 48}, {"Tuned", 11}, {"Effects", 2}}},
};

const std::map<std::string, int> roleCounts{
    {"PERC", 337}, {"TOM", 274}, {"KICK", 242}, {"SNARE", 207}, {"HAT", 162}, {"BELL", 76}, {"CLAP", 63},
    {"NOISE", 62}, {"CYMBAL", 61}, {"RIM", 42}, {"ZAP", 32}, {"SHAKER", 24}, {"FX", 9}};

// Maps a number of sources to the number of entries that have it. The tables agree with each
// other: 1481 + 105 + 4 + 1 = 1591 entries, the sum of the role counts, and 1481 + 210 + 12 + 4 =
// 1707 sources, which are 1656 kit channels and 51 presets.
const std::map<size_t, int> sourceCounts{{1, 1481}, {2, 105}, {3, 4}, {4, 1}};

const std::vector<std::string> presetNames{
    "DEEP DROP KICK", "LONG SINE KICK", "TIGHT SKIN KICK", "SUB SWEEP KICK", "CLICK KICK", "FM GRIT KICK",
    "DRIVEN KICK", "DISTORTED KICK", "STUDIO SNARE", "TIGHT SNARE", "NOISE SNARE", "SAW SNARE", "CRACK SNARE",
    "DRIVEN SNARE", "GRITTY SNARE", "ZAP SNARE", "BRIGHT CLAP", "SOFT CLAP", "SHORT CLAP", "ROOM CLAP",
    "LONG CLAP", "RING CLAP", "DRIVEN CLAP", "DIRTY CLAP", "TICK HAT", "CLOSED HAT", "NOISE HAT", "BUZZ HAT",
    "SIZZLE HAT", "METAL OPEN HAT", "LONG OPEN HAT", "FM CYMBAL", "CRASH", "RIDE", "SKIN TOM HIGH",
    "SKIN TOM MID", "SKIN TOM LOW", "BOOM TOM", "SINE TOM", "TRIANGLE TOM", "HOLLOW TOM", "LASER TOM", "PING",
    "METAL PING", "WOOD BAR", "WOOD KNOCK", "FM KNOCK", "FM MALLET", "BLIP", "SHAKER", "CHIRP"};

bool isCleanName(const std::string& name)
{
    static const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_.#/+&()!";
    return !name.empty() && name.size() <= 16 && name.front() != ' ' && name.back() != ' '
           && name.find_first_not_of(allowed) == std::string::npos;
}

void checkBank(const KitBank& bank, std::vector<std::string>& problems)
{
    Counts seen;
    std::set<std::string> names;
    for (const auto& kit : bank.kits) {
        // A new run starts when the category changes, so a category split into two separate runs
        // yields two items and fails the comparison below.
        if (seen.empty() || seen.back().first != kit.category)
            seen.push_back({kit.category, 0});
        ++seen.back().second;
        // The set is kept per bank, so the same kit name in two banks is no problem here.
        if (!isCleanName(kit.name) || !names.insert(kit.name).second)
            problems.push_back(bank.name + ": kit name '" + kit.name + "' is not a unique clean name");
        for (const auto& channel : kit.channels)
            if (!isCleanName(channel.voice.name))
                problems.push_back(bank.name + "/" + kit.name + ": channel name '" + channel.voice.name + "'");
    }
    if (seen != categoryCounts.at(bank.name))
        problems.push_back(bank.name + ": categories or their counts differ");
}

} // namespace

std::vector<std::string> checkContent(const FactoryContent& content, const std::vector<SoundEntry>& entries)
{
    std::vector<std::string> problems;
    if (content.banks.size() != 2)
        return {"the content has no two kit banks"};
    for (const auto& bank : content.banks)
        checkBank(bank, problems);
    if (content.banks[0].kits.front().name != "PUNCHY STUDIO" || content.banks[1].kits.front().name != "BENT SINE KIT")
        problems.push_back("the banks do not open with their given kits");

    std::vector<std::string> names;
    for (const auto& preset : content.presets)
        names.push_back(preset.voice.name);
    if (names != presetNames)
        problems.push_back("the presets differ from the given list");

    std::map<std::string, int> roles;
    std::map<size_t, int> sources;
    std::set<std::tuple<int, int, int>> channels;
    size_t kitSources = 0;
    for (const auto& entry : entries) {
        ++roles[std::string(roleName(entry.role))];
        ++sources[entry.from.size()];
        for (size_t i = 0; i < entry.from.size(); ++i) {
            const auto& source = entry.from[i];
            if (source.presetIndex >= 0) {
                if (i != 0)
                    problems.push_back("a preset is not the first source of its entry");
                continue;
            }
            ++kitSources;
            channels.insert({source.channel.bank, source.channel.kit, source.channel.channel});
        }
    }
    if (roles != roleCounts)
        problems.push_back("the library's entries per role differ");
    if (sources != sourceCounts)
        problems.push_back("the library's source counts differ");
    const size_t kitChannels = 6 * (content.banks[0].kits.size() + content.banks[1].kits.size());
    // Both figures are needed. If one channel were named twice and another left out, the sources
    // would still number 1656, but the set would hold 1655.
    if (channels.size() != kitChannels || kitSources != kitChannels)
        problems.push_back("the library does not name every kit channel exactly once");
    return problems;
}

} // namespace zarvo::factory
