#include "KitRules.h"

#include "tools/analysis/KitPeaks.h"
#include "tools/analysis/LibraryTargets.h"
#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace zarvo::factory {

using namespace zarvo::param;

namespace {

// A little under the bound, so that a level step's rounding never lands a set over it.
constexpr double fitCeilingDb = analysis::playedCeilingDb - 0.1;
constexpr int maxPeakRounds = 12;

// Pan steps: 20 is the centre, 0 hard left.
int panFor(Role role, const std::string& name, int index, int count)
{
    switch (role) {
    case Role::tom: return count > 1 ? 14 + (12 * index) / (count - 1) : 22;
    case Role::hat: return 14 + index;
    case Role::cymbal: return name.find("RIDE") != std::string::npos ? 26 : 15 - index;
    case Role::perc:
    case Role::bell:
    case Role::shaker: return index % 2 == 0 ? 24 + 2 * (index / 2) : 16 - 2 * (index / 2);
    default: return 20;
    }
}

void makeNamesUnique(FactoryKit& kit)
{
    for (size_t i = 0; i < kit.channels.size(); ++i) {
        int copies = 1;
        for (size_t j = 0; j < i; ++j)
            if (kit.channels[j].voice.name == kit.channels[i].voice.name)
                ++copies;
        if (copies > 1) {
            std::string& name = kit.channels[i].voice.name;
            name = name.substr(0, 14) + " " + std::to_string(copies);
        }
    }
}

// The peaks at the host output of the channel sets a drummer plays on the kit.
analysis::KitPeaks playedPeaks(const FactoryKit& kit)
{
    std::array<analysis::ChannelSound, 6> channels;
    std::array<std::string_view, 6> roles;
    for (size_t c = 0; c < 6; ++c) {
        channels[c] = {kit.channels[c].voice.params, 0, kit.echoTempo};
        roles[c] = roleName(kit.channels[c].role);
    }
    return analysis::measureKitPeaks(channels, kit.echoTempo, analysis::playedSets(roles));
}

// Every place that plays one sound: its preset (or -1) and its kit channels.
struct LevelGroup {
    int preset = -1;
    std::vector<ChannelRef> channels;
};

std::vector<LevelGroup> levelGroups(const FactoryContent& content)
{
    std::map<std::tuple<int, int, int>, size_t> byChannel;
    std::vector<LevelGroup> groups;
    constexpr size_t given = SIZE_MAX; // a preset whose every value is given, level too
    for (size_t p = 0; p < content.presets.size(); ++p) {
        const bool exact = content.presets[p].exact;
        if (!exact)
            groups.push_back({static_cast<int>(p), content.presetCopies[p]});
        for (const auto& at : content.presetCopies[p])
            byChannel[{at.bank, at.kit, at.channel}] = exact ? given : groups.size() - 1;
    }
    for (int b = 0; b < static_cast<int>(content.banks.size()); ++b)
        for (int k = 0; k < static_cast<int>(content.banks[static_cast<size_t>(b)].kits.size()); ++k)
            for (int c = 0; c < 6; ++c) {
                const auto& channel = content.banks[static_cast<size_t>(b)].kits[static_cast<size_t>(k)].channels[static_cast<size_t>(c)];
                if (byChannel.count({b, k, c}) || channel.exact)
                    continue;
                if (channel.copyOf) { // sources come first: bank, kit and channel order
                    const size_t g = byChannel.at({channel.copyOf->bank, channel.copyOf->kit, channel.copyOf->channel});
                    if (g != given)
                        groups[g].channels.push_back({b, k, c});
                    byChannel[{b, k, c}] = g;
                    continue;
                }
                groups.push_back({-1, {{b, k, c}}});
                byChannel[{b, k, c}] = groups.size() - 1;
            }
    return groups;
}

FactoryKit& kitOf(FactoryContent& content, const ChannelRef& at)
{
    return content.banks[static_cast<size_t>(at.bank)].kits[static_cast<size_t>(at.kit)];
}

// How far a channel of a role comes down for each dB its kit is over: the thin, bright
// transients of hats, shakers and cymbals add little to a kit's peak.
double peakShare(Role role) { return role == Role::hat || role == Role::shaker || role == Role::cymbal ? 0.5 : 1.0; }

int lowered(int level, double db) { return std::max(1, std::min(level - 1, static_cast<int>(std::floor(level * std::pow(10.0, -db / 40.0))))); }

} // namespace

void applyKitRules(FactoryKit& kit)
{
    std::array<Role, 6> roles{};
    for (size_t c = 0; c < 6; ++c)
        roles[c] = kit.channels[c].role;
    const int hats = static_cast<int>(std::count(roles.begin(), roles.end(), Role::hat));
    for (size_t c = 0; c < 6; ++c) {
        auto& channel = kit.channels[c];
        if (channel.exact || channel.copyOf)
            continue;
        const int index = static_cast<int>(std::count(roles.begin(), roles.begin() + static_cast<long>(c), channel.role));
        const int count = static_cast<int>(std::count(roles.begin(), roles.end(), channel.role));
        channel.voice.params[pan] = panFor(channel.role, channel.voice.name, index, count);
        if (channel.role == Role::hat && hats > 1)
            channel.voice.params[mute_group] = 1;
    }
    makeNamesUnique(kit);
}

void fitKitPeaks(FactoryContent& content, unsigned threads)
{
    const auto groups = levelGroups(content);
    std::vector<ChannelRef> todo;
    for (int b = 0; b < static_cast<int>(content.banks.size()); ++b)
        for (int k = 0; k < static_cast<int>(content.banks[static_cast<size_t>(b)].kits.size()); ++k)
            todo.push_back({b, k, 0});
    // Levels only ever come down, so a kit under the ceiling stays there: each round measures
    // the kits that were over in the round before.
    for (int round = 0; round < maxPeakRounds && !todo.empty(); ++round) {
        std::vector<analysis::KitPeaks> peaks(todo.size());
        analysis::parallelFor(todo.size(), threads, [&](size_t i) { peaks[i] = playedPeaks(kitOf(content, todo[i])); });
        // How far each channel comes down: as far as the furthest-over set it plays in.
        std::map<std::tuple<int, int, int>, double> over;
        std::vector<ChannelRef> again;
        for (size_t i = 0; i < todo.size(); ++i) {
            bool kitOver = false;
            for (const auto& set : peaks[i].sets) {
                const double excess = set.peakDb - fitCeilingDb;
                if (excess <= 0)
                    continue;
                kitOver = true;
                for (int c = 0; c < 6; ++c)
                    if ((set.set >> c) & 1u) {
                        double& db = over[{todo[i].bank, todo[i].kit, c}];
                        db = std::max(db, excess);
                    }
            }
            if (kitOver)
                again.push_back(todo[i]);
        }
        for (const auto& group : groups) {
            double db = 0;
            for (const auto& at : group.channels) {
                const auto it = over.find({at.bank, at.kit, at.channel});
                db = std::max(db, it != over.end() ? it->second : 0.0);
            }
            if (db <= 0)
                continue;
            const KitChannel& channel = kitOf(content, group.channels.front()).channels[static_cast<size_t>(group.channels.front().channel)];
            const int next = lowered(channel.voice.params[level], db * peakShare(channel.role));
            if (group.preset >= 0)
                content.presets[static_cast<size_t>(group.preset)].voice.params[level] = next;
            for (const auto& at : group.channels)
                kitOf(content, at).channels[static_cast<size_t>(at.channel)].voice.params[level] = next;
        }
        todo = std::move(again);
    }
}

} // namespace zarvo::factory
