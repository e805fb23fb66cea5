/*
 * Checks the audio file writer by writing short files and reading them back through libsndfile, a
 * separate reader, so format, channel count and sample values are judged from the file itself. The
 * remaining cases cover how a path selects a format and how refused calls report themselves
 * through return values and error texts. Files go to the temporary folder and are removed once
 * read.
 */
#include "tools/AudioFileWriter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using zarvo::tools::AudioFileFormat;
using zarvo::tools::AudioFileWriter;

namespace {

// The process id keeps test programs running at the same time from sharing a file.
std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("zarvo_audio_" + std::to_string(::getpid()) + "_" + name)).string();
}

struct ReadBack {
    SF_INFO info{};
    std::vector<float> samples;
};

// Reads a written file back through libsndfile, then removes it.
ReadBack readBack(const std::string& path)
{
    ReadBack r;
    if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &r.info)) {
        // The buffer counts single samples while sf_readf_float counts frames: three stereo frames
        // need six floats. If opening fails, the samples stay empty and the caller's comparison
        // fails.
        r.samples.resize(static_cast<size_t>(r.info.frames * r.info.channels));
        sf_readf_float(file, r.samples.data(), r.info.frames);
        sf_close(file);
    }
    std::filesystem::remove(path);
    return r;
}

ReadBack writeAndRead(const std::string& name, int32_t channels, const std::vector<float>& frames)
{
    const auto path = tempPath(name);
    AudioFileWriter w;
    EXPECT_TRUE(w.open(path, 48000, channels)) << w.error();
    // The writer takes frames too, so the six values of a stereo test are passed as 3.
    EXPECT_TRUE(w.write(frames.data(), static_cast<int64_t>(frames.size()) / channels)) << w.error();
    EXPECT_TRUE(w.close()) << w.error();
    return readBack(path);
}

// Three stereo frames, with one value beyond full scale on either side. The others are exact in 24
// bits, so the tests can compare without a tolerance.
const std::vector<float> overs{0.5f, -0.5f, 1.5f, -1.5f, 0.0f, -1.0f};

} // namespace

TEST(AudioFileWriter, TheExtensionPicksTheFormat)
{
    struct Case {
        const char* path;
        bool known;
        AudioFileFormat format;
    };
    // "a.f32.wav" must not be taken for a plain .wav, and "wav" without a dot is no extension. For
    // unknown types the format is not compared.
    for (const Case c : {Case{"a.wav", true, AudioFileFormat::wav24}, Case{"A.WAV", true, AudioFileFormat::wav24},
                         Case{"a.f32.wav", true, AudioFileFormat::wavFloat}, Case{"a.flac", true, AudioFileFormat::flac24},
                         Case{"a.mp3", false, {}}, Case{"wav", false, {}}}) {
        AudioFileFormat format{};
        EXPECT_EQ(zarvo::tools::audioFileFormatFor(c.path, format), c.known) << c.path;
        if (c.known) {
            EXPECT_EQ(format, c.format) << c.path;
        }
    }
}

TEST(AudioFileWriter, PcmFilesClipAndFloatFilesKeepLevelsOverFullScale)
{
    const auto wav = writeAndRead("clip.wav", 2, overs);
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(wav.info.samplerate, 48000);
    // 24-bit samples run from -8388608 to 8388607, so 1.5 clips to one step below 1.0 while -1.5
    // reaches -1.0 exactly.
    const std::vector<float> clipped{0.5f, -0.5f, 8388607.0f / 8388608.0f, -1.0f, 0.0f, -1.0f};
    EXPECT_EQ(wav.samples, clipped);

    const auto flac = writeAndRead("clip.flac", 2, overs);
    EXPECT_EQ(flac.info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    EXPECT_EQ(flac.samples, clipped);

    const auto floats = writeAndRead("keep.f32.wav", 2, overs);
    EXPECT_EQ(floats.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(floats.samples, overs);
}

TEST(AudioFileWriter, AllFourteenOutputsFitAWavButNotAFlac)
{
    const std::vector<float> frame(14, 0.25f);
    const auto wav = writeAndRead("all.wav", 14, frame);
    EXPECT_EQ(wav.info.channels, 14);
    // Fourteen channels are expected in the extensible WAV variant, where the stereo file above
    // has the plain one.
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24);
    EXPECT_EQ(wav.samples, frame);

    AudioFileWriter flac;
    // FLAC allows at most 8 channels; the refusal must name that limit and leave no file behind.
    EXPECT_FALSE(flac.open(tempPath("all.flac"), 48000, 14));
    EXPECT_NE(flac.error().find("8 channels"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tempPath("all.flac")));
}

TEST(AudioFileWriter, FailuresAreReportedNotThrown)
{
    AudioFileWriter w;
    EXPECT_FALSE(w.open("/nonexistent-folder/x.wav", 48000, 2));
    EXPECT_NE(w.error().find("/nonexistent-folder/x.wav"), std::string::npos);

    AudioFileWriter unknown;
    EXPECT_FALSE(unknown.open(tempPath("x.mp3"), 48000, 2));
    EXPECT_NE(unknown.error().find("unknown file type"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tempPath("x.mp3")));

    AudioFileWriter unopened;
    const float x[2] = {};
    // Writing and closing without a successful open must both fail, and leave an error text.
    EXPECT_FALSE(unopened.write(x, 1));
    EXPECT_FALSE(unopened.close());
    EXPECT_FALSE(unopened.error().empty());

    AudioFileWriter bad;
    // Zero channels must be refused without leaving an empty file.
    EXPECT_FALSE(bad.open(tempPath("never.wav"), 48000, 0));
    EXPECT_FALSE(std::filesystem::exists(tempPath("never.wav")));
}
