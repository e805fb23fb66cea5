/*
 * Checks how a list of command-line words becomes a RenderJob, without rendering anything. Each
 * test passes its words to parseRenderArguments and reads the result: ok and help tell how parsing
 * ended, job holds the settings, and error holds the reason for a refusal. One accepted line
 * covers the conversions, two short tests cover the defaults and help, and a table covers the
 * refusals.
 */
#include "tools/RenderJob.h"

#include "engine/ParamInfo.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::tools;

// Gives several options twice to show that they add up instead of replacing each other, and mixes
// short and long forms of --hit and --note to show which values are filled in.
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
    // The channel typed as 3 is stored as 2. The parameter can be given by name, as here, or by
    // number, as in 6:13=29 below, which lands on echo_feedback.
    EXPECT_EQ(j.params[0].channel, 2);
    EXPECT_EQ(j.params[0].id, param::tone_pitch);
    EXPECT_EQ(j.params[0].value, 100);
    EXPECT_EQ(j.params[1].channel, 5);
    EXPECT_EQ(j.params[1].id, param::echo_feedback);
    EXPECT_EQ(j.params[1].value, 29);
    ASSERT_EQ(j.routes.size(), 1u);
    EXPECT_EQ(j.routes[0].channel, 1);
    // Only the channel half of 2:4 is shifted to count from 0. The bus keeps the number that was
    // typed.
    EXPECT_EQ(j.routes[0].bus, 4);
    // Events are not sorted by time: the hit at 1 s stays ahead of the note at 0.75 s, so code
    // that uses the list cannot take time order for granted.
    ASSERT_EQ(j.events.size(), 4u);
    // Channel triggers count channels from 1 on the command line, from 0 inside.
    EXPECT_EQ(j.events[0].channel, 0);
    // The hit 0.25:1 names no velocity and gets 100. The note 0.5:38 gets the same velocity and
    // MIDI channel 1.
    EXPECT_EQ(j.events[0].velocity, 100);
    EXPECT_EQ(j.events[1].channel, 5);
    EXPECT_EQ(j.events[1].velocity, 127);
    // A channel of -1 marks an event as a MIDI note, so note and midiChannel are the fields to
    // read. MIDI channels keep their count from 1, unlike the kit channels.
    EXPECT_EQ(j.events[2].channel, -1);
    EXPECT_EQ(j.events[2].note, 38);
    EXPECT_EQ(j.events[2].velocity, 100);
    EXPECT_EQ(j.events[2].midiChannel, 1);
    EXPECT_EQ(j.events[3].note, 40);
    EXPECT_EQ(j.events[3].velocity, 60);
    EXPECT_EQ(j.events[3].midiChannel, 10);
    EXPECT_EQ(j.events[3].time, 0.75);
}

// An empty list is a valid job, not an error. Its output name is fixed here, so a changed default
// shows up as a failure.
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
    // The word after --help would be refused on its own, as the table below shows, so ok proves
    // that parsing ended at --help.
    const auto p = parseRenderArguments({"--rate", "48000", "--help", "--bogus"});
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.help);
}

TEST(RenderJob, BadArgumentsAreRefusedWithAReason)
{
    struct Case {
        std::vector<std::string> args;
        // Several rows give just the option name, which leaves the rest of the wording free to
        // change.
        std::string reason; // part of the error text
    };
    // Numeric rows sit mostly just outside a limit, such as 7999 and 768001 for the rate or 49 for
    // eq_gain, whose range is 0..48. Others check the form: trailing text as in 12x, an empty last
    // field as in 1.0:3:, or one field too many. A lone --bogus must be called unknown, not short
    // of a value.
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus", "1"}, "unknown option"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--rate"}, "missing value after --rate"},
        {{"--rate", "7999"}, "--rate"},
        {{"--rate", "768001"}, "--rate"},
        {{"--rate", "fast"}, "\"fast\""},
        {{"--rate", "nan"}, "--rate"},
        {{"--outputs", "both"}, "--outputs"},
        {{"--length", "0"}, "--length"},
        {{"--length", "601"}, "--length"},
        {{"--master", "128"}, "--master"},
        {{"--tempo", "0"}, "--tempo"},
        {{"--out", ""}, "--out"},
        {{"--set", "0:tone_pitch=10"}, "channel 1..6"},
        {{"--set", "7:tone_pitch=10"}, "channel 1..6"},
        {{"--set", "1:tone_pich=10"}, "unknown parameter \"tone_pich\""},
        {{"--set", "1:34=1"}, "unknown parameter"},
        {{"--set", "1:tone_pitch=256"}, "tone_pitch takes a whole number 0..255"},
        {{"--set", "1:eq_gain=49"}, "0..48"},
        {{"--set", "1:tone_pitch=12x"}, "\"12x\""},
        {{"--set", "1:tone_pitch"}, "--set"},
        {{"--hit", "1.0"}, "--hit"},
        {{"--hit", "1.0:3:"}, "--hit"},
        {{"--hit", "1.0:3:0"}, "--hit"},
        {{"--hit", "1.0:3:128"}, "--hit"},
        {{"--hit", "-1:3"}, "--hit"},
        {{"--hit", "1:2:3:4"}, "--hit"},
        {{"--note", "0:128"}, "--note"},
        {{"--note", "0:36:100:17"}, "--note"},
        {{"--note", "0:36:100:0"}, "--note"},
        {{"--route", "1:7"}, "--route"},
        {{"--route", "1"}, "--route"},
    };
    for (const auto& c : cases) {
        // The joined words label a failure, since the rows share the same two checks.
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        const auto p = parseRenderArguments(c.args);
        EXPECT_FALSE(p.ok) << line;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << line << "-> " << p.error;
    }
}
