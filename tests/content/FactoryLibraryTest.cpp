/*
 * Builds small JSON documents as text, loads them through FactoryLibrary::fromDocuments and checks
 * the banks, presets, roles and sounds that come out. The kit, bank and library helpers splice
 * their arguments in without escaping, so callers must pass text that is already valid inside
 * JSON. The random channel tests use banks whose channels hold running numbers, so a value in the
 * result points back to the channel it was taken from. Tests share only the constant documents;
 * each builds its own library.
 */
#include "content/FactoryLibrary.h"
#include "content/KitJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using zarvo::ChannelParams;
using namespace zarvo::param;

namespace {

// A kit object whose six channels are named; every parameter at its default.
juce::String kit(const juce::String& name, const juce::String& category, const juce::String& firstChannel = "KICK")
{
    // Index 1 is the channel that stands out, with name SN, curve 3 and level 11, and the sound
    // tests find it as channel 2. The four empty objects bring the count to six; a kit with
    // another count is skipped.
    return R"({"name": ")" + name + R"(", "category": ")" + category + R"(", "channels": [{"name": ")" + firstChannel
           + R"("}, {"name": "SN", "velocity_curve": 3, "level": 11}, {}, {}, {}, {}]})";
}

juce::String bank(const juce::String& name, const juce::String& order, const juce::StringArray& kits)
{
    // The order argument is a raw fragment of members, so it must end in a comma, as in "order":
    // 2, or be empty to leave the member out.
    return R"({"format": "Zarvo Drums kit bank", "version": 1, "bank": ")" + name + R"(", )" + order
           + R"("kits": [)" + kits.joinIntoString(", ") + "]}";
}

juce::String library(const juce::String& roles, const juce::StringArray& sounds)
{
    return R"({"format": "Zarvo Drums sound library", "version": 1, "roles": [)" + roles + R"(], "sounds": [)"
           + sounds.joinIntoString(", ") + "]}";
}

// BOOM appears twice with pitches 60 and 99, so a lookup by name shows which one it took. The
// padded name holds a JSON tab escape between "Boom" and "one", which cleaning must remove along
// with the outer spaces.
const juce::String presets = R"({"format": "Zarvo Drums channel presets", "version": 1, "presets": [
    {"name": "BOOM", "category": "Kick", "channel": {"name": " Boom\tone ", "tone_pitch": 60, "velocity_curve": 2}},
    {"name": "TICK", "category": "Hats", "channel": {"tone_pitch": 200}},
    {"name": "BOOM", "category": "Kick", "channel": {"tone_pitch": 99}}]})";

const juce::String roles = R"("KICK", "SNARE", "HAT", "TOM", "CYMBAL")";

std::vector<juce::String> names(const std::vector<FactoryLibrary::Bank>& banks)
{
    std::vector<juce::String> result;
    for (const auto& b : banks)
        result.push_back(b.name);
    return result;
}

} // namespace

TEST(FactoryLibrary, BanksFollowTheirOrderStablyAndListCategoriesOnceInFirstSeenOrder)
{
    // FIRST and ALSO FIRST tie on order 1 and must stay in document order. A bank without an order
    // sorts ahead of order 1, so NO ORDER moves from last to first.
    const auto lib = FactoryLibrary::fromDocuments({
        bank("SECOND", R"("order": 2, )", {kit("S1", "Tuned")}),
        bank("FIRST", R"("order": 1, )", {kit("A", "Acoustic"), kit("B", "Effects"), kit("C", "Acoustic"), kit("D", "")}),
        bank("ALSO FIRST", R"("order": 1, )", {kit("E", "X")}),
        bank("NO ORDER", "", {kit("F", "X")}),
    });
    EXPECT_EQ(names(lib.banks()), (std::vector<juce::String>{"NO ORDER", "FIRST", "ALSO FIRST", "SECOND"}));
    const auto& first = lib.banks()[1];
    // Acoustic comes from kits A and C but is listed once, at A's place. Kit D's empty category is
    // listed too, so the list may hold an empty string.
    EXPECT_EQ(first.categories, (std::vector<juce::String>{"Acoustic", "Effects", ""}));
    ASSERT_EQ(first.kits.size(), 4u);
    EXPECT_EQ(first.kits[2].kit.name, "C");
    EXPECT_EQ(first.kits[2].category, "Acoustic");
    EXPECT_EQ(first.kits[0].kit.channelNames[1], "SN");
    EXPECT_EQ(first.kits[0].kit.velocityCurve[1], 3);
}

