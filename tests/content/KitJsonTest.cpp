/*
 * Checks the JSON form of channels and kits in both directions, and the making of a kit from a
 * Program. Text passes through parseCheckedJson into readChannelJson or readKitJson, while the
 * write tests look at the members of the object itself, including their order. Reading clamps and
 * fills in defaults, but writing stores values as they are. The echo tempo belongs to the kit, so
 * echo_bpm is left out of the channel JSON both ways.
 */
#include "content/CheckedJson.h"
#include "content/KitFromProgram.h"
#include "content/KitJson.h"

#include <gtest/gtest.h>

#include <map>

namespace zarvo {
namespace {

juce::var parse(const char* text)
{
    auto parsed = parseCheckedJson(juce::String::fromUTF8(text));
    // A failure is recorded without stopping, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The caller then goes on with a void var.
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(juce::var {});
}

struct ChannelCase {
    const char* json;
    std::map<int, int32_t> changed; // parameters that differ from the table defaults
    // The curve after reading, held to 0 to 5, and 0 when the member is absent.
    int velocityCurve;
    const char* name;
};

class ChannelRead : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelRead, ClampsPresentMembersAndDefaultsTheRest)
{
    const auto& c = GetParam();
    ChannelParams params;
    params[param::level] = 3; // a stale value must not survive the read
    // No case expects this curve or the name below, so an output that the reader leaves untouched
    // fails the test.
    int curve = -7;
    juce::String name { "stale" };
    readChannelJson(parse(c.json), params, curve, name);

    ChannelParams expected;
    for (const auto& [id, value] : c.changed)
        expected[id] = value;
    EXPECT_EQ(params.values, expected.values);
    EXPECT_EQ(curve, c.velocityCurve);
    EXPECT_EQ(name, juce::String::fromUTF8(c.name));
}

// A member that is present but not a number counts as 0, not as the default: null, arrays and
// objects all give 0. Numeric strings are read and fractions are cut off, so 12.99 gives 12. The
// value 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, but must saturate to 50. In the
// surrogate case the proper pair becomes one character and the two reversed halves are dropped. An
// array at the top level leaves everything at its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelRead,
    testing::Values(
        ChannelCase { R"({"level": 99, "pan": -3, "tone_wave": "7"})",
                      { { param::level, 50 }, { param::pan, 0 }, { param::tone_wave, 7 } }, 0, "" },
        ChannelCase { R"({"velocity_curve": 9})", {}, 5, "" },
        ChannelCase { R"({"velocity_curve": -1})", {}, 0, "" },
        ChannelCase { R"({"velocity_curve": 2.9})", {}, 2, "" },
        ChannelCase { R"({"echo_bpm": 300})", {}, 0, "" },
        ChannelCase { R"({"noise_decay": null})", { { param::noise_decay, 0 } }, 0, "" },
        ChannelCase { R"({"noise_decay": true, "eq_gain": false})",
                      { { param::noise_decay, 1 }, { param::eq_gain, 0 } }, 0, "" },
        // Huge, infinite and 64-bit numbers saturate rather than wrap.
        ChannelCase { R"({"noise_decay": 1e300, "tone_pitch": -1e300, "eq_freq": 4294967297})",
                      { { param::noise_decay, 50 }, { param::tone_pitch, 0 }, { param::eq_freq, 50 } }, 0, "" },
        ChannelCase { R"({"noise_decay": 1e999, "level": "99999999999999999999", "pan": "-12abc"})",
                      { { param::noise_decay, 50 }, { param::level, 50 }, { param::pan, 0 } }, 0, "" },
        ChannelCase { R"({"tone_pitch": 12.99, "mix": [3], "pan": {"x": 1}})",
                      { { param::tone_pitch, 12 }, { param::mix, 0 }, { param::pan, 0 } }, 0, "" },
        ChannelCase { R"({"name": "\tKick\n", "unknown": 5})", {}, 0, "Kick" },
        ChannelCase { R"({"name": 12})", {}, 0, "12" },
        ChannelCase { R"({"name": {"a": 1}})", {}, 0, "" },
        ChannelCase { R"({"name": "Tom \ud800\udd41 \udd41\ud800!"})", {}, 0, "Tom \xf0\x90\x85\x81 !" },
        ChannelCase { R"([{"level": 1}])", {}, 0, "" }));

TEST(ChannelWrite, WritesNameOnlyWhenCleanNameIsNotEmptyAndCurveLast)
{
    ChannelParams params;
    params[param::echo_bpm] = 300;
    // Two spaces clean down to nothing, so the name member is left out; " Snare " is written
    // trimmed.
    for (const auto& [name, expectName] : { std::pair { "  ", false }, std::pair { " Snare ", true } }) {
        const auto object = writeChannelJson(params, 3, name);
        const auto& members = object.getDynamicObject()->getProperties();
        EXPECT_EQ(members.contains("name"), expectName);
        EXPECT_FALSE(members.contains("echo_bpm"));
        // The 33 parameters and the curve make 34 members, or 35 with a name. This is an ASSERT
        // because the lookups by index below depend on the count.
        ASSERT_EQ(members.size(), 33 + 1 + (expectName ? 1 : 0));
        EXPECT_EQ(members.getName(members.size() - 1).toString(), "velocity_curve");
        EXPECT_EQ(static_cast<int>(members["velocity_curve"]), 3);
        if (expectName) {
            EXPECT_EQ(members.getName(0).toString(), "name");
            EXPECT_EQ(members["name"].toString(), "Snare");
        }
    }
}

