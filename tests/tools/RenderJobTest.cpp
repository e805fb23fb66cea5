#include "tools/RenderJob.h"

#include "engine/ParamInfo.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::tools;

TEST(RenderJob, FullCommandLine)
{
    const auto p = parseRenderArguments({"--out", "kit.wav", "--rate", "44100", "--outputs", "all", "--length", "2.5",
                                         "--set", "3:tone_pitch=100", "--set", "6:13=29", "--route", "2:4", "--hit",
                                         "0.25:1", "--hit", "1:6:127", "--note", "0.5:38", "--note", "0.75:40:60:10",
                                         "--master", "90", "--tempo", "174"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_FALSE(p.help);
    const RenderJob& j = p.job;
    EXPECT_EQ(j.outputPath, "kit.wav");
    EXPECT_EQ(j.hostRate, 44100.0);
    EXPECT_TRUE(j.allOutputs);
    EXPECT_EQ(j.length, 2.5);
    EXPECT_EQ(j.masterLevel, 90);
    EXPECT_EQ(j.tempo, 174.0);
    ASSERT_EQ(j.params.size(), 2u);
    EXPECT_EQ(j.params[0].channel, 2);
    EXPECT_EQ(j.params[0].id, param::tone_pitch);
    EXPECT_EQ(j.params[0].value, 100);
    EXPECT_EQ(j.params[1].channel, 5);
    EXPECT_EQ(j.params[1].id, param::echo_feedback);
    EXPECT_EQ(j.params[1].value, 29);
    ASSERT_EQ(j.routes.size(), 1u);
    EXPECT_EQ(j.routes[0].channel, 1);
    EXPECT_EQ(j.routes[0].bus, 4);
    ASSERT_EQ(j.events.size(), 4u);
    // Channel triggers count channels from 1 on the command line, from 0 inside.
    EXPECT_EQ(j.events[0].channel, 0);
    EXPECT_EQ(j.events[0].velocity, 100);
    EXPECT_EQ(j.events[1].channel, 5);
    EXPECT_EQ(j.events[1].velocity, 127);
    EXPECT_EQ(j.events[2].channel, -1);
    EXPECT_EQ(j.events[2].note, 38);
    EXPECT_EQ(j.events[2].velocity, 100);
    EXPECT_EQ(j.events[2].midiChannel, 1);
    EXPECT_EQ(j.events[3].note, 40);
    EXPECT_EQ(j.events[3].velocity, 60);
    EXPECT_EQ(j.events[3].midiChannel, 10);
    EXPECT_EQ(j.events[3].time, 0.75);
}

TEST(RenderJob, NoArgumentsIsTheDefaultKitDemo)
{
    const auto p = parseRenderArguments({});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.job.events.empty());
    EXPECT_TRUE(p.job.params.empty());
    EXPECT_FALSE(p.job.allOutputs);
    EXPECT_EQ(p.job.outputPath, "zarvo_demo.wav");
}

TEST(RenderJob, HelpStopsParsing)
{
    const auto p = parseRenderArguments({"--rate", "48000", "--help", "--bogus"});
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.help);
}

TEST(RenderJob, BadArgumentsAreRefusedWithAReason)
{
    const std::vector<std::vector<std::string>> cases{
        {"--bogus", "1"},
        {"stray"},
        {"--rate"},
        {"--rate", "7999"},
        {"--rate", "768001"},
        {"--rate", "fast"},
        {"--rate", "nan"},
        {"--outputs", "both"},
        {"--length", "0"},
        {"--length", "601"},
        {"--master", "128"},
        {"--tempo", "0"},
        {"--out", ""},
        {"--set", "0:tone_pitch=10"},
        {"--set", "7:tone_pitch=10"},
        {"--set", "1:tone_pich=10"},
        {"--set", "1:34=1"},
        {"--set", "1:tone_pitch=256"},
        {"--set", "1:eq_gain=49"},
        {"--set", "1:tone_pitch=12x"},
        {"--set", "1:tone_pitch"},
        {"--hit", "1.0"},
        {"--hit", "1.0:3:"},
        {"--hit", "1.0:3:0"},
        {"--hit", "1.0:3:128"},
        {"--hit", "-1:3"},
        {"--hit", "1:2:3:4"},
        {"--note", "0:128"},
        {"--note", "0:36:100:17"},
        {"--note", "0:36:100:0"},
        {"--route", "1:7"},
        {"--route", "1"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        const auto p = parseRenderArguments(args);
        EXPECT_FALSE(p.ok) << line;
        EXPECT_FALSE(p.error.empty()) << line;
    }
}
