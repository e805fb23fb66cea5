// The shipped factory content holds what the instrument promises: banks, categories,
// counts and the kits, presets and library entries whose values are given.

#include "content/FactoryLibrary.h"
#include "content/NameCleaners.h"
#include "engine/ParamInfo.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace zarvo::param;

namespace {

const FactoryLibrary& factory() { return FactoryLibrary::instance(); }

using Counts = std::vector<std::pair<juce::String, int>>;

// Categories in order of their first kit, with how many kits each holds.
Counts categoryCounts(const FactoryLibrary::Bank& bank)
{
    Counts counts;
    for (const auto& entry : bank.kits) {
        // A new count starts when the category differs from the one before, so a category split
        // into two runs shows up twice and fails the comparison.
        if (counts.empty() || counts.back().first != entry.category)
            counts.push_back({entry.category, 0});
        ++counts.back().second;
    }
    return counts;
}

// Values in key order, echo_bpm left out, then the velocity curve.
void expectChannel(const zarvo::ChannelParams& params, int velocityCurve, const std::vector<int>& expected)
{
    // Skipping echo_bpm and adding the curve gives 34 numbers for parameter ids 0 to 33. Comparing
    // whole vectors also catches a missing or extra parameter, so adding one means extending the
    // expected lists.
    std::vector<int> actual;
    for (int id = 0; id < zarvo::numParams; ++id)
        if (id != echo_bpm)
            actual.push_back(params[id]);
    actual.push_back(velocityCurve);
    EXPECT_EQ(actual, expected);
}

juce::var embedded(const char* name)
{
    // Parses the embedded document itself, past FactoryLibrary, so tests can look at fields as
    // stored. An unknown name gives a void var, whose getArray is null.
    int size = 0;
    const char* data = BinaryData::getNamedResource(name, size);
    return data != nullptr ? juce::JSON::parse(juce::String::fromUTF8(data, size)) : juce::var();
}

} // namespace

TEST(FactoryContent, BanksHoldTheirKitsInTheirCategories)
{
    // An assertion, because the next lines index both banks.
    ASSERT_EQ(factory().banks().size(), 2u);
    const auto& main = factory().banks()[0];
    const auto& techno = factory().banks()[1];
    EXPECT_EQ(main.name, "FACTORY");
    EXPECT_EQ(techno.name, "TECHNO/ELECTRO");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The counts add up to 200 kits here and 76 in the second bank.
    EXPECT_EQ(categoryCounts(main), (Counts{{"Acoustic", 25}, {"Electronic", 50}, {"Industrial", 29},
                                            {"Percussion", 13}, {"Effects", 33}, {"Tuned", 50}}));
    // The bank's own category list must match the order in which the kits bring the categories up.
    EXPECT_EQ(main.categories, (std::vector<juce::String>{"Acoustic", "Electronic", "Industrial", "Percussion", "Effects", "Tuned"}));
    EXPECT_EQ(categoryCounts(techno), (Counts{{"Clean", 15}, {"Distorted", 48}, {"Tuned", 11}, {"Effects", 2}}));
    EXPECT_EQ(techno.kits.front().kit.name, "BENT SINE KIT");
}

TEST(FactoryContent, KitAndChannelNamesAreCleanAndUnique)
{
    for (const auto& bank : factory().banks()) {
        // One set for each bank: a kit name may not repeat within its bank, while the same name in
        // both banks passes.
        std::set<juce::String> names;
        for (const auto& entry : bank.kits) {
            const Kit& kit = entry.kit;
            EXPECT_TRUE(names.insert(kit.name).second) << kit.name;
            // A name that is already clean comes back unchanged, so this fails for a character or
            // form the cleaner would alter.
            EXPECT_EQ(zarvo::cleanKitName(kit.name), kit.name);
            EXPECT_LE(kit.name.length(), 16);
            EXPECT_EQ(kit.name, kit.name.trim());
            for (const auto& channelName : kit.channelNames) {
                EXPECT_TRUE(channelName.isNotEmpty()) << kit.name;
                EXPECT_EQ(zarvo::cleanChannelName(channelName), channelName);
            }
        }
    }
}