TEST(ChannelWrite, KeysFollowTheParameterTableAndValuesAreNotClamped)
{
    ChannelParams params;
    params[param::level] = 77; // out of range: stored as is
    const auto object = writeChannelJson(params, 0, {});
    const auto& members = object.getDynamicObject()->getProperties();
    // Counts written members, not table rows, so it stays put when echo_bpm is skipped. It can
    // start at 0 because the empty name writes no member.
    int index = 0;
    for (const auto& row : paramInfos) {
        if (row.id == param::echo_bpm)
            continue;
        EXPECT_EQ(members.getName(index++).toString(), juce::String(std::string(row.key)));
    }
    EXPECT_EQ(static_cast<int>(members["level"]), 77);
}

Kit sampleKit()
{
    Kit kit;
    kit.name = "BIG ROOM";
    kit.echoTempo = 333;
    for (int c = 0; c < Kit::numChannels; ++c) {
        const auto i = static_cast<size_t>(c);
        // Wraps each value into 0 to maximum, so that the clamp on reading cannot change it: id 7
        // on channel 2 with a maximum of 5 gives 9 % 6 = 3. Adding c makes neighbouring channels
        // differ, which would expose swapped channels. The echo_bpm value stays at its default, as
        // it is not written and could not come back.
        for (const auto& row : paramInfos)
            kit.channels[i][row.id] = row.id == param::echo_bpm ? row.defaultValue : (row.id + c) % (row.maximum + 1);
        kit.velocityCurve[i] = c % 6;
        // Odd channels start without a name; 1 and 3 get theirs below, so channel 5 is the one
        // that tests an empty name on the round trip.
        kit.channelNames[i] = c % 2 == 0 ? juce::String("Ch ") + juce::String(c) : juce::String();
    }
    kit.channelNames[1] = juce::String::fromUTF8("T\xc3\xa9l\xc3\xa9phone"); // kept: only controls are dropped
    kit.channelNames[3] = juce::String::fromUTF8("Kick \xf0\x9f\xa5\x81"); // beyond U+FFFF: written as two escapes
    return kit;
}

TEST(KitJson, RoundTripsThroughJsonText)
{
    const auto kit = sampleKit();
    const auto text = juce::JSON::toString(writeKitJson(kit), false);
    // Goes through real text and not just the object, so string escapes and number formatting are
    // tested as well.
    const auto read = readKitJson(parse(text.toRawUTF8()));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, kit);
}

TEST(KitJson, WritesNameTempoAndChannelsInOrder)
{
    const auto object = writeKitJson(sampleKit());
    const auto& members = object.getDynamicObject()->getProperties();
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members.getName(0).toString(), "name");
    EXPECT_EQ(members.getName(1).toString(), "echo_tempo");
    EXPECT_EQ(members.getName(2).toString(), "channels");
    EXPECT_EQ(members["channels"].size(), 6);
}

TEST(KitJson, RefusesAnythingButSixChannels)
{
    // Besides five and seven channels, this tries channels as an object, no channels member, and a
    // bare array of six where the kit object should be.
    for (const char* json : { R"({"channels": [{}, {}, {}, {}, {}]})", R"({"channels": [{}, {}, {}, {}, {}, {}, {}]})",
                              R"({"channels": {"a": {}}})", R"({"name": "X"})", R"([{}, {}, {}, {}, {}, {}])" })
        EXPECT_FALSE(readKitJson(parse(json)).has_value()) << json;
}

TEST(KitJson, ReadsNameAndEchoTempo)
{
    struct Case {
        const char* members;
        const char* name;
        int echoTempo;
    };
    // A missing or empty name becomes INIT, but three spaces are kept, as kit names are not
    // trimmed the way channel names are. A missing tempo gives 90 while null gives 0, and numbers
    // are held to 0 to 570.
    for (const auto& c : { Case { R"("name": "", "echo_tempo": 1000)", "INIT", 570 },
                           Case { R"("name": "   ", "echo_tempo": -5)", "   ", 0 },
                           Case { R"("name": "my kit")", "my kit", 90 },
                           Case { R"("echo_tempo": null)", "INIT", 0 } }) {
        const auto json = juce::String("{") + c.members + R"(, "channels": [{}, {}, {}, {}, {}, {"level": 9}]})";
        const auto kit = readKitJson(parse(json.toRawUTF8()));
        ASSERT_TRUE(kit.has_value()) << json;
        EXPECT_EQ(kit->name, c.name);
        EXPECT_EQ(kit->echoTempo, c.echoTempo);
        // Only the last channel sets a level, so this and the next check show that channels keep
        // their positions.
        EXPECT_EQ(kit->channels[5][param::level], 9);
        EXPECT_EQ(kit->channels[0], ChannelParams {});
    }
}

TEST(KitFromProgram, TakesChannelsAsTheyAreAndClampsTheEchoTempo)
{
    Program program;
    // The kit's tempo comes from channel 0 and is clamped, 700 to 570, while the channel's own
    // echo_bpm keeps 700. The 12 on channel 3 must have no effect on the tempo.
    program.channels[0][param::echo_bpm] = 700;
    program.channels[3][param::echo_bpm] = 12;
    program.channels[2][param::tone_wave] = 5;
    const auto kit = kitFromProgram(program, "IMPORTED");
    EXPECT_EQ(kit.name, "IMPORTED");
    EXPECT_EQ(kit.echoTempo, 570);
    for (size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(kit.channels[c], program.channels[c]);
        EXPECT_EQ(kit.velocityCurve[c], 0);
        EXPECT_TRUE(kit.channelNames[c].isEmpty());
    }
    program.channels[0][param::echo_bpm] = -4;
    EXPECT_EQ(kitFromProgram(program, "X").echoTempo, 0);
}

TEST(KitParam, EveryParameterButEchoBpm)
{
    for (const auto& row : paramInfos)
        EXPECT_EQ(isKitParam(row.id), row.id != param::echo_bpm);
}

} // namespace
} // namespace zarvo
