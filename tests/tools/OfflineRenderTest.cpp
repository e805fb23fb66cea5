#include "tools/OfflineRender.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>
#include <string>
#include <unistd.h>

using namespace zarvo::tools;

namespace {

std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("zarvo_render_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Reads back what the renderer wrote, interleaved.
struct Wav {
    int32_t channels = 0;
    int32_t rate = 0;
    int format = 0;
    std::vector<float> samples;
    size_t frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }
    float at(size_t frame, int32_t channel) const { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]; }
};

Wav readWav(const std::string& path)
{
    Wav w;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return w;
    w.channels = info.channels;
    w.rate = info.samplerate;
    w.format = info.format;
    w.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, w.samples.data(), info.frames);
    sf_close(file);
    return w;
}

double peak(const Wav& w, int32_t channel, size_t from, size_t to)
{
    double p = 0;
    for (size_t f = from; f < std::min(to, w.frames()); ++f)
        p = std::max(p, static_cast<double>(std::fabs(w.at(f, channel))));
    return p;
}

Wav render(RenderJob job, const std::string& name)
{
    job.outputPath = tempPath(name);
    const RenderOutcome outcome = renderToFile(job);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    const Wav w = readWav(job.outputPath);
    std::filesystem::remove(job.outputPath);
    return w;
}

} // namespace

// The resampler's delay is taken out: a hit sounds at its own time in the file, not
// before (beyond the filter's short pre-ring) and not later.
TEST(OfflineRender, HitStartsAtItsTime)
{
    RenderJob job;
    job.hostRate = 44100;
    job.length = 1.0;
    job.events.push_back({0.5, 0, 0, 127, 0});
    const Wav w = render(job, "timing.wav");
    ASSERT_EQ(w.channels, 2);
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.frames(), 44100u);
    const size_t hit = 22050;
    size_t onset = 0;
    while (onset < w.frames() && std::fabs(w.at(onset, 0)) < 1e-3f)
        ++onset;
    // The engine adds a tick or two; uncompensated, the filter delay would add 38 frames.
    EXPECT_GE(onset, hit);
    EXPECT_LE(onset, hit + 6);
    EXPECT_EQ(peak(w, 0, 0, hit - 44), 0.0); // nothing but the filter's 1 ms pre-ring ahead of the hit
    EXPECT_GT(peak(w, 0, hit, hit + 441), 0.1);
}

TEST(OfflineRender, AllOutputsFollowTheRouting)
{
    RenderJob job;
    job.allOutputs = true;
    job.length = 0.5;
    job.routes.push_back({2, 4});             // channel 3 -> aux 4 (outputs 8 and 9)
    job.routes.push_back({1, 2});             // channel 2 -> aux 2 (outputs 4 and 5)
    job.events.push_back({0.0, 2, 0, 127, 0}); // trigger of channel 3
    job.events.push_back({0.1, -1, 37, 127, 1}); // MIDI note 37: channel 2's default note
    const Wav w = render(job, "routing.wav");
    ASSERT_EQ(w.channels, 14);
    for (int32_t out = 0; out < 14; ++out) {
        const bool live = out == 4 || out == 5 || out == 8 || out == 9;
        if (live)
            EXPECT_GT(peak(w, out, 0, w.frames()), 0.01) << "output " << out;
        else
            EXPECT_EQ(peak(w, out, 0, w.frames()), 0.0) << "output " << out;
    }
    // The note at 0.1 s reaches aux 2 only from then on.
    EXPECT_EQ(peak(w, 4, 0, 4800 - 48), 0.0);
}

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
        const RenderOutcome outcome = renderToFile(job);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        const int32_t channels = c.allOutputs ? 14 : 2;
        EXPECT_EQ(outcome.channels, channels);
        EXPECT_EQ(outcome.sampleRate, static_cast<int32_t>(c.rate));
        const Wav w = readWav(job.outputPath);
        EXPECT_EQ(w.frames(), static_cast<size_t>(c.frames));
        EXPECT_EQ(w.channels, channels);
        EXPECT_EQ(w.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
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
    const RenderOutcome outcome = renderToFile(job);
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
    const RenderOutcome outcome = renderToFile(job);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("/nonexistent-folder/out.wav"), std::string::npos);
}