TEST(FactoryLibrary, DocumentsAreKnownByTheirFormatAndBadPartsAreSkipped)
{
    // A bad document drops out as a whole: unparsable text, a bank without kits, an unknown
    // format, or presets that are not an array. Inside the OK bank only the faulty kits go, one
    // with five channels and one whose channels are an object, so GOOD remains.
    const auto lib = FactoryLibrary::fromDocuments({
        "not json at all",
        R"({"format": "Zarvo Drums kit bank", "bank": "NO KITS"})",
        R"({"format": "Zarvo Drums user bank", "bank": "USER", "kits": []})",
        bank("OK", "", {kit("GOOD", "A"), R"({"name": "FIVE", "channels": [{}, {}, {}, {}, {}]})", R"({"name": "OBJ", "channels": {}})"}),
        R"({"format": "Zarvo Drums channel presets", "presets": {}})",
    });
    EXPECT_EQ(names(lib.banks()), (std::vector<juce::String>{"OK"}));
    ASSERT_EQ(lib.banks()[0].kits.size(), 1u);
    EXPECT_EQ(lib.banks()[0].kits[0].kit.name, "GOOD");
    EXPECT_TRUE(lib.presets().empty());
    EXPECT_TRUE(lib.sounds().empty());
    EXPECT_TRUE(lib.roles().empty());
}

TEST(FactoryLibrary, PresetsAreReadThroughTheChannelCodec)
{
    const auto lib = FactoryLibrary::fromDocuments({presets});
    ASSERT_EQ(lib.presets().size(), 3u); // every element gives a preset, duplicates too
    const auto& boom = lib.presets()[0];
    EXPECT_EQ(boom.name, "BOOM");
    EXPECT_EQ(boom.category, "Kick");
    EXPECT_EQ(boom.channelName, "Boomone");
    EXPECT_EQ(boom.params[tone_pitch], 60);
    // The preset gives no level, so this is the parameter's default.
    EXPECT_EQ(boom.params[level], 50);
    EXPECT_EQ(boom.velocityCurve, 2);
}