TEST(FactoryContent, PunchyStudioOpensTheFactoryBank)
{
    const auto& entry = factory().banks()[0].kits.front();
    EXPECT_EQ(entry.kit.name, "PUNCHY STUDIO");
    EXPECT_EQ(entry.category, "Acoustic");
    EXPECT_EQ(entry.kit.echoTempo, 90);
    const std::array<juce::String, 6> names{"KICK", "SNARE", "TOM 1", "TOM 2", "TOM 3", "TOM 4"};
    EXPECT_EQ(entry.kit.channelNames, names);
    // All channels of this kit share one wave, not just the one compared in full below.
    for (const auto& channel : entry.kit.channels)
        EXPECT_EQ(channel[tone_wave], 29);
    // The last number is the velocity curve, not a parameter.
    expectChannel(entry.kit.channels[0], entry.kit.velocityCurve[0],
                  {1, 0, 0, 0, 0, 0, 22, 0, 0, 0, 24, 0, 0, 0, 48, 29, 68, 14, 0, 40, 3, 0, 13, 0, 76, 60, 3, 10, 13, 26, 0, 61, 20, 0});
}

TEST(FactoryContent, PresetsComeInTheirOrderAndCategories)
{
    const std::vector<juce::String> expected{
        "DEEP DROP KICK", "LONG SINE KICK", "TIGHT SKIN KICK", "SUB SWEEP KICK", "CLICK KICK", "FM GRIT KICK",
        "DRIVEN KICK", "DISTORTED KICK", "STUDIO SNARE", "TIGHT SNARE", "NOISE SNARE", "SAW SNARE", "CRACK SNARE",
        "DRIVEN SNARE", "GRITTY SNARE", "ZAP SNARE", "BRIGHT CLAP", "SOFT CLAP", "SHORT CLAP", "ROOM CLAP",
        "LONG CLAP", "RING CLAP", "DRIVEN CLAP", "DIRTY CLAP", "TICK HAT", "CLOSED HAT", "NOISE HAT", "BUZZ HAT",
        "SIZZLE HAT", "METAL OPEN HAT", "LONG OPEN HAT", "FM CYMBAL", "CRASH", "RIDE", "SKIN TOM HIGH",
        "SKIN TOM MID", "SKIN TOM LOW", "BOOM TOM", "SINE TOM", "TRIANGLE TOM", "HOLLOW TOM", "LASER TOM", "PING",
        "METAL PING", "WOOD BAR", "WOOD KNOCK", "FM KNOCK", "FM MALLET", "BLIP", "SHAKER", "CHIRP"};
    std::vector<juce::String> names;
    Counts categories;
    for (const auto& preset : factory().presets()) {
        names.push_back(preset.name);
        EXPECT_EQ(preset.channelName, preset.name);
        // Counts runs as categoryCounts does, so presets of one category must stand together; the
        // six counts add up to the 51 names above.
        if (categories.empty() || categories.back().first != preset.category)
            categories.push_back({preset.category, 0});
        ++categories.back().second;
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(categories, (Counts{{"Kick", 8}, {"Snare", 8}, {"Clap", 8}, {"Hats", 10}, {"Toms", 8}, {"Percussion", 9}}));

    const auto& deepDrop = factory().presets().front();
    expectChannel(deepDrop.params, deepDrop.velocityCurve,
                  {1, 21, 14, 0, 0, 0, 0, 11, 2, 0, 41, 0, 0, 0, 39, 0, 50, 36, 0, 50, 0, 0, 26, 0, 55, 94, 0, 0, 9, 40, 0, 36, 20, 0});
}

TEST(FactoryContent, LibraryHoldsEveryRoleWithItsSounds)
{
    EXPECT_EQ(factory().roles(), (std::vector<juce::String>{"KICK", "SNARE", "CLAP", "HAT", "CYMBAL", "TOM", "RIM",
                                                             "PERC", "BELL", "ZAP", "SHAKER", "NOISE", "FX"}));
    // Asserted, since front() below needs a sound to exist. The role counts that follow add up to
    // the same 1591.
    ASSERT_EQ(factory().sounds().size(), 1591u);
    std::map<juce::String, int> perRole;
    for (const auto& sound : factory().sounds())
        ++perRole[sound.role];
    // A map sorts by role name, so this checks the numbers only; the order of the roles is checked
    // through roles() above.
    EXPECT_EQ(perRole, (std::map<juce::String, int>{{"PERC", 337}, {"TOM", 274}, {"KICK", 242}, {"SNARE", 207},
                                                     {"HAT", 162}, {"BELL", 76}, {"CLAP", 63}, {"NOISE", 62},
                                                     {"CYMBAL", 61}, {"RIM", 42}, {"ZAP", 32}, {"SHAKER", 24}, {"FX", 9}}));
    const Sound& first = factory().sounds().front();
    EXPECT_EQ(first.role, "KICK");
    EXPECT_EQ(first.name, "DEEP DROP KICK");
    EXPECT_EQ(first.presetIndex, 0);
}

TEST(FactoryContent, LibraryEntriesNamePresetsFirstAndKitChannelsAfter)
{
    const juce::var library = embedded("sounds_json");
    const auto* entries = library["sounds"].getArray();
    ASSERT_NE(entries, nullptr);
    std::map<int, int> bySources;
    std::set<juce::String> presetsSeen;
    for (const auto& entry : *entries) {
        const auto& from = *entry["from"].getArray();
        // Tallies entries by how many sources they have. The tallies add up to the 1591 sounds
        // that FactoryLibrary reports, and 110 of them have more than one source.
        ++bySources[from.size()];
        for (int i = 0; i < from.size(); ++i) {
            if (!from[i].hasProperty("preset"))
                continue;
            EXPECT_EQ(i, 0) << "a preset is not its entry's first source";
            EXPECT_GE(from.size(), 2) << "a preset entry names no kit channel";
            presetsSeen.insert(from[i]["preset"].toString());
        }
    }
    EXPECT_EQ(bySources, (std::map<int, int>{{1, 1481}, {2, 105}, {3, 4}, {4, 1}}));
    // The set drops repeats, so 51 means that as many different presets appear as the factory has;
    // a preset without a library entry would lower it.
    EXPECT_EQ(presetsSeen.size(), 51u);

    const auto& first = *(*entries)[0]["from"].getArray();
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0]["preset"].toString(), "DEEP DROP KICK");
    const std::array<const char*, 3> kits{"DEEP DROP KIT", "WOBBLE HAT KIT", "DEEP DROP CLAP"};
    // Source 0 is the preset, so the kit channels run from 1 and their names are read at i - 1.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(first[i]["bank"].toString(), "FACTORY");
        EXPECT_EQ(first[i]["kit"].toString(), kits[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(static_cast<int>(first[i]["channel"]), 1);
    }
}

TEST(FactoryContent, EmbeddedDocumentsCarryTheirFormats)
{
    const std::vector<std::pair<const char*, const char*>> documents{
        {"factory_json", "Zarvo Drums kit bank"}, {"technoelectro_json", "Zarvo Drums kit bank"},
        {"channels_json", "Zarvo Drums channel presets"}, {"sounds_json", "Zarvo Drums sound library"}};
    for (const auto& [name, format] : documents) {
        int size = 0;
        const char* data = BinaryData::getNamedResource(name, size);
        ASSERT_NE(data, nullptr) << name;
        const juce::String text = juce::String::fromUTF8(data, size);
        EXPECT_EQ(embedded(name)["format"].toString(), format);
        EXPECT_EQ(embedded(name)["version"], juce::var(1));
        // Compares the first line feed with the first CR LF. In { CR LF they stand at 2 and 1, and
        // 1 + 1 matches; a bare line feed first fails, and so does text without line ends, with -1
        // against 0. Later line ends are not examined.
        EXPECT_EQ(text.indexOfChar('\n'), text.indexOf("\r\n") + 1) << name << " has no CR LF line ends";
    }
}
