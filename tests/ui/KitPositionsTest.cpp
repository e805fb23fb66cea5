/*
 * Checks how the editor steps through kits and sounds, how it words the title of a position, and
 * when two kits count as equal. The stepping and title tests pass a PresetPosition and the shared
 * factory library to kitpositions functions and compare the returned value, so no editor or
 * processor object is created. Which user slots are filled is handed in as a predicate, which lets
 * a test invent a USER bank. Expected indexes are mostly derived from the library at run time, so
 * they follow its contents. The last test compares plain Kit values and also depends on the
 * edition being built.
 */
#include "editor/KitPositions.h"

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const FactoryLibrary& library() { return FactoryLibrary::instance(); }

const juce::String dot = juce::String::fromUTF8("\xc2\xb7");

// The returned predicate holds its own copy of the set, so it stays valid after a temporary such
// as filledSlots({3, 98}) is gone.
auto filledSlots(std::set<int> slots)
{
    return [slots](int slot) { return slots.count(slot) > 0; };
}

// The bank index is not checked, so it must be a valid index into the factory banks.
int bankSize(int bank) { return static_cast<int>(library().banks()[static_cast<size_t>(bank)].kits.size()); }

} // namespace

TEST(KitPositions, FactoryStepsWrapAndStartFromTheFirstBank)
{
    const auto none = filledSlots({});
    const int last = bankSize(0) - 1;
    struct Case {
        PresetPosition from;
        int delta;
        PresetPosition to;
    };
    // A position of -1/-1 or in an unknown bank such as 77 enters bank 0: at its first kit when
    // stepping forward, at its last when stepping back. A real position stays in its bank and
    // wraps. The last case goes twice round the bank and one further, so it ends at index 1.
    // Stepping from a random kit counts from its index and clears the flag: 5 by 2 gives 7, false.
    const Case cases[] = {
        {{-1, -1, false}, 1, {0, 0, false}},      {{-1, -1, false}, -1, {0, last, false}},
        {{0, last, false}, 1, {0, 0, false}},     {{0, 0, false}, -1, {0, last, false}},
        {{0, 5, true}, 2, {0, 7, false}},         {{1, 0, false}, -3, {1, bankSize(1) - 3, false}},
        {{77, 3, false}, 1, {0, 0, false}},       {{0, 0, false}, 2 * (last + 1) + 1, {0, 1, false}},
    };
    for (const auto& c : cases) {
        const auto to = kitpositions::stepKit(c.from, c.delta, library(), none);
        // This must stop the test when there is no result, because the next line dereferences it.
        ASSERT_TRUE(to.has_value());
        EXPECT_EQ(*to, c.to) << c.from.bank << "/" << c.from.index << " by " << c.delta;
    }
    // A step of zero has no destination, so the result is empty, not the position passed in.
    EXPECT_FALSE(kitpositions::stepKit({0, 3, false}, 0, library(), none).has_value());
}

TEST(KitPositions, UserStepsVisitOnlyFilledSlots)
{
    const auto user = PluginProcessor::kPresetBankUser;
    // With slots 3 and 98 filled, one step forward from 98 wraps to 3, and one step back from 3
    // wraps to 98. Slot 50 is empty but still serves as a starting point: the next filled slot
    // after it is 98. Two steps from 3 pass 98 and return to 3.
    const auto filled = filledSlots({3, 98});
    EXPECT_EQ(kitpositions::stepKit({user, 98, false}, 1, library(), filled), (PresetPosition{user, 3, false}));
    EXPECT_EQ(kitpositions::stepKit({user, 3, false}, -1, library(), filled), (PresetPosition{user, 98, false}));
    EXPECT_EQ(kitpositions::stepKit({user, 50, false}, 1, library(), filled), (PresetPosition{user, 98, false}));
    // Round trip to the same slot: only worth loading over a random kit.
    EXPECT_FALSE(kitpositions::stepKit({user, 3, false}, 2, library(), filled).has_value());
    EXPECT_EQ(kitpositions::stepKit({user, 3, true}, 2, library(), filled), (PresetPosition{user, 3, false}));
    // An empty bank goes nowhere, random or not.
    EXPECT_FALSE(kitpositions::stepKit({user, 3, true}, 1, library(), filledSlots({})).has_value());
    // The only filled slot is the current one, so a single step already comes back to where it
    // began and gives no result.
    EXPECT_FALSE(kitpositions::stepKit({user, 3, false}, 1, library(), filledSlots({3})).has_value());
}