TEST(FactoryLibrary, SoundsResolveTheirFirstWorkingSource)
{
    // Eight entries go in and four come out. Both TOM entries fail because channels count from 1
    // to 6 and kit NONE does not exist. The first HAT entry has a null preset, which still counts
    // as a preset source, so its bank members are not tried; the second gives an object where an
    // array is needed. The CYMBAL channel "1" is a string and still works. The library document
    // stands ahead of the presets and the bank it refers to, so resolving must wait until all
    // documents are read.
    const auto lib = FactoryLibrary::fromDocuments({
        library(roles, {
            R"({"role": "KICK", "from": [{"preset": "BOOM"}, {"bank": "B", "kit": "A", "channel": 1}]})",
            R"({"role": "SNARE", "from": [{"preset": "GONE"}, {"bank": "B", "kit": "A", "channel": 7}, {"bank": "B", "kit": "A", "channel": 2}]})",
            R"({"role": "TOM", "from": [{"bank": "B", "kit": "A", "channel": 7}]})",
            R"({"role": "TOM", "from": [{"bank": "B", "kit": "A", "channel": 0}, {"bank": "B", "kit": "NONE", "channel": 1}]})",
            R"({"role": "HAT", "from": [{"preset": null, "bank": "B", "kit": "A", "channel": 1}]})",
            R"({"role": "HAT", "from": {"preset": "TICK"}})",
            R"({"role": "HAT", "from": [{"preset": "TICK"}]})",
            R"({"role": "CYMBAL", "from": [{"bank": "B", "kit": "TWICE", "channel": "1"}]})",
        }),
        presets,
        bank("B", "", {kit("A", "X"), kit("TWICE", "X", "FIRST"), kit("TWICE", "X", "SECOND")}),
    });
    EXPECT_EQ(lib.roles(), (std::vector<juce::String>{"KICK", "SNARE", "HAT", "TOM", "CYMBAL"}));
    ASSERT_EQ(lib.sounds().size(), 4u);

    const Sound& fromPreset = lib.sounds()[0];
    EXPECT_EQ(fromPreset.role, "KICK");
    EXPECT_EQ(fromPreset.name, "BOOM");
    EXPECT_EQ(fromPreset.presetIndex, 0); // the first preset of a name wins
    EXPECT_EQ(fromPreset.params[tone_pitch], 60);
    EXPECT_EQ(fromPreset.velocityCurve, 2);
    EXPECT_TRUE(fromPreset.kitName.isEmpty());
    EXPECT_TRUE(fromPreset.bankName.isEmpty());
    EXPECT_EQ(fromPreset.channelName, "Boomone");
    EXPECT_EQ(fromPreset.label(), "BOOM");

    // Channel 2 is index 1 of the kit, the one named SN. With no preset behind the sound,
    // presetIndex is -1 and the kit and bank names are filled in.
    const Sound& fromKit = lib.sounds()[1]; // missing preset and channel 7 fall through
    EXPECT_EQ(fromKit.role, "SNARE");
    EXPECT_EQ(fromKit.presetIndex, -1);
    EXPECT_EQ(fromKit.name, "SN");
    EXPECT_EQ(fromKit.channelName, "SN");
    EXPECT_EQ(fromKit.kitName, "A");
    EXPECT_EQ(fromKit.bankName, "B");
    EXPECT_EQ(fromKit.params[level], 11);
    EXPECT_EQ(fromKit.velocityCurve, 3);
    // The label of a kit sound joins its name and kit with a middle dot, U+00B7, given here as its
    // two UTF-8 bytes.
    EXPECT_EQ(fromKit.label(), juce::String::fromUTF8("SN \xc2\xb7 A"));

    EXPECT_EQ(lib.sounds()[2].name, "TICK"); // a "preset" member makes the source a preset source
    EXPECT_EQ(lib.sounds()[2].presetIndex, 1);
    EXPECT_EQ(lib.sounds()[3].name, "FIRST"); // the first kit of a (bank, kit) pair wins
}

TEST(FactoryLibrary, RoleForNameMapsAliasesAndPlurals)
{
    const auto lib = FactoryLibrary::fromDocuments({library(R"("KICK", "SNARE", "HAT", "CYMBAL", "TOM", "PERC")", {})});
    // Only the first word counts, whatever its case or leading spaces: "hh open" is a HAT but
    // "open hh" is nothing. One plural S may be dropped, so "Kicks 2" gives KICK while "KICKSS"
    // gives no role.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"hh open", "HAT"}, {"Kicks 2", "KICK"}, {"bd", "KICK"}, {"SD 909", "SNARE"}, {"Ride", "CYMBAL"},
        {"crash 2", "CYMBAL"}, {"cy", "CYMBAL"}, {"Toms", "TOM"}, {"  hats  ", "HAT"}, {"  perc   low", "PERC"},
        {"S", ""}, {"Lead", ""}, {"", ""}, {"   ", ""}, {"open hh", ""}, {"KICKSS", ""},
    };
    for (const auto& [name, role] : cases)
        EXPECT_EQ(lib.roleForName(name), role) << name;
    // A role must be in the library's own list to be returned, so a library without roles gives an
    // empty string even for "kick".
    EXPECT_EQ(FactoryLibrary::fromDocuments({}).roleForName("kick"), "");
}

namespace {

// A bank whose 12 channels differ in every wide parameter: channel k holds k + 1 (clamped).
juce::String numberedBank(const juce::String& name, int offset)
{
    juce::StringArray kits;
    for (int k = 0; k < 2; ++k) {
        juce::StringArray channels;
        for (int c = 0; c < 6; ++c) {
            ChannelParams params;
            // With offset 20, kit 1 and channel 2 the value is 20 + 6 + 2 + 1 = 29, or the
            // parameter's maximum if that is lower. Clamping here keeps the expected numbers equal
            // to what the reader gives back.
            for (int id = 0; id < zarvo::numParams; ++id)
                params[id] = std::min(offset + k * 6 + c + 1, zarvo::paramInfo(id).maximum);
            channels.add(juce::JSON::toString(zarvo::writeChannelJson(params, 0, {}), true));
        }
        kits.add(R"({"name": "K)" + juce::String(k) + R"(", "channels": [)" + channels.joinIntoString(", ") + "]}");
    }
    return bank(name, "", kits);
}

// Sets the four parameters that belong to no random group, so the test can see that randomChannel
// passes them through from the base.
ChannelParams baseChannel()
{
    ChannelParams base;
    base[level] = 7;
    base[pan] = 3;
    base[mute_group] = 1;
    base[echo_bpm] = 300;
    return base;
}

} // namespace

