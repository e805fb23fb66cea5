// The fast path against the reference path over whole engine runs, for every kernel
// choice this processor has: first the cases that once parted them, then random kits
// and event streams from numbered seeds. A failure names its seed; replay it with
//   zarvo_path_soak --seed N --kernels SET

#include "PathComparison.h"
#include "RandomEngineInput.h"

#include "engine/ParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace zarvo {
// Test names and failure messages show the kernel choice by name.
void PrintTo(InstructionSet set, std::ostream* out) { *out << nameOf(set); }
} // namespace zarvo

namespace {

using Kind = EngineAction::Kind;

std::string setName(const ::testing::TestParamInfo<InstructionSet>& info) { return nameOf(info.param); }

// The engine tick of a host time at 48 kHz, as the processor schedules a note.
int64_t tickAt(double seconds)
{
    const auto hostSample = static_cast<int64_t>(std::llround(seconds * 48000));
    return (hostSample * 1625 + 2047) / 2048;
}

// A render at 48 kHz of all 14 outputs in blocks of 512, with the channel taps, as the
// processor makes it; `params` set channel 0 up before the first tick.
EngineInput hostRender(double seconds, const std::vector<std::pair<int32_t, int32_t>>& params,
                       const std::vector<std::pair<double, int32_t>>& hits)
{
    EngineInput input;
    input.ticks = tickAt(seconds);
    input.taps = true;
    for (const auto& [id, value] : params)
        input.actions.push_back({0, {Kind::param, 0, id, value}});
    input.actions.push_back({0, {Kind::flushWaves}});
    for (const auto& [time, velocity] : hits)
        input.actions.push_back({tickAt(time), {Kind::trigger, 0, velocity}});
    for (int64_t frames = 0; frames < static_cast<int64_t>(seconds * 48000) + 512; frames += 512)
        input.blocks.push_back({512, (1u << numOutputs) - 1});
    return input;
}

void expectSamePaths(const EngineInput& input, InstructionSet set)
{
    const PathComparison run = comparePaths(input, set);
    EXPECT_EQ(run.difference, "");
    EXPECT_GE(run.ticks, input.ticks);
}

class PathDifferential : public ::testing::TestWithParam<InstructionSet> {};

} // namespace

// Two hits of one channel in one tick: the second must start from what the first left
// (its noise filter state was once overwritten with the state before the first hit).
TEST_P(PathDifferential, TwoHitsOfOneChannelInOneTick)
{
    expectSamePaths(hostRender(1.3, {}, {{0.0, 100}, {1.0, 100}, {1.0, 80}}), GetParam());
}

// A hit in the tick where the channel's echo repeat falls due starts the channel twice.
TEST_P(PathDifferential, HitOnTheTickOfAnEchoRepeat)
{
    expectSamePaths(hostRender(2.7, {{param::echo_feedback, 10}, {param::echo_amount, 2}}, {{0.0, 74}, {2.5, 52}}),
                    GetParam());
}

// A heavy channel with counted echoes, hit again seconds later on a repeat's tick.
TEST_P(PathDifferential, HeavyChannelHitAgainOnARepeat)
{
    const std::vector<std::pair<int32_t, int32_t>> heavy{
        {param::tone_wave, 16},        {param::tone_timbre, 50},     {param::tone_timb_env, 40},
        {param::tone_decay, 45},       {param::tone_dec_lo, 40},     {param::tone_bend, 70},
        {param::noise_filter_type, 3}, {param::noise_filter_res, 20}, {param::noise_filter_env, 90},
        {param::noise_decay, 40},      {param::dist_type, 0},        {param::dist_amount, 30},
        {param::eq_gain, 40},          {param::eq_freq, 30},         {param::click_level, 40},
        {param::click_type, 10},       {param::echo_feedback, 29},   {param::echo_amount, 15},
        {param::mix, 20}};
    expectSamePaths(hostRender(3.0, heavy, {{0.3, 100}, {2.8, 100}}), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kernels, PathDifferential, ::testing::ValuesIn(availableInstructionSets()), setName);

namespace {

// CI runs seedsPerGroup x seedGroups seeds (1, 2, 3, ...) on each kernel choice;
// ctest runs the groups side by side.
constexpr uint64_t seedsPerGroup = 3;
constexpr int32_t seedGroups = 4;

class PathDifferentialSeeds : public ::testing::TestWithParam<std::tuple<InstructionSet, int32_t>> {};

std::string seedsName(const ::testing::TestParamInfo<std::tuple<InstructionSet, int32_t>>& info)
{
    return std::string(nameOf(std::get<0>(info.param))) + "_group" + std::to_string(std::get<1>(info.param));
}

} // namespace

TEST_P(PathDifferentialSeeds, RandomKitsAndEventStreamsGiveTheSameBits)
{
    const auto [set, group] = GetParam();
    int64_t restedAfterSound = 0;
    for (uint64_t k = 0; k < seedsPerGroup; ++k) {
        const uint64_t seed = static_cast<uint64_t>(group) + k * seedGroups + 1; // groups take turns
        SeededDraw draw(seed);
        const PathComparison run = comparePaths(randomEngineInput(draw), set);
        ASSERT_EQ(run.difference, "") << "seed " << seed << "; replay: zarvo_path_soak --seed " << seed
                                      << " --kernels " << nameOf(set);
        restedAfterSound += run.restedAfterSound;
    }
    // The seeds must bring the engine to rest after it sounded, or the way into the rest
    // and out of it at the next hit goes untested.
    EXPECT_GT(restedAfterSound, 0) << "the fast engine never rested after sound";
}

INSTANTIATE_TEST_SUITE_P(Kernels, PathDifferentialSeeds,
                         ::testing::Combine(::testing::ValuesIn(availableInstructionSets()),
                                            ::testing::Range(0, seedGroups)),
                         seedsName);

// The generator is a pure function of its seed (the soak tool and CI must see the same
// streams), and fuzz bytes give a bounded input that plays.
TEST(RandomEngineInput, SeedsReplayAndBytesPlay)
{
    SeededDraw a(77), b(77), c(78);
    const EngineInput x = randomEngineInput(a), y = randomEngineInput(b), z = randomEngineInput(c);
    ASSERT_EQ(x.actions.size(), y.actions.size());
    for (size_t i = 0; i < x.actions.size(); ++i)
        EXPECT_EQ(describe(x.actions[i].action) + std::to_string(x.actions[i].tick),
                  describe(y.actions[i].action) + std::to_string(y.actions[i].tick));
    EXPECT_NE(x.actions.size(), z.actions.size());

    const std::vector<uint8_t> bytes{0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE, 0xFF, 0x00, 0x80};
    ByteDraw draw(bytes);
    const EngineInput fromBytes = randomEngineInput(draw, {38086, 8});
    EXPECT_TRUE(draw.exhausted());
    EXPECT_EQ(comparePaths(fromBytes, widestInstructionSet()).difference, "");
}