TEST(KitPositions, TitlesNameTheBankOrTheRolePosition)
{
    const auto& sounds = library().sounds();
    ASSERT_FALSE(sounds.empty());
    // The library lists each role's sounds together: find the third of the first role.
    const auto role = sounds.front().role;
    int count = 0;
    for (const auto& sound : sounds)
        count += sound.role == role ? 1 : 0;
    ASSERT_GE(count, 3);
    int third = -1;
    // The && runs ++seen only when the role matches, so seen counts sounds of this role alone. If
    // they sit at 0, 1 and 2, third becomes 2 and the loop condition ends the search.
    for (int s = 0, seen = 0; s < static_cast<int>(sounds.size()) && third < 0; ++s)
        if (sounds[static_cast<size_t>(s)].role == role && ++seen == 3)
            third = s;

    const auto& bank = library().banks()[0];
    struct Case {
        PresetPosition position;
        juce::String title;
    };
    // Indexes count from zero and titles from one, so index 2 reads "3 /". A sound's title counts
    // within its role, not over the whole library. Random kits, indexes past the end, no position
    // and unknown banks have an empty title.
    const Case cases[] = {
        {{0, 2, false}, bank.name + " " + dot + " 3 / " + juce::String(bank.kits.size())},
        {{0, 2, true}, ""},
        {{PluginProcessor::kPresetBankUser, 3, false}, "USER " + dot + " 4 / 100"},
        {{PluginProcessor::kPresetBankSounds, third, false}, role + " " + dot + " 3 / " + juce::String(count)},
        {{PluginProcessor::kPresetBankSounds, static_cast<int>(sounds.size()), false}, ""},
        {{PluginProcessor::kPresetBankChannelPresets, 100000, false}, ""},
        {{-1, -1, false}, ""},
        {{150, 0, false}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kitpositions::title(c.position, library()), c.title) << c.position.bank << "/" << c.position.index;
}

TEST(KitPositions, SoundStepsStayWithinTheRoleAndWrap)
{
    const auto& sounds = library().sounds();
    const int n = static_cast<int>(sounds.size());
    const auto sounds300 = PluginProcessor::kPresetBankSounds;
    // From no position: next is the first sound, previous the last.
    EXPECT_EQ(kitpositions::stepSound({-1, -1, false}, 1, library()), 0);
    EXPECT_EQ(kitpositions::stepSound({-1, -1, false}, -1, library()), n - 1);
    // An index past the last sound counts as no position, so stepping forward starts again at
    // sound 0.
    EXPECT_EQ(kitpositions::stepSound({sounds300, n + 4, false}, 1, library()), 0);

    const auto role = sounds.front().role;
    std::vector<int> ofRole;
    for (int s = 0; s < n; ++s)
        if (sounds[static_cast<size_t>(s)].role == role)
            ofRole.push_back(s);
    // Two sounds are the least that make ofRole[1] valid and differ from the starting sound.
    ASSERT_GE(ofRole.size(), 2u);
    EXPECT_EQ(kitpositions::stepSound({sounds300, ofRole[0], false}, 1, library()), ofRole[1]);
    EXPECT_EQ(kitpositions::stepSound({sounds300, ofRole.back(), false}, 1, library()), ofRole[0]);
    EXPECT_EQ(kitpositions::stepSound({sounds300, ofRole[0], false}, -1, library()), ofRole.back());
    // The modulo keeps the expectation right for short roles: with five sounds it is ofRole[2],
    // with two it is 2 % 2 = 0, the starting sound itself.
    EXPECT_EQ(kitpositions::stepSound({sounds300, ofRole[0], false}, 2, library()), ofRole[2 % ofRole.size()]);
    // A channel-preset position starts at the first sound made from that preset.
    const auto presets200 = PluginProcessor::kPresetBankChannelPresets;
    // The preset comes from sound 0, so the first sound made from it is ofRole[0]; one step
    // forward must then give ofRole[1] and one step back the role's last. No sound belongs to
    // preset 1 << 20, so that position counts as none.
    const int preset = sounds.front().presetIndex;
    ASSERT_GE(preset, 0);
    EXPECT_EQ(kitpositions::stepSound({presets200, preset, false}, 1, library()), ofRole[1]);
    EXPECT_EQ(kitpositions::stepSound({presets200, preset, false}, -1, library()), ofRole.back());
    EXPECT_EQ(kitpositions::stepSound({presets200, 1 << 20, false}, 1, library()), 0);
    EXPECT_EQ(kitpositions::stepSound({sounds300, ofRole[0], false}, 0, library()), std::nullopt);
}

TEST(KitPositions, KitsEqualIgnoresTheChannelEchoTempoOnly)
{
    Kit a;
    Kit b = a;
    b.channels[0][zarvo::param::echo_bpm] = 300;
    b.name = "OTHER"; // the kit name is not part of the sound
    EXPECT_TRUE(kitpositions::kitsEqual(a, b, true));
    // The kit's own echo tempo counts only when the last argument is true. The changed echo_bpm
    // and name stay in b, so the comparison with false shows that none of the three differences
    // matters there.
    b.echoTempo = 200;
    EXPECT_TRUE(kitpositions::kitsEqual(a, b, false));
    EXPECT_FALSE(kitpositions::kitsEqual(a, b, true));

    const int last = zarvo::edition::playedChannels - 1;
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list.
    for (auto change : {+[](Kit& k, int c) { k.channels[static_cast<size_t>(c)][zarvo::param::pan] += 1; },
                        +[](Kit& k, int c) { k.velocityCurve[static_cast<size_t>(c)] = 3; },
                        +[](Kit& k, int c) { k.channelNames[static_cast<size_t>(c)] = "Kick"; }}) {
        // Every change starts from a fresh copy of a, so one difference alone must make the kits
        // unequal.
        Kit changed = a;
        change(changed, last);
        EXPECT_FALSE(kitpositions::kitsEqual(a, changed, false));
    }
    // The Single edition plays one channel: the other five never count.
    Kit beyond = a;
    beyond.channels[5][zarvo::param::pan] += 1;
    EXPECT_EQ(kitpositions::kitsEqual(a, beyond, false), zarvo::edition::single);
}
