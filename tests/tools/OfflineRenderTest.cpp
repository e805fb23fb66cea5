#include "tools/OfflineRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace zarvo::tools;

namespace {

std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("zarvo_render_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Bytes of a 24-bit WAV of `frames` frames: the plain header up to two channels,
// the extensible one above.
uintmax_t wavBytes(int64_t frames, int32_t channels)
{
    const uintmax_t data = static_cast<uintmax_t>(frames * channels * 3);
    return (channels > 2 ? 68u : 44u) + data + (data & 1);
}

} // namespace

TEST(OfflineRender, FixedLengthWritesExactlyThatManyFrames)
{
    struct Case {
        double rate;
        bool allOutputs;
        double length;
        int64_t frames;
    };
    const Case cases[] = {{48000, false, 0.5, 24000}, {22050, true, 0.25, 5513}, {96000, true, 0.1, 9600}};
    for (const auto& c : cases) {
        RenderJob job;
        job.outputPath = tempPath("fixed.wav");
        job.hostRate = c.rate;
        job.allOutputs = c.allOutputs;
        job.length = c.length;
        job.events.push_back({0.0, 0, 0, 100, 0});
        const RenderOutcome outcome = renderToWav(job);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        const int32_t channels = c.allOutputs ? 14 : 2;
        EXPECT_EQ(outcome.channels, channels);
        EXPECT_EQ(outcome.sampleRate, static_cast<int32_t>(c.rate));
        EXPECT_EQ(std::filesystem::file_size(job.outputPath), wavBytes(c.frames, channels));
        EXPECT_TRUE(std::filesystem::path(outcome.path).is_absolute());
        std::filesystem::remove(job.outputPath);
    }
}

// Without a length the render runs past the last event until the outputs have been
// quiet for a quarter second, and never more than 30 s past the last event.
TEST(OfflineRender, DefaultLengthRunsPastTheLastEventUntilQuiet)
{
    RenderJob job;
    job.outputPath = tempPath("tail.wav");
    job.events.push_back({0.25, 0, 0, 100, 0});
    job.events.push_back({1.0, -1, 36, 100, 1});
    const RenderOutcome outcome = renderToWav(job);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    std::filesystem::remove(job.outputPath);
    EXPECT_GE(outcome.seconds, 1.5);
    EXPECT_LE(outcome.seconds, 31.0);
}

TEST(OfflineRender, UnwritableFileIsAnErrorValue)
{
    RenderJob job;
    job.outputPath = "/nonexistent-folder/out.wav";
    job.length = 0.1;
    const RenderOutcome outcome = renderToWav(job);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("/nonexistent-folder/out.wav"), std::string::npos);
}