TEST(FactoryLibrary, RandomChannelTakesEachGroupFromOneFactoryChannel)
{
    // OTHER comes first and holds 21 to 32 before clamping, so taking simply the first bank, or
    // mixing both, would show up in the tone pitch.
    const auto lib = FactoryLibrary::fromDocuments({numberedBank("OTHER", 20), numberedBank("FACTORY", 0)});
    const std::vector<std::vector<int>> groups{
        {tone_wave, tone_spectra, tone_timbre, tone_timb_env, tone_timb_dec, tone_punch, tone_decay_type, tone_decay,
         tone_dec_lo, tone_pitch, tone_bend, tone_bend_time},
        {mix},
        {noise_filter_type, noise_filter_freq, noise_filter_res, noise_filter_env, noise_atk_mode, noise_attack,
         noise_decay_type, noise_decay, noise_dec_lo},
        {click_level, click_type}, {dist_amount, dist_type}, {eq_freq, eq_gain}, {echo_feedback, echo_amount}};
    std::set<int> sourcesSeen;
    for (int seed = 1; seed <= 20; ++seed) {
        juce::Random random(static_cast<juce::int64>(seed) * 0x5DEECE66DLL + 987654321LL);
        const ChannelParams result = lib.randomChannel(baseChannel(), random);
        EXPECT_EQ(result[level], 7);
        EXPECT_EQ(result[pan], 3);
        EXPECT_EQ(result[mute_group], 1);
        EXPECT_EQ(result[echo_bpm], 300);
        for (const auto& group : groups) {
            // Every value of the group is that of one FACTORY channel (numbered 1..12).
            bool fromOneChannel = false;
            // One k must fit the whole group at once. With k = 9, a parameter whose maximum is 5
            // must read 5 while a wider one reads 9; values from two channels would leave no k
            // that fits all of them.
            for (int k = 1; k <= 12; ++k)
                fromOneChannel = fromOneChannel || std::all_of(group.begin(), group.end(), [&](int id) {
                    return result[id] == std::min(k, zarvo::paramInfo(id).maximum);
                });
            EXPECT_TRUE(fromOneChannel) << "seed " << seed << ", group of " << zarvo::paramInfo(group[0]).key;
        }
        sourcesSeen.insert(result[tone_pitch]);
    }
    // Guards against a generator that keeps picking the same channel, which would pass the group
    // checks above.
    EXPECT_GT(sourcesSeen.size(), 3u);
}

TEST(FactoryLibrary, RandomChannelDrawsSevenTimesAndRepeatsForASeed)
{
    const auto lib = FactoryLibrary::fromDocuments({numberedBank("FACTORY", 0)});
    juce::Random a(42), b(42), c(42);
    EXPECT_EQ(lib.randomChannel(baseChannel(), a), lib.randomChannel(baseChannel(), b));
    // Moves c on by one draw per parameter group. If randomChannel drew more or fewer than seven
    // times, a and c would be at different places in the sequence and their next numbers would
    // differ.
    for (int i = 0; i < 7; ++i)
        c.nextInt(12);
    EXPECT_EQ(a.nextInt(), c.nextInt());
}

TEST(FactoryLibrary, RandomChannelFallsBackToAllBanksThenToTheBase)
{
    const auto other = FactoryLibrary::fromDocuments({numberedBank("OTHER", 20)});
    juce::Random random(3);
    // Without a bank named FACTORY the draw falls back to the other banks, whose lowest number is
    // 20 + 1 = 21.
    EXPECT_GE(other.randomChannel(baseChannel(), random)[tone_pitch], 21);

    // Presets are no source for random channels: a library that has only presets returns the base
    // unchanged.
    const auto empty = FactoryLibrary::fromDocuments({presets});
    EXPECT_EQ(empty.randomChannel(baseChannel(), random), baseChannel());
}
